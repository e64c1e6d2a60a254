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

// The five functions of the library as the binding calls them. ok is cleared when the function
// could not be called (no library, function missing).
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

    bool openPort(int number);
    bool closePort();
    bool isOpened();
    QStringList getPortsList();
    QByteArray readPortData();

    // Loads the library on first use; false (logged and toasted) when it cannot be loaded.
    bool getOpenedDll();
    // Why the last operation could not reach the library ("" when it did).
    QString lastError() const { return _lastError; }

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
    std::shared_ptr<SerialPortLibrary> _library;
    bool _loadFailed = false;
    QString _lastError;
};
