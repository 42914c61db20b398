/*
 * Tests two small parts of console support: the choice of a stream kind from two facts about a
 * stream, and a wait in one thread for an end that another marks. The first runs through a table.
 * The second builds a new ShutdownWait in each test, so no mark carries over from one to the next.
 */
#include "support/ConsoleStreams.h"

#include <QTest>

#include <thread>

class ConsoleStreamsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void streamKinds_data();
    void streamKinds();
    void nothingRunningNeedsNoWait();
    void waitEndsWhenMarkedBefore();
    void waitEndsWhenMarkedMeanwhile();
    void waitGivesUpWithoutMark();
};

void ConsoleStreamsTest::streamKinds_data()
{
    QTest::addColumn<bool>("characterDevice");
    QTest::addColumn<bool>("hasConsoleMode");
    QTest::addColumn<StreamKind>("kind");
    QTest::newRow("console window") << true << true << StreamKind::Console;
    QTest::newRow("NUL or a serial port") << true << false << StreamKind::Utf8Bytes;
    QTest::newRow("file or pipe") << false << false << StreamKind::Utf8Bytes;
}

void ConsoleStreamsTest::streamKinds()
{
    QFETCH(bool, characterDevice);
    QFETCH(bool, hasConsoleMode);
    QFETCH(StreamKind, kind);
    QCOMPARE(streamKind(characterDevice, hasConsoleMode), kind);
}

void ConsoleStreamsTest::nothingRunningNeedsNoWait()
{
    ShutdownWait wait;
    // An object that was not marked running counts as ended, so even a limit of zero milliseconds
    // succeeds.
    QVERIFY(wait.waitEnded(std::chrono::milliseconds(0)));
}

void ConsoleStreamsTest::waitEndsWhenMarkedBefore()
{
    ShutdownWait wait;
    wait.markRunning();
    wait.markEnded();
    QVERIFY(wait.waitEnded(std::chrono::milliseconds(0)));
}

void ConsoleStreamsTest::waitEndsWhenMarkedMeanwhile()
{
    ShutdownWait wait;
    wait.markRunning();
    std::thread mainThread([&wait] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        wait.markEnded();
    });
    // Far longer than the mark takes: only a wait that missed it would run out.
    const bool ended = wait.waitEnded(std::chrono::seconds(60));
    // Joined before the check: QVERIFY returns from the function on failure, and destroying a
    // thread that is still joinable ends the whole program.
    mainThread.join();
    QVERIFY(ended);
}

void ConsoleStreamsTest::waitGivesUpWithoutMark()
{
    ShutdownWait wait;
    wait.markRunning();
    QVERIFY(!wait.waitEnded(std::chrono::milliseconds(10)));
}

QTEST_GUILESS_MAIN(ConsoleStreamsTest)
#include "tst_consolestreams.moc"
