/*
 * Finds the counter scale at start-up, polls it for weights and gives its port back at exit. init
 * schedules a delayed check and then searches the ports at once, while readWeight installs a
 * callback that tick serves on a timer. On a tick the bytes pass through dealWithData, parseWeight
 * and transformWeightByUnit before they reach the callback. These roads share isOpen, stopped,
 * readTimer and _callback, which close resets together. portList has to be filled before a port is
 * used, because checkOpened closes an open port while that list is empty.
 */
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"

#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"
#include "storage/bill_storage.h"
#include "ui/component/dialog/i_common_alert.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"

#include "common/utils/check.h"

#include <algorithm>
#include <cmath>
#include <QCoreApplication>
#include <QTimer>

namespace {
void balanceLogToFile(const QString &text) { MineLogUtil::log(text, QString(), true); }

// Keeps the characters found in allowed, in their order and with repeats: "COM12" filtered by the
// ten digits gives "12".
QString balanceKeepOnly(const QString &text, const QString &allowed)
{
    QString out;
    for (QChar c : text)
        if (allowed.contains(c))
            out.append(c);
    return out;
}

// Frames are what lies between these bytes, so a value added here can no longer occur inside a
// frame.
bool isBalanceSeparator(unsigned char b) { return b == 1 || b == 2 || b == 20 || b == 3 || b == 4 || b == 10 || b == 13; }

// The program's exit goes on whatever closing the port says: an error of the binding (no library)
// is logged and the window still closes.
void closeBalanceAtExit(IElectronicBalance *scale)
{
    if (!scale)
        return;
    try {
        scale->close();
    } catch (const SerialPortError &e) {
        MineLogUtil::log(QStringLiteral("error: ") + QString::fromStdString(e.what()));
    }
}
} // namespace

IElectronicBalance *IElectronicBalance::_instance = nullptr;

// Created on first use. The application object must exist by then, as it becomes the parent and
// sends aboutToQuit.
IElectronicBalance *IElectronicBalance::instance()
{
    if (!_instance) {
        _instance = new IElectronicBalance;
        _instance->setParent(QCoreApplication::instance());
        ProcessState::addReset("IElectronicBalance", &IElectronicBalance::resetInstance);
        // The program's own exit closes the port before the window; any other end gives it back too.
        Helper::setBeforeExit([](std::function<void()> finished) {
            // _instance is read when the exit runs, not when this is registered, so after a reset
            // it finds null or the newer object.
            closeBalanceAtExit(_instance);
            finished();
        });
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, _instance,
                         [] { closeBalanceAtExit(_instance); });
    }
    return _instance;
}

IElectronicBalance::~IElectronicBalance()
{
    // resetInstance has already cleared the pointer, and a new instance may stand there by now;
    // only the object's own entry is removed.
    if (_instance == this)
        _instance = nullptr;
}

void IElectronicBalance::resetInstance()
{
    if (!_instance)
        return;
    IElectronicBalance *old = _instance;
    // Cleared before closing, because close can emit isOpenChanged and a slot that asks for
    // instance() must not get the dying object.
    _instance = nullptr;
    closeBalanceAtExit(old);
    delete old;
}

QStringList IElectronicBalance::alertLines()
{
    return {QStringLiteral("通讯秤目前仅支持：大华（型号ACS-15Ab）、顶尖（型号PS1X）"), QStringLiteral("请按照以下步骤连接："),
            QStringLiteral("1、请先将电子秤连接电源并开机；"), QStringLiteral("2、连接USB线，一端插入收银机，另一端插入电子秤")};
}

void IElectronicBalance::setOpen(bool open)
{
    const bool changed = open != isOpen;
    isOpen = open;
    if (changed)
        emit isOpenChanged(open);
}

// Emits on every call, even for the same text, unlike setOpen, which emits only on a change.
void IElectronicBalance::setRawText(const QString &text)
{
    rawText = text;
    emit rawTextChanged(text);
}

// Start-up road ---------------------------------------------------------------------------------

void IElectronicBalance::init(const IElectronicBalanceInitArgs &args)
{
    if (!args.isSilent) {
        IToast::showLoading({.enable = false, .message = QStringLiteral("正在初始化电子秤..."), .seconds = 12});
    }
    // Without a binding, as on the first init, this list is empty; _initWinBalance fills it again
    // once it has made one.
    portList = getPorts();
    // Copied out of args, which is only a reference and may be gone when the delayed check runs.
    const bool silent = args.isSilent;
    auto callback = args.initCallBack;
    // Scheduled before the search below, so the overlay still comes down if the search throws.
    Helper::delayed(
        this,
        [this, silent, callback] {
            // The overlay goes first: an error of the binding in the check leaves none standing.
            LoadingManager::dismiss();
            // A successful openWinBalance does not set isOpen itself; the state is learned here or
            // when a reading starts.
            setOpen(checkOpened());
            MineLogUtil::log(QStringLiteral("isOpen %1   isSilent %2").arg(isOpen ? "true" : "false", silent ? "true" : "false"));
            if (!isOpen && !silent)
                showNoScaleAlert();
            if (callback)
                callback();
        },
        startupCheckSeconds);
    _initWinBalance();
}

void IElectronicBalance::showNoScaleAlert()
{
    const QStringList lines = alertLines();
    ICommonAlertViewArgs a;
    a.title = alertTitle();
    // The first line stands apart as the heading paragraph; the connection steps follow on single
    // lines.
    a.message = lines[0] + QStringLiteral("\n\n") + lines.mid(1).join(QLatin1Char('\n'));
    a.textAlign = Qt::AlignLeft;
    a.alertStyle = AlertStyle::onlyRightButton;
    a.rightButtonText = QStringLiteral("知道了");
    ICommonAlert::show(a);
}

bool IElectronicBalance::_initWinBalance()
{
    // Releases the port through the old binding before that binding is replaced.
    close();
    serialPort = std::make_unique<WinSerialPort>();
    QStringList listed = getPorts();
    // Ports are tried from the end of the library's list: "COM1,COM3" is tried as COM3, then COM1.
    std::reverse(listed.begin(), listed.end());
    portList = listed;
    if (listed.isEmpty())
        return false;
    // The port that worked last is the only one tried while it is listed.
    const QString stored = BillStorage::getElectronicBalancePort();
    if (!stored.isEmpty() && listed.contains(stored))
        return openWinBalance(stored);
    for (const QString &name : listed)
        if (openWinBalance(name))
            return true;
    return false;
}

// Port ------------------------------------------------------------------------------------------

bool IElectronicBalance::openWinBalance(const QString &name)
{
    // A port still held from before is given up first, even if the name then turns out to be
    // unusable.
    if (checkOpened())
        close();
    if (name.isEmpty())
        return false;
    if (!serialPort)
        serialPort = std::make_unique<WinSerialPort>();
    // The library takes a port number, so "COM3" becomes 3; a name without digits fails the
    // conversion and is refused.
    const QString digits = balanceKeepOnly(name, QStringLiteral("0123456789"));
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok)
        return false;
    // Asked again after the close above: a port that is still open stops the attempt.
    if (serialPort->isOpened())
        return false;
    if (!serialPort->openPort(number)) {
        balanceLogToFile(QStringLiteral("连接失败 fail  ") + name);
        return false;
    }
    // One read fills rawText at once. Its content does not decide success: a port that opens but
    // delivers no bytes still counts as connected and is stored.
    const QByteArray bytes = _winReadPortData();
    setRawText(rawTextOf(dealWithData(bytes), bytes));
    balanceLogToFile(QStringLiteral("openWinBalance  ") + name + QStringLiteral("  ") + rawText);
    balanceLogToFile(QStringLiteral("连接成功  ") + name + QStringLiteral("  ") + rawText);
    BillStorage::saveElectronicBalancePort(name);
    portName = name;
    return true;
}

bool IElectronicBalance::checkOpened()
{
    if (!serialPort)
        return false;
    const bool opened = serialPort->isOpened();
    // With no known ports an open state is not accepted: the port is closed and reported as
    // closed. This can happen in the middle of a tick, which also ends the reading.
    if (opened && portList.isEmpty()) {
        close();
        return false;
    }
    return opened;
}

bool IElectronicBalance::checkPortStatus() { return checkOpened(); }

void IElectronicBalance::close()
{
    // The object's own state is reset before the library is called, so an error thrown by
    // closePort leaves no reading running.
    stopped = true;
    setOpen(false);
    if (readTimer) {
        readTimer->stop();
        // Deleted later because close can be reached from tick, inside this timer's own timeout
        // signal.
        readTimer->deleteLater();
        readTimer = nullptr;
    }
    _callback = nullptr;
    if (serialPort) {
        serialPort->closePort();
        // The state once more, as the library sees it (not checkOpened: it would close again).
        serialPort->isOpened();
    }
}

QStringList IElectronicBalance::getPorts()
{
    if (!serialPort)
        return {};
    const QStringList names = serialPort->getPortsList();
    balanceLogToFile(QStringLiteral("获取到的端口列表：[") + names.join(QStringLiteral(", ")) + QStringLiteral("]   ")
              + QString::number(names.size()));
    return names;
}

// Writes nothing to the port; it only brings isOpen up to date.
void IElectronicBalance::sendCommand() { setOpen(checkOpened()); }

QByteArray IElectronicBalance::_winReadPortData()
{
    if (!serialPort || !serialPort->isOpened())
        return {};
    return serialPort->readPortData();
}

// Reading ---------------------------------------------------------------------------------------

void IElectronicBalance::readWeight(ReadCallback callback, const QString &productUnit, const CallContext &context)
{
    balanceLogToFile(QStringLiteral("开始读取重量   商品单位 ") + productUnit);
    setOpen(checkPortStatus());
    winReadWeight(std::move(callback), productUnit, context);
}

// Starts a reading in place of any earlier one: callback, context and unit are exchanged together,
// so there is one reader at a time.
void IElectronicBalance::winReadWeight(ReadCallback callback, const QString &productUnit, const CallContext &context)
{
    balanceLogToFile(QStringLiteral("开始读取重量 winReadWeight"));
    // A closed port starts nothing: a reading already running keeps its own reader.
    if (!checkPortStatus())
        return;
    balanceLogToFile(QStringLiteral("44444444"));
    // The old timer goes first; otherwise two timers would drive tick and deliver to the new
    // callback twice as often.
    if (readTimer) {
        readTimer->stop();
        readTimer->deleteLater();
        readTimer = nullptr;
    }
    _callback = std::move(callback);
    _readContext = context;
    _readUnit = productUnit;
    stopped = false;
    readTimer = new QTimer(this);
    readTimer->setInterval(100);
    connect(readTimer, &QTimer::timeout, this, &IElectronicBalance::tick);
    readTimer->start();
}

// Only raises the flag: the timer keeps firing and tick returns at once, until close or the next
// reading removes the timer.
void IElectronicBalance::stopRead()
{
    stopped = true;
    MineLogUtil::log("停止读取重量 ");
}

void IElectronicBalance::tick()
{
    if (stopped)
        return;
    if (!_readContext.isAlive()) {
        // The reader has gone (its dialog closed): nothing more is delivered to it.
        stopped = true;
        _callback = nullptr;
        return;
    }
    // The check may close the port itself, which clears _callback; the callback is therefore
    // tested again before the 0.0 below.
    setOpen(checkPortStatus());
    if (!isOpen) {
        if (_callback)
            _callback(0.0);
        // The timer keeps running, so weights resume once the port is found open again.
        return;
    }
    const QByteArray bytes = _winReadPortData();
    const QString frame = dealWithData(bytes);
    setRawText(rawTextOf(frame, bytes));
    balanceLogToFile(QStringLiteral("输出获取的重量data: ") + rawText + QStringLiteral("  ") + _readUnit);
    // No complete frame in this read: the callback is not called and the reader keeps its last
    // weight.
    if (frame.isEmpty())
        return;
    const std::optional<Weight> weight = parseWeight(frame);
    // stopped and _callback are tested again because slots of the signals emitted above may have
    // ended the reading.
    if (weight && !stopped && _callback)
        _callback(transformWeightByUnit(_readUnit, *weight));
}

// Frames ----------------------------------------------------------------------------------------

QList<QByteArray> IElectronicBalance::splitUint8ListBySeparators(const QByteArray &bytes)
{
    // Bytes 2, 43, 48, 3 give an empty piece, the piece 43, 48 and another empty piece;
    // dealWithData passes over the empty ones.
    QList<QByteArray> pieces;
    QByteArray current;
    for (char c : bytes) {
        if (isBalanceSeparator(static_cast<unsigned char>(c))) {
            pieces.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    pieces.append(current);
    return pieces;
}

QString IElectronicBalance::dealWithData(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray frame;
    bool found = false;
    for (const QByteArray &piece : splitUint8ListBySeparators(bytes)) {
        // Pieces under five bytes are ignored, and a later match overwrites an earlier one, so the
        // newest reading in the buffer wins.
        if (piece.size() >= 5) {
            frame = piece;
            found = true;
        }
    }
    if (!found)
        return {};
    QString text;
    text.reserve(frame.size());
    for (char c : frame) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes outside ASCII become the replacement character, keeping one character per byte;
        // parseWeight filters it out of number and unit.
        text.append(b < 0x80 ? QChar(b) : QChar(0xFFFD));
    }
    return text;
}

QString IElectronicBalance::rawTextOf(const QString &frame, const QByteArray &bytes)
{
    QStringList numbers;
    // The cast keeps high bytes positive: 200 is shown as 200, not as -56.
    for (char c : bytes)
        numbers.append(QString::number(static_cast<unsigned char>(c)));
    return frame + QStringLiteral("\n\n [") + numbers.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Reads two kinds of frame: one that names KG, such as "+ 1.235kg", giving 1.235, and a
// fixed-point one with fields split by blanks.
std::optional<Weight> IElectronicBalance::parseWeight(const QString &frame)
{
    Weight w;
    w.raw = frame;
    QString text = frame.trimmed();
    // Stays true for an empty text as well, so blank frames are dropped together with those made
    // of digits alone.
    bool onlyDigits = true;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            onlyDigits = false;
    if (onlyDigits)
        return std::nullopt;
    text = text.toUpper();
    if (!text.contains(QStringLiteral("KG"))) {
        // Fixed-point frame: the first field holds grams.
        const QStringList parts = text.split(QLatin1Char(' '));
        // Each blank splits, so two blanks in a row add an empty field that counts towards the
        // three.
        if (parts.size() < 3)
            return std::nullopt;
        QString first = balanceKeepOnly(parts[0], QStringLiteral("0123456789,.-"));
        if (first.size() < 4)
            return std::nullopt;
        // The last three digits become decimals, turning grams into kilograms: "01235" becomes
        // "01.235", read as 1.235.
        first.insert(first.size() - 3, QLatin1Char('.'));
        text = first;
    }
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    QString number = balanceKeepOnly(text, QStringLiteral("0123456789,."));
    const QString unit = balanceKeepOnly(text, QStringLiteral("KG"));
    // The sign is looked for anywhere in the text, so "- 0.50KG", with a blank after it, still
    // gives -0.50.
    if (text.contains(QLatin1Char('-')))
        number.prepend(QLatin1Char('-'));
    if (number.isEmpty())
        return std::nullopt;
    // A number text that is not one number (two points, a lone sign) is a broken frame: taking it
    // for 0.0 would put a weight of nothing on the cart.
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    w.value = value;
    // The fixed-point branch leaves no letters in text, so its unit falls back to KG, matching the
    // shifted point.
    w.unit = unit.isEmpty() ? QStringLiteral("KG") : unit;
    return w;
}

double IElectronicBalance::transformWeightByUnit(const QString &productUnit, const Weight &weight)
{
    // Other K and G letters of the frame may surround the unit: "GROSS 1.2KG" leaves "GKG", which
    // counts as KG.
    QString weightUnit = weight.unit.toUpper();
    if (weightUnit.contains(QStringLiteral("KG")))
        weightUnit = QStringLiteral("KG");
    const QString unit = productUnit.toUpper();
    if (weightUnit != QStringLiteral("KG"))
        return weight.value;
    // For 1.5 KG the results are 1500 for G, 0.0015 for 吨, 3 for 斤 and 30 for 两.
    if (unit == QStringLiteral("G"))
        return weight.value * 1000;
    if (unit == QStringLiteral("吨"))
        return weight.value / 1000;
    if (unit == QStringLiteral("斤"))
        return weight.value * 2;
    if (unit == QStringLiteral("两"))
        return weight.value * 20;
    // KG itself and product units not named above receive the kilogram figure unchanged.
    return weight.value;
}
