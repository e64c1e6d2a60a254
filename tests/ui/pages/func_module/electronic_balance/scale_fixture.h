#pragma once
// A serial-port library in memory: the ports it lists, the numbers that open and the bytes the
// next reads give. Installed for every binding made while a FakeScaleScope lives, so a test can
// feed the scale service weights without a device.
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"
#include "ui/pages/func_module/electronic_balance/win_serial_port.h"
#include "common/utils/mine_log_util.h"
#include "ui/view/other/catch_exception_handler.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>
#include <memory>

class FakeScaleLibrary : public SerialPortLibrary {
public:
    QStringList ports{QStringLiteral("COM3")}; // what GetPorts lists
    QSet<int> refused;                         // numbers that do not open
    int openNumber = -1;                       // -1: no port open
    QList<int> openCalls;
    int closeCalls = 0;
    QSet<QString> missing;                     // functions the library lacks ("IsOpened", ...)

    // The bytes of the next read (reads with nothing queued give no bytes).
    void feed(const QByteArray &bytes) { _queued.append(bytes); }
    // One frame as a scale sends it: STX, the text, CR.
    void feedFrame(const QByteArray &text) { feed(QByteArray("\x02") + text + QByteArray("\r")); }
    // The device goes away (read errors close the port in the real library).
    void unplug() { openNumber = -1; }
    // Whether the library has the function; the binding is told through ok.
    bool has(const char *function, bool &ok) const
    {
        ok = !missing.contains(QLatin1String(function));
        return ok;
    }

    int openPort(int number, bool &ok) override
    {
        if (!has("OpenPort", ok))
            return 0;
        openCalls.append(number);
        if (openNumber >= 0 || refused.contains(number) || !ports.contains(QStringLiteral("COM%1").arg(number)))
            return 0;
        openNumber = number;
        return 1;
    }
    int closePort(int, bool &ok) override
    {
        if (!has("ClosePort", ok))
            return 0;
        ++closeCalls;
        const bool was = openNumber >= 0;
        openNumber = -1;
        return was ? 1 : 0;
    }
    int isOpened(bool &ok) override
    {
        if (!has("IsOpened", ok))
            return 0;
        return openNumber >= 0 ? 1 : 0;
    }
    const char *getPorts(bool &ok) override
    {
        if (!has("GetPorts", ok))
            return nullptr;
        _ports = ports.join(QLatin1Char(',')).toUtf8();
        return _ports.constData();
    }
    const char *readPortData(bool &ok) override
    {
        if (!has("ReadPortData", ok))
            return nullptr;
        if (openNumber < 0)
            return nullptr;
        const QByteArray bytes = _queued.isEmpty() ? QByteArray() : _queued.takeFirst();
        QStringList numbers;
        for (char c : bytes)
            numbers.append(QString::number(static_cast<unsigned char>(c)));
        _read = numbers.join(QLatin1Char(',')).toUtf8();
        return _read.constData();
    }

private:
    QList<QByteArray> _queued;
    QByteArray _ports;
    QByteArray _read;
};

class FakeScaleScope {
public:
    FakeScaleScope() : library(std::make_shared<FakeScaleLibrary>())
    {
        IElectronicBalance::resetInstance();
        auto lib = library;
        WinSerialPort::setLibraryFactory([lib] { return lib; });
    }
    ~FakeScaleScope()
    {
        IElectronicBalance::resetInstance();
        WinSerialPort::setLibraryFactory({});
    }
    std::shared_ptr<FakeScaleLibrary> library;
};

// Arms the program's guarded handler for the case and keeps the log lines meanwhile: what escapes
// an event (a tap, a timer) is counted where the handler reports it.
class GuardedErrors {
public:
    GuardedErrors()
    {
        catchExceptionHandler();
        _consoleWas = MineLogUtil::consoleEnabled();
        MineLogUtil::setConsoleEnabled(true);
        MineLogUtil::setConsoleSink([this](const QString &line) { lines << line; });
    }
    ~GuardedErrors()
    {
        MineLogUtil::setConsoleSink({});
        MineLogUtil::setConsoleEnabled(_consoleWas);
    }
    int count() const
    {
        int n = 0;
        for (const QString &line : lines)
            n += line.trimmed() == QStringLiteral("error error error error error error error error");
        return n;
    }
    QStringList lines;

private:
    bool _consoleWas = false;
};
