#include "CommandLineBench.h"

#include "BenchReport.h"
#include "Meters.h"
#include "SimulatorProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr int Receivers = 8;
constexpr int Channels = 16;
constexpr double ByteTimeMs = 10.0 / 9600 * 1000; // 8N1: 10 bits a byte
constexpr double PauseMs = 25;
constexpr double UploadWireMs = Channels * (18 + 19) * ByteTimeMs + (Channels - 1) * PauseMs;

struct TimelineSpan
{
    qint64 firstInNs = 0; // the first bytes the simulator received
    qint64 lastOutNs = 0; // the last reply's last byte
};

// The span of the lines of the simulator's timeline from byte `offset` on.
TimelineSpan timelineSpan(const QString &timeline, qint64 offset = 0)
{
    QFile file(timeline);
    TimelineSpan span;
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return span;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.size() != 3)
            continue;
        if (fields.at(1) == "out")
            span.lastOutNs = fields.at(0).toLongLong();
        else if (fields.at(1) == "in" && span.firstInNs == 0)
            span.firstInNs = fields.at(0).toLongLong();
    }
    return span;
}

// Runs the processes at once and returns the wall time until the last has ended, in ms; a
// negative time when one of them failed. `startNs` receives the start.
double runAtOnce(const QList<QStringList> &argumentLists, qint64 *startedNs = nullptr)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    const qint64 startNs = steadyNs();
    if (startedNs)
        *startedNs = startNs;
    for (const QStringList &arguments : argumentLists) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(QStringLiteral(QUORVEL_RADIO_PATH), arguments);
    }
    bool succeeded = true;
    for (const auto &process : processes) {
        succeeded = process->waitForFinished(60'000)
            && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0
            && succeeded;
    }
    const double ms = millisecondsSince(startNs);
    return succeeded ? ms : -1;
}
// The Wine prefix opens COM n through the link ports/comn (tools/windows/wine-env.sh); COM 40
// is the last one the tests' simulator broker hands out.
QString winePortLink()
{
    return qEnvironmentVariable("WINEPREFIX") + QStringLiteral("/ports/com40");
}
} // namespace

void measureCommandLine(const BenchCounts &counts, const QString &workFolder, BenchReport &report)
{
    const QString single = QStringLiteral("quorvel-radio upload of 16 channels, process start to "
                                          "last reply / (16 x 37 byte-times + 15 x 0.025 s) "
                                          "(median of %1)")
                               .arg(counts.uploads);
    const QString several
        = QStringLiteral("quorvel-radio upload --verify to %1 receivers at once / "
                         "to one (medians of %2)")
              .arg(Receivers)
              .arg(counts.uploads);
    std::vector<std::unique_ptr<SimulatorProcess>> receivers;
    QStringList ports;
    const QString timeline = workFolder + QStringLiteral("/cli-timeline.txt");
    for (int index = 0; index < Receivers; ++index) {
        receivers.push_back(std::make_unique<SimulatorProcess>());
        QStringList options {QStringLiteral("--baud-timing"), QStringLiteral("9600")};
        if (index == 0)
            options << QStringLiteral("--timeline") << timeline;
        if (!receivers.back()->start(options)) {
            report.addMissing(several, 1.15, QStringLiteral("the simulators did not start"));
            return;
        }
        ports << QStringLiteral("--port") << receivers.back()->devicePath();
    }
    const QString plan = workFolder + QStringLiteral("/cli-plan.frq");
    QFile file(plan);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (int channel = 0; channel < Channels; ++channel)
        file.write(QByteArray::number(channel) + " 46" + QByteArray::number(channel % 5)
                   + ".5250\r\n");
    file.close();

    const QStringList upload {QStringLiteral("upload"), plan, QStringLiteral("-q")};
    QList<double> singles, wholes, ones, eights, eightProcesses, gaps;
    for (int i = 0; i < counts.uploads; ++i) {
        qint64 startNs = 0;
        const qint64 offset = QFileInfo(timeline).size();
        wholes << runAtOnce({upload + ports.mid(0, 2)}, &startNs);
        gaps << gapsBeyondPause(readTimeline(timeline, offset), PauseMs);
        // As the window's figure: to the last reply, before the last pause and the exit.
        singles << (wholes.constLast() < 0 ? -1
                                           : (timelineSpan(timeline).lastOutNs - startNs) / 1e6);
        ones << runAtOnce({upload + QStringList {QStringLiteral("--verify")} + ports.mid(0, 2)});
        eights << runAtOnce({upload + QStringList {QStringLiteral("--verify")} + ports});
        // The other way to run them at once: one process per receiver.
        QList<QStringList> each;
        for (int index = 0; index < Receivers; ++index)
            each << upload + QStringList {QStringLiteral("--verify")} + ports.mid(2 * index, 2);
        eightProcesses << runAtOnce(each);
    }
    const auto failed = [](const QList<double> &times) {
        return std::any_of(times.begin(), times.end(), [](double ms) { return ms < 0; });
    };
    if (failed(wholes) || failed(ones) || failed(eights) || failed(eightProcesses)) {
        report.addMissing(several, 1.15, QStringLiteral("an upload failed"));
        return;
    }
    report.add(single, median(singles) / UploadWireMs, 1.03);
    report.add(several, median(eights) / median(ones), 1.15);
    report.note(QStringLiteral("quorvel-radio: upload %1 ms to the last reply, %8 ms to the "
                               "exit (wire and pauses %2 ms; between channels %9 ms beyond the "
                               "pause, median); upload --verify to one receiver %3 ms, to %4 on "
                               "threads %5 ms, as %4 processes %6 ms (%7 x one)")
                    .arg(median(singles), 0, 'f', 1)
                    .arg(UploadWireMs, 0, 'f', 1)
                    .arg(median(ones), 0, 'f', 1)
                    .arg(Receivers)
                    .arg(median(eights), 0, 'f', 1)
                    .arg(median(eightProcesses), 0, 'f', 1)
                    .arg(median(eightProcesses) / median(ones), 0, 'f', 3)
                    .arg(median(wholes), 0, 'f', 1)
                    .arg(median(gaps), 0, 'f', 2));
}

void measureWindowsCommandLine(const BenchCounts &counts, const QString &workFolder,
                               BenchReport &report)
{
    const QString cli = qEnvironmentVariable("QUORVEL_BENCH_WINDOWS_CLI");
    if (cli.isEmpty())
        return; // no Windows build here
    const QString figure = QStringLiteral("quorvel-radio.exe upload of 16 channels under Wine, "
                                          "first frame to last reply / (16 x 37 byte-times + "
                                          "15 x 0.025 s) (median of %1)")
                               .arg(counts.uploads);
    constexpr double Goal = 1.05;
    SimulatorProcess receiver;
    const QString timeline = workFolder + QStringLiteral("/wine-timeline.txt");
    if (!receiver.start({QStringLiteral("--baud-timing"), QStringLiteral("9600"),
                         QStringLiteral("--timeline"), timeline})) {
        report.addMissing(figure, Goal, QStringLiteral("the simulator did not start"));
        return;
    }
    if (!pointWinePort(receiver.devicePath())) {
        report.addMissing(figure, Goal, QStringLiteral("COM 40 of the Wine prefix cannot be set"));
        return;
    }
    const QString plan = workFolder + QStringLiteral("/cli-plan.frq"); // measureCommandLine's
    const QString windowsPlan = QStringLiteral("Z:") + QString(plan).replace(u'/', u'\\');
    QList<double> spans, wholes, gaps;
    for (int i = 0; i < counts.uploads; ++i) {
        const qint64 offset = QFileInfo(timeline).size();
        QProcess wine;
        const qint64 startNs = steadyNs();
        wine.start(qEnvironmentVariable("QUORVEL_BENCH_WINE_RUN"),
                   {cli, QStringLiteral("upload"), windowsPlan, QStringLiteral("-q"),
                    QStringLiteral("--port"), WinePort});
        if (!wine.waitForFinished(120'000) || wine.exitStatus() != QProcess::NormalExit
            || wine.exitCode() != 0) {
            releaseWinePort();
            report.addMissing(figure, Goal,
                              QStringLiteral("the upload failed: ")
                                  + QString::fromLocal8Bit(wine.readAllStandardError()).trimmed());
            return;
        }
        wholes << millisecondsSince(startNs);
        const TimelineSpan span = timelineSpan(timeline, offset);
        spans << (span.lastOutNs - span.firstInNs) / 1e6;
        gaps << gapsBeyondPause(readTimeline(timeline, offset), PauseMs);
    }
    releaseWinePort();
    if (gaps.isEmpty()) {
        report.addMissing(figure, Goal, QStringLiteral("the simulator's timeline is empty"));
        return;
    }
    report.add(figure, median(spans) / UploadWireMs, Goal);
    report.note(QStringLiteral("quorvel-radio.exe under Wine: %1 ms from the first frame to the "
                               "last reply (wire and pauses %2 ms; between channels %4 ms beyond "
                               "the pause, median, from %5 to %6 ms), %3 ms from starting Wine to "
                               "its end")
                    .arg(median(spans), 0, 'f', 1)
                    .arg(UploadWireMs, 0, 'f', 1)
                    .arg(median(wholes), 0, 'f', 1)
                    .arg(median(gaps), 0, 'f', 2)
                    .arg(*std::min_element(gaps.begin(), gaps.end()), 0, 'f', 2)
                    .arg(*std::max_element(gaps.begin(), gaps.end()), 0, 'f', 2));
}

bool pointWinePort(const QString &device)
{
    const QString link = winePortLink();
    QFile::remove(link);
    return QFile::link(device, link);
}

void releaseWinePort()
{
    QFile::remove(winePortLink());
}
