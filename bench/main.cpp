// Measures the program against the limits of its serial line and prints one table. Figures,
// not a gate: the exit status is 0 whatever the figures, 1 only when the benchmark cannot run.
#include "BenchReport.h"
#include "CommandLineBench.h"
#include "SerialLayerBench.h"
#include "Startup.h"
#include "WindowBench.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--show-main-window") == 0)
        return showMainWindowOnce(argc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;

    // The settings and the simulators' files live in a temporary home, never the user's.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QByteArray homePath = QFile::encodeName(home.path());
    qputenv("HOME", homePath);
    qputenv("XDG_DATA_HOME", homePath + "/data");
    qputenv("XDG_CONFIG_HOME", homePath + "/config");
    // The start-up children go to the X display; the window measured here stays offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("QuorvelRadioFreq"));
    application.setOrganizationName(QStringLiteral("Quorvel"));

    const BenchCounts counts = quick ? BenchCounts::quick() : BenchCounts();
    BenchReport report;
    {
        WindowBench bench(counts);
        QString error;
        if (!bench.setUp(home.path(), error)) {
            std::fprintf(stderr, "quorvel-bench: %s\n", qPrintable(error));
            return 1;
        }
        bench.run(report);
    }
    measureCommandLine(counts, home.path(), report);
    measureWindowsCommandLine(counts, home.path(), report);
    measureSerialLayer(counts, home.path(), report);
    measureStartup(QCoreApplication::applicationDirPath() + QStringLiteral("/bare-window"),
                   counts.startups, report);
    report.print();
    return 0;
}
