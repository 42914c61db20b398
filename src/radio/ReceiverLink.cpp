#include "ReceiverLink.h"

#include "channels/ChannelPlan.h"
#include "radio/CommandFrame.h"
#include "radio/ReceiverProtocol.h"
#include "support/uGenericLogger.h"
#include "support/uUtility.h"

#include <QScopedValueRollback>

namespace {
// The port is open only within one command; this closes it on every way out.
class PortCloser
{
public:
    explicit PortCloser(TComPort &port)
        : m_port(port)
    {
    }
    ~PortCloser() { m_port.close(); }
    PortCloser(const PortCloser &) = delete;
    PortCloser &operator=(const PortCloser &) = delete;

private:
    TComPort &m_port;
};
} // namespace

ReceiverLink::BusyScope::BusyScope(ReceiverLink &link)
    : m_link(link)
{
    if (m_link.m_busyDepth++ == 0) {
        m_link.m_aborted = false;
        Q_EMIT m_link.busyChanged(true);
    }
}

ReceiverLink::BusyScope::~BusyScope()
{
    if (--m_link.m_busyDepth == 0)
        Q_EMIT m_link.busyChanged(false);
}

ReceiverLink::ReceiverLink(QObject *parent)
    : QObject(parent)
    , m_exchange(COM)
{
}

bool ReceiverLink::refusedWhileRunning()
{
    // A command started from inside another one's wait would share its port and input buffer.
    if (!m_commandRunning)
        return false;
    LogMessage(QStringLiteral("!!!!! Another command is using the GPS link; request refused."));
    return true;
}

bool ReceiverLink::openPort(int COMPort)
{
    COM.setComNumber(COMPort);
    if (COM.open())
        return true;
    LogError(QStringLiteral("Unable to open selected COM port!"));
    LogError(COM.failureReason());
    return false;
}

bool ReceiverLink::GPS_ReadRadioFrequencies(int COMPort, QVector<Decimal> &frq)
{
    if (refusedWhileRunning())
        return false;
    const BusyScope busy(*this);
    const QScopedValueRollback<bool> running(m_commandRunning, true);

    LogMessage(QStringLiteral(">>>>> Read Radio Channel Frequencies <<<<<"));
    if (frq.size() != ChannelCount) {
        LogMessage(QStringLiteral("!!!!! frq must be [0..15]!"));
        return false;
    }
    QByteArray frame = readFrequenciesPayload();
    FrameCommand(frame);

    if (!openPort(COMPort))
        return false;
    const PortCloser closer(COM);
    QByteArray reply;
    if (!m_exchange.GPS_SendCmd(frame, ReadReplyLength, reply)) {
        LogMessage(QStringLiteral("!!!!! Read radio frequencies failed!"));
        return false;
    }
    frq = decodeChannelFrequencies(reply);
    for (int i = 0; i < ChannelCount; ++i)
        LogMessage(QStringLiteral("Ch ") + IntToStrZ(i, 2) + QStringLiteral("  ")
                   + FloatToFixedGrouped(frq.at(i), 3));
    return true;
}

bool ReceiverLink::GPS_SetRadioFrequencies(int COMPort, int Ch, Decimal F)
{
    if (refusedWhileRunning())
        return false;
    const BusyScope busy(*this);
    const QScopedValueRollback<bool> running(m_commandRunning, true);

    LogMessage(QStringLiteral(">>>>> Set Radio Channel ") + QString::number(Ch)
               + QStringLiteral(" to ") + FloatToFixed(F, 3) + QStringLiteral(" MHz"));
    if (Ch < 0 || Ch >= ChannelCount) {
        LogMessage(QStringLiteral("!Bad Radio Channel! Channel = ") + QString::number(Ch)
                   + QStringLiteral("; should be 0..15."));
        return false;
    }
    const std::optional<quint16> code = frequencyCode(F);
    if (!code) {
        LogMessage(QStringLiteral("!Bad Radio frequency! frequency = ") + FloatToFixedGrouped(F, 1)
                   + QStringLiteral(" MHz"));
        return false;
    }
    QByteArray frame = setFrequencyPayload(Ch, *code);
    FrameCommand(frame);
    if (m_directLog)
        m_directLog(HexDump(frame));

    if (!openPort(COMPort))
        return false;
    const PortCloser closer(COM);
    QByteArray reply;
    if (!m_exchange.GPS_SendCmd(frame, SetReplyLength, reply)) {
        LogMessage(QStringLiteral("!!!!! Radio Frequency Set FAILED!"));
        return false;
    }
    LogMessage(QStringLiteral("  > Radio Frequency Set Succesful"));
    return true;
}

void ReceiverLink::abort()
{
    if (!isBusy())
        return;
    m_aborted = true;
    m_exchange.abort();
    COM.close();
}
