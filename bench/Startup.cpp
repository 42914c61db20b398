#include "Startup.h"

#include "BenchReport.h"
#include "FirstPaint.h"
#include "Meters.h"
#include "app/uChProg.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QTimer>

namespace {
constexpr int PatienceMs = 30'000;
constexpr int SettleMs = 100;

// Wall time from starting `program` to its "shown" line, in milliseconds; < 0 on failure.
double timeToShown(const QString &program, const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 startNs = steadyNs();
    child.start(program, arguments);
    double shownMs = -1;
    while (child.waitForReadyRead(PatienceMs)) {
        if (child.readAll().contains("shown")) {
            shownMs = millisecondsSince(startNs);
            break;
        }
    }
    if (!child.waitForFinished(PatienceMs))
        child.kill();
    // The display server is still tearing down this program's windows for a few milliseconds:
    // the next program started at once would be measured about 4 ms slower.
    QThread::msleep(SettleMs);
    return shownMs;
}
} // namespace

int showMainWindowOnce(int argc, char *argv[])
{
    // As the program's own entry does.
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("QuorvelRadioFreq"));
    application.setOrganizationName(QStringLiteral("Quorvel"));
    TQuorvelRadioFreqForm form;
    FirstPaint firstPaint;
    form.installEventFilter(&firstPaint);
    // The warning comes up inside show(); a user would read it, the benchmark accepts it.
    QTimer::singleShot(0, &form, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->accept();
    });
    form.show();
    return application.exec();
}

void measureStartup(const QString &bareWindowProgram, int runs, BenchReport &report)
{
    const QString figure
        = QStringLiteral("start-up to main window shown / bare Qt window (median of %1)").arg(runs);
    constexpr double Goal = 1.5;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        report.addMissing(figure, Goal, QStringLiteral("no X display"));
        return;
    }
    const QString self = QCoreApplication::applicationFilePath();
    QList<double> program;
    QList<double> bare;
    QList<double> bareWithWarning;
    for (int run = 0; run < runs; ++run) {
        program << timeToShown(self, {QStringLiteral("--show-main-window")});
        bare << timeToShown(bareWindowProgram, {});
        bareWithWarning << timeToShown(bareWindowProgram, {QStringLiteral("--with-warning")});
        if (program.constLast() < 0 || bare.constLast() < 0 || bareWithWarning.constLast() < 0) {
            report.addMissing(figure, Goal, QStringLiteral("a window did not show"));
            return;
        }
    }
    report.add(figure, median(program) / median(bare), Goal);
    report.note(QStringLiteral("start-up: program %1 ms, bare window %2 ms, bare window after the "
                               "start-up warning %3 ms (%4 x bare; medians)")
                    .arg(median(program), 0, 'f', 1)
                    .arg(median(bare), 0, 'f', 1)
                    .arg(median(bareWithWarning), 0, 'f', 1)
                    .arg(median(bareWithWarning) / median(bare), 0, 'f', 3));
}
