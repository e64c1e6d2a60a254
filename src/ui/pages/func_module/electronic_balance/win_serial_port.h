#pragma once
// The program's binding to the serial-port library that lies beside the executable
// ("serial_port.dll" on Windows, "serial_port.so" elsewhere). It turns the library's integers and
// texts into booleans, port names and bytes; the line settings are the library's business.
#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

// The library could not be loaded or lacks a function: the operation that needed it fails.
class SerialPortError : public std::runtime_error {
public:
    explicit SerialPortError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// The five functions of the library as the binding calls them. ok is cleared when the function
// is missing from the library.
class SerialPortLibrary {
public:
    virtual ~SerialPortLibrary() = default;
    virtual int openPort(int number, bool &ok) = 0;
    virtual int closePort(int zero, bool &ok) = 0;
    virtual int isOpened(bool &ok) = 0;
    virtual const char *getPorts(bool &ok) = 0;
    virtual const char *readPortData(bool &ok) = 0;
};

class WinSerialPort {
public:
    WinSerialPort() = default;
    WinSerialPort(const WinSerialPort &) = delete;
    WinSerialPort &operator=(const WinSerialPort &) = delete;

    // Each throws SerialPortError when the library is missing or lacks the function; only
    // getPortsList answers an empty list instead.
    bool openPort(int number);
    bool closePort();
    bool isOpened();
    QStringList getPortsList();
    QByteArray readPortData();

    // Loads the library when none is loaded yet; false (logged and toasted) when it cannot be
    // loaded, and the next use tries again.
    bool getOpenedDll();

    // The library's full path: beside the executable unless set (tests load the built one).
    // Never a bare name, so no other folder on the search path can supply it.
    static QString libraryPath();
    static void setLibraryPath(const QString &path);

    // Test seam: replaces the library of every WinSerialPort made after the call (empty restores
    // loading the file), so a test feeds ports and bytes without a device.
    using LibraryFactory = std::function<std::shared_ptr<SerialPortLibrary>()>;
    static void setLibraryFactory(LibraryFactory factory);

    // The library's texts as the binding reads them.
    static QStringList splitPortsText(const char *text);
    static QByteArray bytesFromText(const char *text);

private:
    SerialPortLibrary &library();

    std::shared_ptr<SerialPortLibrary> _library;
};
