#include "LogRecorder.h"
#include "SimulatorProcess.h"
#include "TestEnvironment.h"
#include "channels/ChannelPlan.h"
#include "radio/ReceiverLink.h"
#include "radio/TransferCommands.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int ComNumber = 12;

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
    const QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("frames.txt"));
    SimulatorProcess simulator;
    QVERIFY(simulator.start({QStringLiteral("--record"), record}));

    const LogRecorder log;
    ReceiverLink link;
    link.setDeviceResolver(
        [&](int comNumber) { return comNumber == ComNumber ? simulator.devicePath() : QString(); });
    Table sent;
    sent.texts.at(0) = QStringLiteral("461.0250");
    sent.texts.at(15) = QStringLiteral("464.7500");
    runUpload(link, ComNumber, sent.view());
    QCOMPARE(sent.statusLines.last(), QStringLiteral("Channels uploaded to GPS."));

    Table read;
    runDownload(link, ComNumber, read.view());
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
