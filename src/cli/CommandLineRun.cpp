#include "CommandLineRun.h"

#include "channels/FrequencyListFile.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/FindCommand.h"
#include "cli/OutputChecks.h"
#include "cli/PortArgument.h"
#include "cli/PortListing.h"
#include "cli/StopRequest.h"
#include "radio/FleetReport.h"
#include "radio/MultiReceiverRun.h"
#include "radio/PortSettings.h"
#include "radio/SerialPortList.h"
#include "support/Errors.h"
#include "support/OutputFile.h"
#include "support/SettingsLocation.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QHash>

#include <optional>
#include <vector>

namespace {
constexpr int Succeeded = 0;
constexpr int Failed = 1;
constexpr int UsageError = 2;

TransferKind transferKind(CliCommand command)
{
    return command == CliCommand::Download ? TransferKind::Download
        : command == CliCommand::Upload    ? TransferKind::Upload
                                           : TransferKind::Verify;
}

int listPorts(const CliRequest &request, const PortMap &map)
{
    const QList<SerialPortDescription> ports = SystemSerialPorts().ports();
    if (request.json)
        return writeOutBytes(portsJson(ports, map) + '\n') ? Succeeded : Failed;
    printOut(portsTable(ports, map));
    return Succeeded;
}

// The list file's plan; nothing when it cannot be read, which has been said.
std::optional<UploadPlan> readPlan(const QString &path)
{
    ChannelTexts texts;
    try {
        loadFrequencyListFile(path, texts);
    } catch (const ConversionError &error) {
        printError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + error.message());
        return std::nullopt;
    } catch (const QuorvelError &error) {
        printError(error.message());
        return std::nullopt;
    }
    return UploadPlan(texts);
}

// Runs every transfer on a thread of its own until all have ended; Ctrl+C stops them all.
void runAtOnce(MultiReceiverRun &run, const std::vector<PortArgument> &ports, bool showProgress)
{
    std::optional<ProgressLine> progress;
    if (showProgress) {
        progress.emplace(run.count());
        QObject::connect(
            &run, &MultiReceiverRun::progressed, &run,
            [&progress, &ports](int index, int sent, int count) {
                const QString label = ports.at(size_t(index)).label();
                progress->setPort(
                    index,
                    count > 0
                        ? QStringLiteral("%1: channel %2 of %3").arg(label).arg(sent).arg(count)
                        : label + QStringLiteral(": reading"));
            });
    }
    StopRequest stop;
    QObject::connect(&stop, &StopRequest::requested, &run, &MultiReceiverRun::stop);
    run.start();
    run.waitForAll();
}

// The log texts as the window's Log tab holds them and its Save Log writes them: one line per
// paragraph, CR LF ended, UTF-8.
QByteArray logLines(const QStringList &texts)
{
    QString lines;
    for (QString text : texts) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines += line + QStringLiteral("\r\n");
    }
    return lines.toUtf8();
}

// Replaces the log file as a whole once the run has ended, so a stopped or failed run still
// leaves the earlier log or a complete new one; false when that failed, which has been said.
bool writeLog(const QString &path, const MultiReceiverRun &run,
              const std::vector<PortArgument> &ports)
{
    QByteArray bytes;
    for (int index = 0; index < run.count(); ++index) {
        // Several receivers' logs one after the other, each under a line naming its port.
        if (run.count() > 1)
            bytes += logLines({portLogHead(ports.at(size_t(index)).label())});
        bytes += logLines(run.transfer(index).result().logTexts);
    }
    try {
        writeOutputFile(path, bytes, QStringLiteral("log file"));
    } catch (const InputOutputError &error) {
        printError(error.message());
        return false;
    }
    return true;
}

QString summary(const CliRequest &request, int succeeded, int count)
{
    const QString done = request.command == CliCommand::Verify ? QStringLiteral("hold the plan")
        : request.verifyAfter ? QStringLiteral("programmed and verified")
                              : QStringLiteral("programmed");
    return QStringLiteral("%1 of %2 receivers %3.").arg(succeeded).arg(count).arg(done);
}

// The downloaded plan, written as File > Save writes it; false when that failed, which has been
// said.
bool writeDownload(const CliRequest &request, const PortTransfer &transfer,
                   const PortArgument &port)
{
    const ChannelTexts &texts = transfer.result().downloaded;
    if (request.outputFile.isEmpty()) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        writeFrequencyList(buffer, texts);
        if (writeOutBytes(buffer.data()))
            return true;
        printError(QStringLiteral("the list could not be written to standard output"));
        return false;
    }
    try {
        saveFrequencyListFile(request.outputFile, texts);
    } catch (const QuorvelError &error) {
        printError(error.message());
        return false;
    }
    if (!request.quiet)
        printOut(QStringLiteral("%1: plan read, written to %2.")
                     .arg(port.label(), QDir::toNativeSeparators(request.outputFile)));
    return true;
}

// The CSV report of the run; false when it could not be written, which has been said.
bool writeReport(const CliRequest &request, const MultiReceiverRun &run,
                 const std::vector<PortArgument> &ports, const UploadPlan &plan)
{
    QStringList labels;
    for (const PortArgument &port : ports)
        labels.append(port.label());
    try {
        saveFleetReport(request.reportFile,
                        fleetReportLines(run, labels, SystemSerialPorts().ports(), request.listFile,
                                         plan, QDateTime::currentDateTime()));
    } catch (const QuorvelError &error) {
        printError(error.message());
        return false;
    }
    return true;
}
} // namespace

int runCommandLine(const QStringList &arguments)
{
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (!parsed.run) {
        if (!parsed.error.isEmpty())
            printError(parsed.error);
        else
            writeOutBytes(parsed.output.toLocal8Bit());
        return parsed.exitStatus;
    }
    const CliRequest &request = parsed.request;
    // Read only: the command line never writes the settings file.
    const PortMap map = readPortMap(settingsFilePath());
    if (request.command == CliCommand::Ports)
        return listPorts(request, map);

    std::vector<PortArgument> ports;
    // One receiver, one port: two transfers on one device would fight over its replies.
    QHash<QString, QString> labels; // by device identity
    for (const QString &given : request.ports) {
        QString error;
        const std::optional<PortArgument> port = resolvePortArgument(given, map, error);
        if (!port) {
            printError(error);
            return UsageError;
        }
        const QString label = port->label();
        const QString earlier = labels.value(port->identity());
        if (!earlier.isEmpty()) {
            printError(earlier == label
                           ? QStringLiteral("%1 is given twice: one transfer at a time per port")
                                 .arg(label)
                           : QStringLiteral("%1 and %2 are the same port: one transfer at a time "
                                            "per port")
                                 .arg(earlier, label));
            return UsageError;
        }
        labels.insert(port->identity(), label);
        ports.push_back(*port);
    }
    if (request.command == CliCommand::Find)
        return runFind(request, std::move(ports), map);

    // A Download sends nothing: its plan is empty.
    const std::optional<UploadPlan> plan = request.command == CliCommand::Download
        ? UploadPlan(ChannelTexts())
        : readPlan(request.listFile);
    if (!plan)
        return UsageError;
    const QString listName = QDir::toNativeSeparators(request.listFile);
    if (request.command == CliCommand::Upload) {
        if (plan->count() == 0) {
            printError(listName
                       + QStringLiteral(": no valid frequency in the list: nothing to upload"));
            return UsageError;
        }
        if (!request.quiet) {
            for (const QString &note : plan->notes())
                printError(listName + QStringLiteral(": ") + note);
        }
    }

    if (const QString problem = outputsProblem(request); !problem.isEmpty()) {
        printError(problem);
        return UsageError;
    }

    QList<ReceiverPort> receivers;
    for (const PortArgument &port : ports)
        receivers.append({port.device, port.comNumber});
    MultiReceiverRun run(transferKind(request.command), receivers, *plan, request.verifyAfter,
                         request.acceptUnchecked);
    // Listed once for the run, should a port not open, however many ports and channels fail.
    run.setPortLister(std::make_shared<PortsListedOnce>(std::make_shared<SystemSerialPorts>()));
    runAtOnce(run, ports, !request.quiet && errorIsTerminal());

    int exitStatus = Succeeded;
    if (!request.logFile.isEmpty() && !writeLog(request.logFile, run, ports))
        exitStatus = Failed;
    int succeeded = 0;
    for (int index = 0; index < run.count(); ++index) {
        const PortTransfer &transfer = run.transfer(index);
        const PortResult &result = transfer.result();
        const QString label = ports.at(size_t(index)).label();
        if (!request.quiet) {
            for (const ChannelDifference &difference : result.differences)
                printOut(label + QStringLiteral(": ") + difference.logLine);
        }
        if (!result.warning.isEmpty())
            printError(label + QStringLiteral(": ") + result.warning);
        if (!result.succeeded) {
            printError(label + QStringLiteral(": ") + result.text);
            exitStatus = Failed;
            continue;
        }
        if (request.command == CliCommand::Download) {
            if (!writeDownload(request, transfer, ports.at(size_t(index))))
                exitStatus = Failed;
            continue;
        }
        ++succeeded;
        if (!request.quiet)
            printOut(label + QStringLiteral(": ") + result.text);
    }
    if (run.count() > 1 && !request.quiet)
        printOut(summary(request, succeeded, run.count()));
    if (!request.reportFile.isEmpty() && !writeReport(request, run, ports, *plan))
        exitStatus = Failed;
    return exitStatus;
}
