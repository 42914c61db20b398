#include "ChannelPlan.h"
#include "LogRecorder.h"
#include "ReceiverLink.h"
#include "TestEnvironment.h"
#include "TransferCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {
constexpr int ComNumber = 12;

// The simulator as a child process; its first output line names its device.
class SimulatorProcess
{
public:
    explicit SimulatorProcess(const QStringList &arguments)
    {
        m_process.setProgram(QStringLiteral(RECEIVER_SIM_PATH));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (m_process.waitForStarted()) {
            while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) { }
            m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        }
    }
    ~SimulatorProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }
    const QString &device() const { return m_device; }

private:
    QProcess m_process;
    QString m_device;
};

struct Table
{
    ChannelTexts texts;
    QStringList statusLines;

    TransferView view()
    {
        return TransferView {[this](int channel) { return texts.at(channel); },
                             [this](int channel, const QString &text) { texts.at(channel) = text; },
                             [this](const QString &text) { statusLines.append(text); }};
    }
};
} // namespace

class SimulatedTransfersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void uploadThenDownloadGivesThePlanBack();
};

void SimulatedTransfersTest::uploadThenDownloadGivesThePlanBack()
{
    const ScopedLocale locale(pointLocale());
    const TemporaryHome home;
    const QString record = home.path() + QStringLiteral("/frames.txt");
    const SimulatorProcess simulator({QStringLiteral("--record"), record});
    QVERIFY(simulator.device().startsWith(QLatin1Char('/')));
    QDir().mkpath(QFileInfo(home.settingsFile()).absolutePath());
    QFile settings(home.settingsFile());
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[PORTS]\r\nCOM12=" + simulator.device().toLocal8Bit() + "\r\n");
    settings.close();

    const LogRecorder log;
    ReceiverLink link;
    link.setSettingsFile(home.settingsFile());
    Table sent;
    sent.texts.at(0) = QStringLiteral("461.0250");
    sent.texts.at(15) = QStringLiteral("464.7500");
    RunUpload(link, ComNumber, sent.view());
    QCOMPARE(sent.statusLines.last(), QStringLiteral("Channels uploaded to GPS."));

    Table read;
    RunDownload(link, ComNumber, read.view());
    QCOMPARE(read.statusLines, QStringList {QStringLiteral("Frequencies downloaded from GPS.")});
    QCOMPARE(read.texts.at(0), QStringLiteral("461.0250"));
    QCOMPARE(read.texts.at(15), QStringLiteral("464.7500"));

    QFile frames(record);
    QVERIFY(frames.open(QIODevice::ReadOnly));
    const QByteArray recorded = frames.readAll().toUpper();
    QVERIFY2(recorded.contains("24 24 56 53 1B 09 40 84 7B 03 00 00 12 90 3E 17 0D 0A"), recorded);
    QVERIFY2(recorded.contains("24 24 56 53 1B 09 40 84 7B 03 00 0F 3C 91 1E 17 0D 0A"), recorded);
    QVERIFY2(recorded.contains("24 24 56 53 1B 06 40 85 7A 00 00 BF 18 0D 0A"), recorded);
}

QTEST_GUILESS_MAIN(SimulatedTransfersTest)
#include "tst_simulatedtransfers.moc"
