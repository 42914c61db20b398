// The yardstick for start-up: the least a Qt Widgets program does to show a window. With
// --with-warning it first shows the program's start-up warning, accepted at once as the
// benchmark accepts the program's: the least any program with that warning can take.
#include "FirstPaint.h"
#include "app/StartupWarning.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(535, 435);
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    if (QCoreApplication::arguments().contains(QStringLiteral("--with-warning"))) {
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        showStartupWarning(&window);
    }
    window.show();
    return application.exec();
}
