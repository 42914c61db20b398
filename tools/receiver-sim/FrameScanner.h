#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// Cuts the receiver's input stream into frames: "$$", payload, XOR of the payload, CR LF.
// The payload's fourth byte counts the payload bytes after it, which gives the frame's length.
class FrameScanner
{
public:
    void append(const QByteArray &bytes) { m_buffer.append(bytes); }

    // The next frame with a valid check and end, or nothing until more bytes arrive. Skipped
    // bytes and rejected frames are explained in `notes`.
    std::optional<QByteArray> takeFrame(QStringList &notes);

    bool hasPartialFrame() const { return !m_buffer.isEmpty(); }
    // Drops a frame start that never completed, so it cannot swallow the next command.
    QByteArray discardPartialFrame();

private:
    QByteArray m_buffer;
};
