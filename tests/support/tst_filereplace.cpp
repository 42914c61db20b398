#include "support/Errors.h"
#include "support/FileReplace.h"

#include <QtTest>

class TestFileReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void triesUntilTheFileIsFree_data();
    void triesUntilTheFileIsFree();
    void aFailureThatIsNoHoldEndsAtOnce();
};

void TestFileReplace::triesUntilTheFileIsFree_data()
{
    QTest::addColumn<int>("heldFor"); // attempts refused before the file is free
    QTest::addColumn<int>("attempts");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("calls");

    QTest::newRow("free at once") << 0 << 5 << true << 1;
    QTest::newRow("held for two tries") << 2 << 5 << true << 3;
    QTest::newRow("free on the last try") << 4 << 5 << true << 5;
    QTest::newRow("held longer than the tries") << 9 << 5 << false << 5;
    QTest::newRow("one try only") << 1 << 1 << false << 1;
}

void TestFileReplace::triesUntilTheFileIsFree()
{
    QFETCH(int, heldFor);
    QFETCH(int, attempts);
    QFETCH(bool, replaced);
    QFETCH(int, calls);

    int called = 0;
    const bool result = retryFileReplace([&] { return ++called > heldFor; }, attempts, 0);
    QCOMPARE(result, replaced);
    QCOMPARE(called, calls);
}

void TestFileReplace::aFailureThatIsNoHoldEndsAtOnce()
{
    int called = 0;
    QVERIFY_THROWS_EXCEPTION(InputOutputError,
                             retryFileReplace(
                                 [&]() -> bool {
                                     ++called;
                                     throw InputOutputError(QStringLiteral("x"));
                                 },
                                 5, 0));
    QCOMPARE(called, 1);
}

QTEST_GUILESS_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
