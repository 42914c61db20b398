#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMap>

namespace {
const QMap<QString, CliCommand> &commands()
{
    static const QMap<QString, CliCommand> names {
        {QStringLiteral("ports"), CliCommand::Ports},
        {QStringLiteral("download"), CliCommand::Download},
        {QStringLiteral("upload"), CliCommand::Upload},
        {QStringLiteral("verify"), CliCommand::Verify},
        {QStringLiteral("find"), CliCommand::Find}};
    return names;
}

QString description()
{
    return QStringLiteral(
        "Programs the channel plan of a GPS receiver's built-in UHF radio over a serial port,\n"
        "with the same frames, codes and log texts as the window program.\n"
        "\n"
        "Commands:\n"
        "  ports                         list the serial ports (--json for scripts)\n"
        "  download --port P [-o FILE] [--unchecked]\n"
        "                                read the plan and write it as a list file\n"
        "  upload FILE --port P [--verify] [--report FILE]\n"
        "                                send the plan of a list file; --verify reads it back;\n"
        "                                --report writes a CSV line per receiver\n"
        "  verify FILE --port P          compare the receiver's plan with a list file\n"
        "  find [--port P ...] [--json]  send the read command to each port (every present\n"
        "                                port when none is given): which holds a receiver\n"
        "\n"
        "P is COM3, 3, a device path or a stable path; COM n opens the device the window's\n"
        "[PORTS] settings name for it. Give --port several times to program several\n"
        "receivers at once.\n"
        "Exit status: 0 success, 1 a receiver or port failed or a verify found differences,\n"
        "2 a usage error or a list file that cannot be read.\n"
        "On Windows the texts go to a console as they are, whatever its code page, and are\n"
        "written in UTF-8 when redirected to a file or a pipe.");
}

ParsedCommandLine usageError(const QString &text)
{
    ParsedCommandLine parsed;
    parsed.error = text + QStringLiteral(" (see quorvel-radio --help)");
    parsed.exitStatus = 2;
    return parsed;
}
} // namespace

ParsedCommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")},
                                  QStringLiteral("The receiver's serial port; may be repeated."),
                                  QStringLiteral("P"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("download: the list file to write."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption verify(QStringLiteral("verify"),
                                    QStringLiteral("upload: read the plan back and compare."));
    const QCommandLineOption unchecked(
        QStringLiteral("unchecked"),
        QStringLiteral("download: write the plan also from a reply that fails its check, read "
                       "from the bytes as received."));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Write the log lines the window's Log tab shows."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("upload: write a CSV report, a line per receiver."), QStringLiteral("FILE"));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("Print nothing but errors."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("ports, find: print the list as JSON."));
    parser.addOptions({port, output, verify, unchecked, log, report, quiet, json});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("ports, download, upload, verify or find."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("upload, verify: the list file."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    ParsedCommandLine parsed;
    if (parser.isSet(help)) {
        parsed.output = parser.helpText();
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.output = QCoreApplication::applicationName() + QLatin1Char(' ')
            + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return parsed;
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString name = positional.takeFirst();
    if (!commands().contains(name))
        return usageError(QStringLiteral("unknown command \"%1\"").arg(name));
    CliRequest &request = parsed.request;
    request.command = commands().value(name);
    request.ports = parser.values(port);
    request.outputFile = parser.value(output);
    request.logFile = parser.value(log);
    request.reportFile = parser.value(report);
    request.verifyAfter = parser.isSet(verify);
    request.acceptUnchecked = parser.isSet(unchecked);
    request.quiet = parser.isSet(quiet);
    request.json = parser.isSet(json);

    const bool takesFile
        = request.command == CliCommand::Upload || request.command == CliCommand::Verify;
    if (takesFile && positional.isEmpty())
        return usageError(QStringLiteral("%1 needs a list file").arg(name));
    if (takesFile)
        request.listFile = positional.takeFirst();
    if (takesFile && request.listFile.isEmpty())
        return usageError(
            QStringLiteral("%1 needs a list file: the name given is empty").arg(name));
    if (!positional.isEmpty())
        return usageError(QStringLiteral("unexpected argument \"%1\"").arg(positional.first()));

    const bool portCommand = request.command != CliCommand::Ports;
    const bool needsPort = portCommand && request.command != CliCommand::Find;
    if (needsPort && request.ports.isEmpty())
        return usageError(QStringLiteral("%1 needs --port").arg(name));
    const QList<QPair<bool, QString>> misplaced {
        {!portCommand && !request.ports.isEmpty(), QStringLiteral("--port")},
        {request.command != CliCommand::Download && parser.isSet(output), QStringLiteral("-o")},
        {request.command != CliCommand::Upload && request.verifyAfter, QStringLiteral("--verify")},
        {request.command != CliCommand::Download && request.acceptUnchecked,
         QStringLiteral("--unchecked")},
        {request.command != CliCommand::Ports && request.command != CliCommand::Find
             && request.json,
         QStringLiteral("--json")},
        {(request.command == CliCommand::Ports || request.command == CliCommand::Find)
             && parser.isSet(log),
         QStringLiteral("--log")},
        {request.command != CliCommand::Upload && parser.isSet(report),
         QStringLiteral("--report")}};
    for (const auto &[wrong, option] : misplaced) {
        if (wrong)
            return usageError(QStringLiteral("%1 does not take %2").arg(name, option));
    }
    // An empty name would send the list to standard output, or the log nowhere, without a word.
    if (parser.isSet(output) && request.outputFile.isEmpty())
        return usageError(QStringLiteral("-o needs a file name; without -o the list goes to "
                                         "standard output"));
    if (parser.isSet(log) && request.logFile.isEmpty())
        return usageError(QStringLiteral("--log needs a file name"));
    if (request.command == CliCommand::Download && request.ports.size() > 1)
        return usageError(QStringLiteral("download reads one receiver: give one --port"));
    parsed.run = true;
    return parsed;
}
