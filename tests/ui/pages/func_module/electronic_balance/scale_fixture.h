#pragma once
// A serial-port library in memory: the ports it lists, the numbers that open and the bytes the
// next reads give. Installed for every binding made while a FakeScaleScope lives, so a test can
// feed the scale service weights without a device.
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"
#include "ui/pages/func_module/electronic_balance/win_serial_port.h"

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

    // The bytes of the next read (reads with nothing queued give no bytes).
    void feed(const QByteArray &bytes) { _queued.append(bytes); }
    // One frame as a scale sends it: STX, the text, CR.
    void feedFrame(const QByteArray &text) { feed(QByteArray("\x02") + text + QByteArray("\r")); }
    // The device goes away (read errors close the port in the real library).
    void unplug() { openNumber = -1; }

    int openPort(int number, bool &ok) override
    {
        ok = true;
        openCalls.append(number);
        if (openNumber >= 0 || refused.contains(number) || !ports.contains(QStringLiteral("COM%1").arg(number)))
            return 0;
        openNumber = number;
        return 1;
    }
    int closePort(int, bool &ok) override
    {
        ok = true;
        ++closeCalls;
        const bool was = openNumber >= 0;
        openNumber = -1;
        return was ? 1 : 0;
    }
    int isOpened(bool &ok) override
    {
        ok = true;
        return openNumber >= 0 ? 1 : 0;
    }
    const char *getPorts(bool &ok) override
    {
        ok = true;
        _ports = ports.join(QLatin1Char(',')).toUtf8();
        return _ports.constData();
    }
    const char *readPortData(bool &ok) override
    {
        ok = true;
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
