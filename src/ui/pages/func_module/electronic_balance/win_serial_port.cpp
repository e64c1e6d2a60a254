/*
 * Loads the serial-port library on first need and translates its integer and text answers. A call
 * on WinSerialPort goes through library(), which takes the library already held, asks the test
 * factory or loads the file, and throws when none of these yields one. The function is then looked
 * up by name, and its ok flag is checked before the result is used. The path override and the
 * factory are shared by the whole process, while the library held belongs to one WinSerialPort.
 */
#include "ui/pages/func_module/electronic_balance/win_serial_port.h"

#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/toast/i_toast.h"

#include <QCoreApplication>
#include <QDir>

namespace {
#ifdef Q_OS_WIN
// The calling convention has to match the library's exports; on 32-bit Windows a mismatch upsets
// the stack.
#define SERIAL_CALL __stdcall
#else
#define SERIAL_CALL
#endif
using SerialIntOfInt = int(SERIAL_CALL *)(int);
using SerialIntOfNone = int(SERIAL_CALL *)();
using SerialTextOfNone = const char *(SERIAL_CALL *)();

// The loaded file; each function is looked up by name on every call.
class LoadedSerialLibrary : public SerialPortLibrary {
public:
    explicit LoadedSerialLibrary(const QString &path) : _lib(path) {}
    bool load(QString &error)
    {
        if (_lib.load())
            return true;
        error = _lib.errorString();
        return false;
    }
    int openPort(int number, bool &ok) override { return callInt<SerialIntOfInt>("OpenPort", ok, number); }
    int closePort(int zero, bool &ok) override { return callInt<SerialIntOfInt>("ClosePort", ok, zero); }
    int isOpened(bool &ok) override { return callInt<SerialIntOfNone>("IsOpened", ok); }
    const char *getPorts(bool &ok) override { return callText("GetPorts", ok); }
    const char *readPortData(bool &ok) override { return callText("ReadPortData", ok); }

private:
    // F is the exact pointer type of the export. A missing function gives 0 with ok false, so the
    // 0 must not be read as an answer before ok is checked.
    template <typename F, typename... A>
    int callInt(const char *name, bool &ok, A... args)
    {
        auto f = reinterpret_cast<F>(_lib.resolve(name));
        ok = f != nullptr;
        return f ? f(args...) : 0;
    }
    // The returned text is not freed here; the binding copies it into Qt types straight after the
    // call.
    const char *callText(const char *name, bool &ok)
    {
        auto f = reinterpret_cast<SerialTextOfNone>(_lib.resolve(name));
        ok = f != nullptr;
        return f ? f() : nullptr;
    }
    QLibrary _lib;
};

// A function-local static exists from its first use, so the override can be set before other
// globals are ready.
QString &serialPathOverride()
{
    static QString path;
    return path;
}

WinSerialPort::LibraryFactory &serialFactory()
{
    static WinSerialPort::LibraryFactory f;
    return f;
}

void serialLogLine(const QString &text) { MineLogUtil::log(text); }
} // namespace

QString WinSerialPort::libraryPath()
{
    if (!serialPathOverride().isEmpty())
        return serialPathOverride();
#ifdef Q_OS_WIN
    const QString file = QStringLiteral("serial_port.dll");
#else
    const QString file = QStringLiteral("serial_port.so");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(file);
}

void WinSerialPort::setLibraryPath(const QString &path)
{
    // The reset puts the path back to the one beside the executable.
    ProcessState::addReset("WinSerialPort::libraryPath", [] { serialPathOverride().clear(); });
    serialPathOverride() = path;
}

void WinSerialPort::setLibraryFactory(LibraryFactory f)
{
    ProcessState::addReset("WinSerialPort::libraryFactory", [] { serialFactory() = nullptr; });
    serialFactory() = std::move(f);
}

bool WinSerialPort::getOpenedDll()
{
    // The library is kept once obtained, so a later change of path or factory does not reach this
    // object.
    if (_library)
        return true;
    if (serialFactory()) {
        _library = serialFactory()();
        // A factory that returns null counts as a failed load; the file is not tried in its place.
        return _library != nullptr;
    }
    auto lib = std::make_shared<LoadedSerialLibrary>(libraryPath());
    QString error;
    if (!lib->load(error)) {
        serialLogLine(QStringLiteral("open dll error ") + error);
        IToast::showToast(QStringLiteral("getOpenedDll  ") + error);
        return false;
    }
    // Stored only after a successful load, so a failure leaves _library empty and the next call
    // starts afresh.
    _library = std::move(lib);
    return true;
}

// The reference stays valid as long as this object, which does not replace a library it holds.
SerialPortLibrary &WinSerialPort::library()
{
    if (!getOpenedDll())
        throw SerialPortError(QStringLiteral("no serial-port library"));
    return *_library;
}

namespace {
void requireFunction(bool ok, const char *name)
{
    if (!ok)
        throw SerialPortError(QStringLiteral("%1 missing from the serial-port library").arg(QLatin1String(name)));
}
} // namespace

bool WinSerialPort::openPort(int number)
{
    bool ok = false;
    const int result = library().openPort(number, ok);
    requireFunction(ok, "OpenPort");
    // Only 1 means success; 0, negative codes and other values are reported as false.
    return result == 1;
}

bool WinSerialPort::closePort()
{
    bool ok = false;
    const int result = library().closePort(0, ok);
    requireFunction(ok, "ClosePort");
    serialLogLine(QStringLiteral("ClosePort  ") + QString::number(result));
    return result == 1;
}

bool WinSerialPort::isOpened()
{
    bool ok = false;
    const int result = library().isOpened(ok);
    requireFunction(ok, "IsOpened");
    return result == 1;
}

// Both a library that cannot be loaded and a missing function end in the catch, so the port search
// sees an empty list instead of an error.
QStringList WinSerialPort::getPortsList()
{
    QStringList names;
    try {
        bool ok = false;
        const char *text = library().getPorts(ok);
        requireFunction(ok, "GetPorts");
        names = splitPortsText(text);
    } catch (const SerialPortError &e) {
        serialLogLine(QStringLiteral("getPortsList  ") + QString::fromStdString(e.what()));
        names.clear();
    }
    serialLogLine(QStringLiteral("getPortsList  ") + names.join(QLatin1Char(',')));
    return names;
}

QByteArray WinSerialPort::readPortData()
{
    bool ok = false;
    const char *text = library().readPortData(ok);
    requireFunction(ok, "ReadPortData");
    return bytesFromText(text);
}

QStringList WinSerialPort::splitPortsText(const char *text)
{
    if (!text)
        return {};
    // Empty entries are skipped: "COM1,,COM3" gives COM1 and COM3.
    return QString::fromUtf8(text).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QByteArray WinSerialPort::bytesFromText(const char *text)
{
    if (!text)
        return {};
    // The text lists byte values in decimal: "2,43,48" becomes three bytes. Empty pieces are kept,
    // unlike in splitPortsText, so there is one byte per piece.
    const QStringList pieces = QString::fromUtf8(text).split(QLatin1Char(','));
    QByteArray bytes(pieces.size(), '\0');
    // The mask keeps the low eight bits, so a value above 255 wraps: 299 becomes 43.
    for (int i = 0; i < pieces.size(); ++i)
        bytes[i] = static_cast<char>(Check::checkIntValue(Json(pieces[i].toStdString())) & 0xFF);
    return bytes;
}
