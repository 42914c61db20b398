#include "FileReplace.h"

#include <QThread>

bool retryFileReplace(const std::function<bool()> &attempt, int attempts, int pauseMs)
{
    for (int tried = 1;; ++tried) {
        if (attempt())
            return true;
        if (tried >= attempts)
            return false;
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
}
