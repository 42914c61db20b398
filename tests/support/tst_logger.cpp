/*
 * Checks that LogMessage and LogError hand their text to the receivers bound with
 * SetMessageHandler and setErrorHandler. The two bindings outlast a single test, so init() clears
 * both before each test run and cleanup() clears them afterwards. Most tests bind a Collector, log
 * something and compare the collected texts; the last ones bind receivers that throw, rebind or
 * log again while they are being called.
 */
#include "support/uGenericLogger.h"

#include <QtTest>

#include <stdexcept>

namespace {
// Collects what a receiver is given.
struct Collector
{
    QStringList texts;
    // The returned function holds a pointer to this Collector, so it must not be called once the
    // Collector is gone. The tests keep Collectors as locals and leave the unbinding to cleanup().
    MessageReceiver receiver()
    {
        return [this](const QString &text) { texts << text; };
    }
};
} // namespace

class TestLogger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void unboundReceiversDropTexts();
    void bindingCallsNothing();
    void textsPassUnchanged_data();
    void textsPassUnchanged();
    void secondBindingReplacesTheFirst();
    void messagesAndErrorsStayApart();
    void unbindingDropsTextsAgain();
    void receiverErrorReachesTheCaller();
    void receiverMayRebindWhileCalled();
    void receiverMayLogAgain();
};

void TestLogger::init()
{
    // An empty function stands for "no receiver"; texts logged in that state are dropped.
    SetMessageHandler({});
    setErrorHandler({});
}

// Qt Test calls this after a failed test too, so a receiver pointing at that test's locals does
// not stay bound for the next one.
void TestLogger::cleanup()
{
    init();
}

void TestLogger::unboundReceiversDropTexts()
{
    LogMessage(QStringLiteral("Reading configuration from x"));
    LogError(QStringLiteral("Unable to open selected COM port!"));
    Collector messages;
    SetMessageHandler(messages.receiver());
    // With just the message receiver bound, an error has to be dropped and must not fall over to
    // the other receiver.
    LogError(QStringLiteral("Unable to open selected COM port!"));
    QVERIFY(messages.texts.isEmpty());
}

void TestLogger::bindingCallsNothing()
{
    int calls = 0;
    SetMessageHandler([&calls](const QString &) { ++calls; });
    setErrorHandler([&calls](const QString &) { ++calls; });
    QCOMPARE(calls, 0);
}

void TestLogger::textsPassUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral(">>>>> Reading radio frequencies");
    QTest::newRow("empty") << QString();
    QTest::newRow("CR LF inside and at the end")
        << QStringLiteral("Send 6 bytes\r\n24 24 01 02\r\n");
    QTest::newRow("leading and trailing blanks") << QStringLiteral("  > OK  ");
    QTest::newRow("non-Latin") << QStringLiteral("\u00e9\u4e2d\U0001F4E1");
}

void TestLogger::textsPassUnchanged()
{
    QFETCH(QString, text);
    Collector messages;
    Collector errors;
    SetMessageHandler(messages.receiver());
    setErrorHandler(errors.receiver());
    LogMessage(text);
    LogError(text);
    // Comparing with a list of one also covers the empty row: an empty text still causes one call
    // and is not swallowed.
    QCOMPARE(messages.texts, QStringList {text});
    QCOMPARE(errors.texts, QStringList {text});
}

void TestLogger::secondBindingReplacesTheFirst()
{
    Collector first;
    Collector second;
    SetMessageHandler(first.receiver());
    LogMessage(QStringLiteral("one"));
    SetMessageHandler(second.receiver());
    LogMessage(QStringLiteral("two"));
    QCOMPARE(first.texts, QStringList {QStringLiteral("one")});
    QCOMPARE(second.texts, QStringList {QStringLiteral("two")});
}

void TestLogger::messagesAndErrorsStayApart()
{
    Collector messages;
    Collector errors;
    SetMessageHandler(messages.receiver());
    setErrorHandler(errors.receiver());
    LogMessage(QStringLiteral("message"));
    LogError(QStringLiteral("error"));
    QCOMPARE(messages.texts, QStringList {QStringLiteral("message")});
    QCOMPARE(errors.texts, QStringList {QStringLiteral("error")});
}

void TestLogger::unbindingDropsTextsAgain()
{
    Collector messages;
    SetMessageHandler(messages.receiver());
    SetMessageHandler({});
    LogMessage(QStringLiteral("dropped"));
    QVERIFY(messages.texts.isEmpty());
}

void TestLogger::receiverErrorReachesTheCaller()
{
    SetMessageHandler([](const QString &text) { throw std::runtime_error(text.toStdString()); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, LogMessage(QStringLiteral("boom")));
}

void TestLogger::receiverMayRebindWhileCalled()
{
    Collector next;
    const QString prefix = QStringLiteral("seen: ");
    QStringList seen;
    // The receiver replaces itself and then still uses what it captured.
    SetMessageHandler([prefix, &seen, &next](const QString &text) {
        // Rebinding replaces the stored function while it is still running. prefix is captured by
        // value and lives inside that function, so the next line can read it only if the logger
        // keeps the called function alive until it returns.
        SetMessageHandler(next.receiver());
        seen << prefix + text;
    });
    LogMessage(QStringLiteral("first"));
    LogMessage(QStringLiteral("second"));
    QCOMPARE(seen, QStringList {QStringLiteral("seen: first")});
    QCOMPARE(next.texts, QStringList {QStringLiteral("second")});
}

void TestLogger::receiverMayLogAgain()
{
    QStringList texts;
    SetMessageHandler([&texts](const QString &text) {
        texts << text;
        // This condition ends the recursion: "inner" is collected but logs nothing further.
        if (text == QLatin1String("outer"))
            LogMessage(QStringLiteral("inner"));
    });
    LogMessage(QStringLiteral("outer"));
    QCOMPARE(texts, QStringList({QStringLiteral("outer"), QStringLiteral("inner")}));
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
