#include "WindowDriver.h"

#include "app/uChProg.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

void handleNextModal(std::function<void(QWidget *modal)> handle)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(10);
    // A handler set up from inside another modal's handler must wait for the next one, not
    // take the modal that is still closing.
    const QPointer<QWidget> current = QApplication::activeModalWidget();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle, current] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == current)
            return;
        poll->stop();
        poll->deleteLater();
        handle(modal);
    });
    poll->start();
}

namespace {
QString acceptMessageBox(QWidget *modal)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    const QString text = box ? box->text() : QString();
    if (box)
        box->accept();
    else
        qobject_cast<QDialog *>(modal)->reject();
    return text;
}
} // namespace

QString showAndDismissWarning(TQuorvelRadioFreqForm &form)
{
    QString text;
    handleNextModal([&text](QWidget *modal) { text = acceptMessageBox(modal); });
    form.show();
    return text;
}

QString messageBoxTextOf(const std::function<void()> &action)
{
    QString text;
    handleNextModal([&text](QWidget *modal) { text = acceptMessageBox(modal); });
    action();
    return text;
}

QString statusText(const TQuorvelRadioFreqForm &form)
{
    return form.findChild<QLabel *>(QStringLiteral("statusText"))->text();
}
