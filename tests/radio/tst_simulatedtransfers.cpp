#include "FakeTransferView.h"
#include "LogRecorder.h"
#include "ReceiverFrames.h"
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
    FakeTransferView sent;
    sent.texts.at(0) = QStringLiteral("461.0250");
    sent.texts.at(15) = QStringLiteral("464.7500");
    runUpload(link, ComNumber, sent.plan(), sent.view());
    QCOMPARE(sent.statusLines.last(), QStringLiteral("Channels uploaded to GPS."));

    FakeTransferView read;
    runDownload(link, ComNumber, read.view());
    QCOMPARE(read.statusLines, QStringList {QStringLiteral("Frequencies downloaded from GPS.")});
    QCOMPARE(read.texts.at(0), QStringLiteral("461.0250"));
    QCOMPARE(read.texts.at(15), QStringLiteral("464.7500"));

    QFile frames(record);
    QVERIFY(frames.open(QIODevice::ReadOnly));
    const QByteArray recorded = frames.readAll().toUpper();
    for (const QByteArray &frame : {setFrame(0, 36882), setFrame(15, 37180), readFrame()})
        QVERIFY2(recorded.contains(hexLine(frame).toLatin1()), recorded.constData());
}

QTEST_GUILESS_MAIN(SimulatedTransfersTest)
#include "tst_simulatedtransfers.moc"
