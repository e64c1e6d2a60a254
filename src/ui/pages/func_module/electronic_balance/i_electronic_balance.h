#pragma once
// The counter scale on a serial port: finds and opens its port, remembers the port that worked,
// polls it every 100 ms while someone wants weights, cuts the bytes into frames and turns the last
// frame into a weight in the unit of the product being weighed. One instance for the process.
#include "common/helper_center/call_context.h"
#include "ui/pages/func_module/electronic_balance/weight.h"
#include "ui/pages/func_module/electronic_balance/win_serial_port.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

struct IElectronicBalanceInitArgs {
    std::function<void()> initCallBack; // runs at the start-up check
    bool isSilent = true;               // false: loading overlay, then the alert when no scale opened
};

class IElectronicBalance : public QObject {
    Q_OBJECT
public:
    using ReadCallback = std::function<void(double weight)>;

    static IElectronicBalance *instance();
    static IElectronicBalance *_instance;

    // State, readable by callers.
    std::unique_ptr<WinSerialPort> serialPort;
    QTimer *readTimer = nullptr;
    bool stopped = false;
    QString rawText;
    bool isOpen = false;
    QString portName;
    QStringList portList;

    // An error of the serial-port binding (SerialPortError: no library, a function missing) ends
    // the operation and is thrown to its caller.
    //
    // Closes, makes a new binding and looks for the scale: the stored port first, then the others
    // (the library's last port first). The start-up check follows after startupCheckSeconds.
    void init(const IElectronicBalanceInitArgs &args = {});
    bool openWinBalance(const QString &name);
    bool checkOpened();
    void close();
    QStringList getPorts();
    // Polls every 100 ms and hands each parsed weight, converted to productUnit, to callback (0.0
    // for a tick that finds the port closed). The callback and the poll end when context goes.
    void readWeight(ReadCallback callback, const QString &productUnit,
                    const CallContext &context = CallContext::none());
    void stopRead();
    bool checkPortStatus();
    void sendCommand();

    static double transformWeightByUnit(const QString &productUnit, const Weight &weight);
    // None for a frame that does not read as a weight, a number text that is not one number or
    // one that is not finite among them: it is dropped, never taken for 0.
    static std::optional<Weight> parseWeight(const QString &frame);
    // The text of the last frame of bytes ("" when none).
    static QString dealWithData(const QByteArray &bytes);
    static QList<QByteArray> splitUint8ListBySeparators(const QByteArray &bytes);
    // The decoded frame, a blank line and the bytes as "[2, 43, 48]".
    static QString rawTextOf(const QString &frame, const QByteArray &bytes);

    // Waits of the start-up road (tests shorten them).
    double startupCheckSeconds = 10;
    // The title of the alert when no scale was found at a non-silent start.
    static QString alertTitle() { return QStringLiteral("连接失败！"); }
    static QStringList alertLines();

    // Drops the instance (closing its port); the next instance() makes a new one.
    static void resetInstance();

signals:
    void isOpenChanged(bool open);
    void rawTextChanged(const QString &text);

private:
    IElectronicBalance() = default;
    ~IElectronicBalance() override;

    bool _initWinBalance();
    void winReadWeight(ReadCallback callback, const QString &productUnit, const CallContext &context);
    void tick();
    QByteArray _winReadPortData();
    void setOpen(bool open);
    void setRawText(const QString &text);
    void showNoScaleAlert();

    ReadCallback _callback;
    CallContext _readContext = CallContext::none();
    QString _readUnit;
};
