#include "radio/CommandFrame.h"
#include "radio/ReceiverProtocol.h"

#include <QTest>

#include <limits>

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray framed(QByteArray payload)
{
    FrameCommand(payload);
    return payload;
}

// A 51-byte reply whose channel codes are `codes`, other bytes set to `filler`.
QByteArray replyWithCodes(const QVector<quint16> &codes, char filler)
{
    QByteArray reply(ReadReplyLength, filler);
    for (int i = 0; i < codes.size(); ++i) {
        reply[13 + 2 * i] = char(codes.at(i) & 0xFF);
        reply[14 + 2 * i] = char(codes.at(i) >> 8);
    }
    return reply;
}
} // namespace

class ReceiverProtocolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readCommandFrame();
    void setCommandFrame_data();
    void setCommandFrame();
    void frequencyCode_data();
    void frequencyCode();
    void decodeChannelCodes_data();
    void decodeChannelCodes();
    void decodeTakesEveryChannelAtItsOffset();
};

void ReceiverProtocolTest::readCommandFrame()
{
    QCOMPARE(readFrequenciesPayload().toHex(' '), hex("56531B0640857A0000BF").toHex(' '));
    QCOMPARE(framed(readFrequenciesPayload()).toHex(' '),
             hex("242456531B0640857A0000BF180D0A").toHex(' '));
}

void ReceiverProtocolTest::setCommandFrame_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<long double>("megahertz");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("channel 0 at 461.0250")
        << 0 << 461.0250L << hex("242456531B0940847B03000012903E170D0A");
    QTest::newRow("channel 15 at 464.75")
        << 15 << 464.75L << hex("242456531B0940847B03000F3C911E170D0A");
    QTest::newRow("channel 7 at 100, lowest table frequency")
        << 7 << 100.0L << hex("242456531B0940847B030007401FE4170D0A");
    QTest::newRow("channel 3 at 819.1875, highest code")
        << 3 << 819.1875L << hex("242456531B0940847B030003FFFFBF170D0A");
}

void ReceiverProtocolTest::setCommandFrame()
{
    QFETCH(int, channel);
    QFETCH(long double, megahertz);
    QFETCH(QByteArray, frame);
    const std::optional<quint16> code = ::frequencyCode(megahertz);
    QVERIFY(code.has_value());
    const QByteArray payload = setFrequencyPayload(channel, *code);
    QCOMPARE(payload.size(), 13);
    QCOMPARE(int(quint8(payload.at(12))), int(XorChecksum(payload.mid(4, 8))));
    const QByteArray actual = framed(payload);
    QCOMPARE(actual.toHex(' '), frame.toHex(' '));
    QCOMPARE(int(quint8(actual.at(15))), 0x17);
}

void ReceiverProtocolTest::frequencyCode_data()
{
    QTest::addColumn<long double>("megahertz");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("code");
    QTest::newRow("461.025 is 36882") << 461.025L << true << 36882;
    QTest::newRow("half 36882.5 goes down to even") << 461.03125L << true << 36882;
    QTest::newRow("half 36887.5 goes up to even") << 461.09375L << true << 36888;
    QTest::newRow("just above a half rounds up") << 461.0313L << true << 36883;
    QTest::newRow("819.1875 is the top code FFFF") << 819.1875L << true << 65535;
    QTest::newRow("0.0125 is the lowest code") << 0.0125L << true << 1;
    QTest::newRow("819.2 is refused") << 819.2L << false << 0;
    QTest::newRow("65535.2 steps refused before rounding") << 819.1915L << false << 0;
    QTest::newRow("0.0124 is refused") << 0.0124L << false << 0;
    QTest::newRow("zero is refused") << 0.0L << false << 0;
    QTest::newRow("negative is refused") << -461.025L << false << 0;
    QTest::newRow("not a number is refused")
        << std::numeric_limits<long double>::quiet_NaN() << false << 0;
    QTest::newRow("infinity is refused")
        << std::numeric_limits<long double>::infinity() << false << 0;
}

void ReceiverProtocolTest::frequencyCode()
{
    QFETCH(long double, megahertz);
    QFETCH(bool, accepted);
    QFETCH(int, code);
    const std::optional<quint16> actual = ::frequencyCode(megahertz);
    QCOMPARE(actual.has_value(), accepted);
    if (accepted)
        QCOMPARE(int(*actual), code);
}

void ReceiverProtocolTest::decodeChannelCodes_data()
{
    QTest::addColumn<QByteArray>("codeBytes");
    QTest::addColumn<long double>("megahertz");
    QTest::newRow("12 90 is 461.025") << hex("1290") << 461.025L;
    QTest::newRow("00 00 is 0") << hex("0000") << 0.0L;
    QTest::newRow("FF FF is 819.1875") << hex("FFFF") << 819.1875L;
    QTest::newRow("low byte first: 3C 91 is 464.75") << hex("3C91") << 464.75L;
}

void ReceiverProtocolTest::decodeChannelCodes()
{
    QFETCH(QByteArray, codeBytes);
    QFETCH(long double, megahertz);
    QByteArray reply(ReadReplyLength, '\x55');
    reply.replace(13, 2, codeBytes);
    const QVector<long double> frequencies = decodeChannelFrequencies(reply);
    QCOMPARE(frequencies.size(), 16);
    QVERIFY(frequencies.at(0) == megahertz);
}

void ReceiverProtocolTest::decodeTakesEveryChannelAtItsOffset()
{
    QVector<quint16> codes;
    for (int i = 0; i < 16; ++i)
        codes.append(quint16(8000 + 1000 * i + i));
    const QVector<long double> frequencies
        = decodeChannelFrequencies(replyWithCodes(codes, '\xEE'));
    QCOMPARE(frequencies.size(), 16);
    for (int i = 0; i < 16; ++i)
        QVERIFY2(frequencies.at(i) == codes.at(i) / 80.0L, qPrintable(QString::number(i)));
}

QTEST_GUILESS_MAIN(ReceiverProtocolTest)
#include "tst_receiverprotocol.moc"
