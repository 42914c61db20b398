#pragma once

#include <QObject>
#include <QSocketNotifier>

// Turns SIGTERM, SIGINT and SIGHUP into a quit of the event loop, so that the destructors
// remove the link and close the pseudo-terminal. The handler only writes to a socket pair;
// everything else runs in the event loop.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isValid() const { return m_notifier != nullptr; }

private:
    QSocketNotifier *m_notifier = nullptr;
};
