#include "TComPort.h"

#include "radio/PortNames.h"
#include "support/Errors.h"

namespace {
QString openFailureText(int comNumber, const QString &device, QSerialPort::SerialPortError error,
                        const QString &systemText)
{
    QString why;
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        why = QStringLiteral("the device does not exist");
        break;
    case QSerialPort::PermissionError:
#ifdef Q_OS_LINUX
        why = QStringLiteral("the port is in use by another program or access is denied (access "
                             "is usually denied because the user is not in the dialout group)");
#else
        why = QStringLiteral("the port is in use by another program or access is denied");
#endif
        break;
    default:
        why = QStringLiteral("the system refused to open it");
        break;
    }
    return QStringLiteral("COM %1 (%2) could not be opened: %3 (%4).")
        .arg(QString::number(comNumber), device, why, systemText);
}
} // namespace

TComPort::TComPort(QObject *parent)
    : QObject(parent)
{
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    connect(&m_port, &QSerialPort::readyRead, this, &TComPort::announceWaitingBytes);
    connect(&m_port, &QSerialPort::errorOccurred, this, &TComPort::handleError);
}

TComPort::~TComPort()
{
    close();
}

QString TComPort::deviceName() const
{
    return portDeviceName(m_comNumber, m_settingsFile);
}

bool TComPort::open()
{
    if (m_port.isOpen())
        return true;
    m_failureReason.clear();
    const QString device = deviceName();
    if (device.isEmpty()) {
        m_failureReason = QStringLiteral("COM %1 names no serial port.").arg(m_comNumber);
        return false;
    }
    m_openDevice = device;
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_failureReason
            = openFailureText(m_comNumber, device, m_port.error(), m_port.errorString());
        m_port.clearError();
        return m_port.isOpen();
    }
    // Pseudo-terminals and some adapters have no modem lines; that does not stop the link.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(true);
    m_port.clearError();
    return m_port.isOpen();
}

void TComPort::close()
{
    if (!m_port.isOpen())
        return;
    // Hand the queued bytes to the system first, so a frame written just before is not lost.
    m_port.flush();
    m_port.close();
    m_port.clearError();
}

void TComPort::PutString(const QByteArray &bytes)
{
    if (!m_port.isOpen())
        throw SerialError(
            QStringLiteral("Unable to write to COM %1: the port is not open.").arg(m_comNumber));
    if (m_port.write(bytes) != bytes.size())
        throw SerialError(
            QStringLiteral("Unable to write to COM %1 (%2): %3.")
                .arg(QString::number(m_comNumber), m_openDevice, m_port.errorString()));
    // Hand the bytes to the system now rather than on the next pass of the event loop, which
    // may first repaint the window: the receiver's answer starts that much sooner.
    m_port.flush();
}

qint64 TComPort::GetBlock(char *buffer, qint64 count)
{
    return qMax<qint64>(m_port.read(buffer, count), 0);
}

void TComPort::announceWaitingBytes()
{
    qint64 waiting = m_port.bytesAvailable();
    while (m_port.isOpen() && waiting > 0) {
        Q_EMIT OnTriggerAvail(quint16(qMin<qint64>(waiting, 0xFFFF)));
        const qint64 left = m_port.isOpen() ? m_port.bytesAvailable() : 0;
        if (left >= waiting)
            break; // nobody took the bytes: announce them with the next arrival
        waiting = left;
    }
}

void TComPort::handleError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError
        && error != QSerialPort::WriteError)
        return;
    if (!m_port.isOpen())
        return;
    // QSerialPort repeats a read error for as long as the port stays open: close it at once.
    const QString what = error == QSerialPort::ResourceError
        ? QStringLiteral("the device was removed or the line hung up")
        : error == QSerialPort::ReadError ? QStringLiteral("reading failed")
                                          : QStringLiteral("writing failed");
    m_failureReason
        = QStringLiteral("COM %1 (%2) failed: %3 (%4).")
              .arg(QString::number(m_comNumber), m_openDevice, what, m_port.errorString());
    m_port.close();
    m_port.clearError();
    Q_EMIT portFailed();
}
