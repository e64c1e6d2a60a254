#include "serial_port.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <memory>
#include <string>

namespace {
struct PortEntry {
    int number = 0;
    QString device; // what QSerialPort opens
};

int digitsOf(const QString &name)
{
    QString digits;
    for (QChar c : name)
        if (c.isDigit())
            digits.append(c);
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : -1;
}

QList<PortEntry> listPorts()
{
    QList<PortEntry> out;
    auto add = [&out](int number, const QString &device) {
        if (number < 0)
            return;
        for (const PortEntry &e : out)
            if (e.number == number)
                return; // the first source that names a number keeps it
        out.append({number, device});
    };
#ifdef Q_OS_WIN
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        add(digitsOf(info.portName()), info.portName());
#else
    // Links named COM<n> in the port folder name ports the way the shop's Windows machines do
    // (a fixed name for a udev link, a pty). A folder named by ORVANE_SERIAL_PORTS_DIR is the whole
    // list; the default one adds to the system's devices.
    const bool folderOnly = qEnvironmentVariableIsSet("ORVANE_SERIAL_PORTS_DIR");
    const QString folder = folderOnly ? qEnvironmentVariable("ORVANE_SERIAL_PORTS_DIR") : QStringLiteral("/dev/serial/com");
    static const QRegularExpression comName(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QFileInfoList links = QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &link : links) {
        const auto m = comName.match(link.fileName());
        if (m.hasMatch() && link.exists()) // a dangling link is a device that went away
            add(m.captured(1).toInt(), link.absoluteFilePath());
    }
    // Otherwise the system's serial devices get the numbers a Windows layer would give them.
    static const QList<std::pair<QString, int>> families = {
        {QStringLiteral("ttyS"), 1}, {QStringLiteral("ttyUSB"), 33}, {QStringLiteral("ttyACM"), 65}};
    for (const QSerialPortInfo &info : folderOnly ? QList<QSerialPortInfo>() : QSerialPortInfo::availablePorts()) {
        for (const auto &[prefix, base] : families) {
            const QString name = info.portName();
            if (name.startsWith(prefix) && digitsOf(name.mid(prefix.size())) >= 0)
                add(base + digitsOf(name.mid(prefix.size())), info.systemLocation());
        }
    }
#endif
    std::sort(out.begin(), out.end(), [](const PortEntry &a, const PortEntry &b) { return a.number < b.number; });
    return out;
}

struct OpenPortState {
    std::unique_ptr<QSerialPort> port;
    QString device;
};

OpenPortState &state()
{
    static OpenPortState s;
    return s;
}

void closeCurrent()
{
    OpenPortState &s = state();
    if (s.port) {
        s.port->close();
        s.port.reset();
    }
    s.device.clear();
}

// A port whose device went away (unplugged, link removed, read error) counts as closed.
bool stillThere()
{
    OpenPortState &s = state();
    if (!s.port)
        return false;
    const auto error = s.port->error();
    if (!s.port->isOpen() || error == QSerialPort::ResourceError || error == QSerialPort::PermissionError
        || !QFileInfo::exists(s.device)) {
        closeCurrent();
        return false;
    }
    return true;
}
} // namespace

SERIAL_PORT_EXPORT int SERIAL_PORT_CALL OpenPort(int number)
{
    if (stillThere())
        return 0; // one port at a time
    for (const PortEntry &e : listPorts()) {
        if (e.number != number)
            continue;
        auto port = std::make_unique<QSerialPort>(e.device);
        // The counter scales this program serves talk 9600 8N1 without flow control.
        port->setBaudRate(QSerialPort::Baud9600);
        port->setDataBits(QSerialPort::Data8);
        port->setParity(QSerialPort::NoParity);
        port->setStopBits(QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
        if (!port->open(QIODevice::ReadWrite))
            return 0;
        state().port = std::move(port);
        state().device = e.device;
        return 1;
    }
    return 0;
}

SERIAL_PORT_EXPORT int SERIAL_PORT_CALL ClosePort(int)
{
    if (!state().port)
        return 0;
    closeCurrent();
    return 1;
}

SERIAL_PORT_EXPORT int SERIAL_PORT_CALL IsOpened() { return stillThere() ? 1 : 0; }

SERIAL_PORT_EXPORT const char *SERIAL_PORT_CALL GetPorts()
{
    static std::string text;
    QStringList names;
    for (const PortEntry &e : listPorts())
        names.append(QStringLiteral("COM%1").arg(e.number));
    text = names.join(QLatin1Char(',')).toStdString();
    return text.c_str();
}

SERIAL_PORT_EXPORT const char *SERIAL_PORT_CALL ReadPortData()
{
    static std::string text;
    if (!stillThere())
        return nullptr;
    QSerialPort *port = state().port.get();
    port->waitForReadyRead(0); // takes in what the driver holds without waiting
    const QByteArray bytes = port->readAll();
    text.clear();
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            text.push_back(',');
        text += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    stillThere(); // a read error closes the port for the next call
    return text.c_str();
}
