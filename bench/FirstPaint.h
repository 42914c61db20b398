#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>

// Start-up ends when the window paints for the first time: then this prints "shown" for the
// measuring parent and ends the event loop.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            std::puts("shown");
            std::fflush(stdout);
            QCoreApplication::quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
