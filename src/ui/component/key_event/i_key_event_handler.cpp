#include "ui/component/key_event/i_key_event_handler.h"
#include "common/utils/mono_clock.h"

#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "ui/view/router/navigator_view.h"
#include "common/utils/mine_log_util.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace {
template <typename F>
struct Guarded {
    F callback;
    QPointer<QObject> context;
    bool hasContext = false;
    bool callable() const { return callback && (!hasContext || context); }
};

struct State {
    KeyEventHandlerType type = KeyEventHandlerType::none;
    std::map<KeyEventHandlerType, Guarded<ScanCodeCallBack>> scan;
    std::map<KeyEventHandlerType, Guarded<HotkeyCallBack>> hotkey;
    bool focus = false;
    QString buffer;
    QString asciiBuffer;
    std::optional<qint64> lastKeyTime;
    ulong lastKeyStamp = 0; // the window system's time of the previous key-down, 0 when it had none
    std::optional<qint64> lastExecutionTime;
    ulong keyStamp = 0;           // the stamp of the Enter handing a code on, 0 outside that or without one
    ulong lastExecutionStamp = 0; // the stamp of the Enter that handed on the last code
    std::function<qint64()> clock;
};

State &st()
{
    static State s;
    return s;
}

// Key gaps are intervals: on the monotonic clock, never the PC's.
qint64 nowMs() { return st().clock ? st().clock() : MonoClock::nowMs(); }

QString typeName(KeyEventHandlerType t) { return enumName(t); }

// The name a numpad key goes by without its "Numpad " ("5", "Add", "Enter"); empty for other keys.
QString numpadLabel(const QKeyEvent &event)
{
    if (!(event.modifiers() & Qt::KeypadModifier))
        return {};
    const int k = event.key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return QString(QChar(u'0' + (k - Qt::Key_0)));
    switch (k) {
    case Qt::Key_Plus: return QStringLiteral("Add");
    case Qt::Key_Minus: return QStringLiteral("Subtract");
    case Qt::Key_Asterisk: return QStringLiteral("Multiply");
    case Qt::Key_Slash: return QStringLiteral("Divide");
    case Qt::Key_Period: return QStringLiteral("Decimal");
    case Qt::Key_Comma: return QStringLiteral("Comma");
    case Qt::Key_Equal: return QStringLiteral("Equal");
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_ParenLeft: return QStringLiteral("Paren Left");
    case Qt::Key_ParenRight: return QStringLiteral("Paren Right");
    default: return {};
    }
}

// Sees key presses once, at their first receiver (the focused widget, a grabber, or the window
// itself when nothing has the focus), not again as they propagate to the parents.
class KeyHook : public QObject {
public:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            _last = {};
            return false;
        }
        if (event->type() != QEvent::KeyPress || !obj->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(obj);
        QWidget *target = QWidget::keyboardGrabber();
        if (!target) {
            QWidget *win = w->window();
            target = win->focusWidget() ? win->focusWidget() : win;
        }
        if (target != w)
            return false;
        // Qt walks the application's filters in a list that a filter added meanwhile (by a
        // rebuild the key itself caused) shifts, so the same press can come round again.
        const auto *key = static_cast<QKeyEvent *>(event);
        const Seen seen{event, key->key(), key->modifiers(), key->timestamp()};
        if (seen == _last)
            return false;
        _last = seen;
        IKeyEventHandlerBinding::handleKeyEvent(*key);
        return false;
    }

private:
    struct Seen {
        const QEvent *event = nullptr;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
        bool operator==(const Seen &) const = default;
    };
    Seen _last;
};

KeyHook *&hook()
{
    static KeyHook *h = nullptr;
    return h;
}

void unhook()
{
    if (hook() && qApp)
        qApp->removeEventFilter(hook());
}

void rehook()
{
    if (!qApp)
        return;
    if (!hook())
        hook() = new KeyHook;
    qApp->removeEventFilter(hook());
    qApp->installEventFilter(hook());
}

bool hooked = false;
} // namespace

void IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType type, bool hasFocus)
{
    if (type == KeyEventHandlerType::none) {
        st().type = KeyEventHandlerType::none;
        removeHandler();
        return;
    }
    st().type = type;
    addHandler(type);
    st().focus = hasFocus;
}

void IKeyEventHandlerBinding::addHandler(KeyEventHandlerType type, HotkeyCallBack hotkeyCallBack,
                                         ScanCodeCallBack scanCodeCallBack, QObject *context)
{
    State &s = st();
    if (!hotkeyCallBack && !scanCodeCallBack) {
        MineLogUtil::log("addHandler: callBack is null", QString(), true);
        MineLogUtil::log(QStringLiteral("addHandler: 不会创建新的监听，而是恢复上一次的监听，handleType is ") +
                         typeName(s.type), QString(), true);
    } else {
        s.type = type;
        s.hotkey[type] = Guarded<HotkeyCallBack>{std::move(hotkeyCallBack), context, context != nullptr};
        s.scan[type] = Guarded<ScanCodeCallBack>{std::move(scanCodeCallBack), context, context != nullptr};
        MineLogUtil::log(QStringLiteral("addHandler: 创建新的监听，handleType is ") + typeName(type), QString(), true);
    }
    rehook();
    hooked = true;
}

void IKeyEventHandlerBinding::removeHandler()
{
    unhook();
    hooked = false;
}

KeyEventHandlerType IKeyEventHandlerBinding::currentType() { return st().type; }
bool IKeyEventHandlerBinding::isHooked() { return hooked; }
bool IKeyEventHandlerBinding::hasFocus() { return st().focus; }

bool IKeyEventHandlerBinding::handleKeyEvent(const QKeyEvent &event)
{
    State &s = st();
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    const qint64 now = nowMs();
    // A key's gap is measured between the times the keys were pressed, which the window system
    // stamps on them: a scanner's keys handled late, after the UI thread was busy, stay one scan.
    // Keys without a stamp (made by the program) are timed as they are handled.
    const ulong stamp = st().clock ? 0 : event.timestamp();
    qint64 interval = 0;
    if (s.lastKeyTime) {
        if (stamp && s.lastKeyStamp)
            interval = qint32(quint32(stamp) - quint32(s.lastKeyStamp)); // the stamps wrap at 32 bits
        else
            interval = now - *s.lastKeyTime;
    }
    s.lastKeyTime = now;
    s.lastKeyStamp = stamp;
    const Hotkey hotkey = IHotkey::findHotkey(event);
    const bool enter = event.key() == Qt::Key_Return; // only the main Enter ends a scan or a run of Alt codes
    MineLogUtil::log(QStringLiteral("handleKeyEvent interval: ") + QString::number(interval) +
                     QStringLiteral(", hotkey: ") + enumName(hotkey) + QStringLiteral(", type: ") +
                     typeName(s.type), QString(), true);

    if (s.buffer.size() < 3 && !(s.focus && hotkey == Hotkey::enter) && (interval > 300 || interval == 0 || hotkey == Hotkey::tab))
        callHotkeyFunction(hotkey);

    QString character = event.text();
    const bool alt = event.modifiers() & Qt::AltModifier;
    // Control codes count as no character, except the keypad Enter's own: it must not stand for a
    // pending Alt code, which would swallow the next scan's keys until the main Enter.
    const bool keypadEnter = event.key() == Qt::Key_Enter && (event.modifiers() & Qt::KeypadModifier);
    // A numpad key under Alt types a character code digit by digit and stands for no character of
    // its own; any other key under Alt types what it carries.
    const QString label = numpadLabel(event);
    const bool noCharacter = character.isEmpty() || (alt && !label.isEmpty()) ||
                             ((character.at(0).unicode() < 0x20 || character.at(0).unicode() == 0x7F) && !keypadEnter);
    if (noCharacter || !s.asciiBuffer.isEmpty()) {
        if (!label.isEmpty()) {
            s.asciiBuffer += label;
        } else if (enter) {
            QString digits;
            for (QChar c : s.asciiBuffer)
                if (c.isDigit())
                    digits += c;
            for (qsizetype i = 0; i + 3 <= digits.size(); i += 3) {
                const int code = digits.mid(i, 3).toInt();
                if (code >= 48 && code <= 57)
                    s.buffer += QChar(code);
            }
            s.asciiBuffer.clear();
        }
        if (event.key() == Qt::Key_Space)
            character = QStringLiteral(" ");
        else if (enter)
            character = QStringLiteral("\n");
        else
            character.clear();
    }

    if (interval >= 131) {
        s.buffer.clear();
    } else {
        if (s.focus)
            return false;
        if (enter) {
            auto it = s.scan.find(s.type);
            if (it != s.scan.end() && it->second.callable()) {
                QString code;
                for (QChar c : Check::checkNYScanCode(s.buffer))
                    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                        code += c;
                if (code.size() > 4) {
                    s.keyStamp = stamp;
                    callScanCodeFunction(code);
                    s.keyStamp = 0;
                }
            }
            s.buffer.clear();
        }
    }
    s.buffer += character;
    return false;
}

void IKeyEventHandlerBinding::callHotkeyFunction(Hotkey hotkey)
{
    auto it = st().hotkey.find(st().type);
    if (it == st().hotkey.end() || !it->second.callable())
        return;
    const HotkeyCallBack cb = it->second.callback; // the callback may replace the entry
    cb(hotkey);
}

void IKeyEventHandlerBinding::callScanCodeFunction(const QString &code)
{
    State &s = st();
    if (code.isEmpty())
        return;
    const qint64 now = nowMs();
    // A scan is timed by its Enter's press, like the keys: two scans held up behind a busy UI
    // thread keep the time between them.
    const ulong stamp = s.keyStamp;
    if (s.lastExecutionTime) {
        const qint64 elapsed = stamp && s.lastExecutionStamp ? qint64(qint32(quint32(stamp) - quint32(s.lastExecutionStamp)))
                                                             : now - *s.lastExecutionTime;
        if (elapsed >= 1 && elapsed <= 999) {
            MineLogUtil::log(QStringLiteral("callScanCodeFunction: dropped, elapsed ") + QString::number(elapsed),
                             QString(), true);
            return;
        }
    }
    s.lastExecutionTime = now;
    s.lastExecutionStamp = stamp;
    auto it = s.scan.find(s.type);
    if (it == s.scan.end() || !it->second.callable())
        return;
    const ScanCodeCallBack cb = it->second.callback;
    cb(code);
}

void IKeyEventHandlerBinding::setClockForTest(std::function<qint64()> clock)
{
    State &s = st();
    s.clock = std::move(clock);
    // Times read from the clock before mean nothing on the new one, and the keys gathered under
    // them would be joined to the next key as if it came straight after them.
    s.lastKeyTime.reset();
    s.lastKeyStamp = 0;
    s.lastExecutionTime.reset();
    s.lastExecutionStamp = 0;
    s.buffer.clear();
    s.asciiBuffer.clear();
}

void IKeyEventHandlerBinding::resetForTest()
{
    removeHandler();
    auto clock = std::move(st().clock);
    st() = State{};
    st().clock = std::move(clock);
}

// ---- IKeyEventHandler

namespace {
std::function<bool(const QWidget *)> g_routeIsCurrent;
std::function<QString()> g_mainTabMark;
std::function<void()> g_keyboardHide;

std::optional<QString> menuOf(KeyEventHandlerType t)
{
    switch (t) {
    case KeyEventHandlerType::cashierHome: return QStringLiteral("cashier");
    case KeyEventHandlerType::saleList: return QStringLiteral("sale");
    case KeyEventHandlerType::productList:
    case KeyEventHandlerType::purList:
    case KeyEventHandlerType::pddList: return QStringLiteral("product");
    default: return std::nullopt;
    }
}
} // namespace

namespace {
void keyScopeHooksRegisterReset()
{
    static const bool registered = (ProcessState::addReset("IKeyEventHandler hooks", [] {
                                        g_routeIsCurrent = {};
                                        g_mainTabMark = {};
                                        g_keyboardHide = {};
                                    }),
                                    true);
    Q_UNUSED(registered)
}
} // namespace

void IKeyEventHandler::setRouteIsCurrentHook(std::function<bool(const QWidget *)> hook)
{
    keyScopeHooksRegisterReset();
    g_routeIsCurrent = std::move(hook);
}
void IKeyEventHandler::setMainTabMarkHook(std::function<QString()> hook)
{
    keyScopeHooksRegisterReset();
    g_mainTabMark = std::move(hook);
}
void IKeyEventHandler::setKeyboardHideHook(std::function<void()> hook)
{
    keyScopeHooksRegisterReset();
    g_keyboardHide = std::move(hook);
}

IKeyEventHandler::IKeyEventHandler(QWidget *child, IKeyEventHandlerArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (child)
        box->addWidget(child);
    // A press on a control inside that takes no focus of its own leaves the focus with the scope,
    // not with a field, so the scanner's keys stay the scope's.
    setFocusPolicy(Qt::ClickFocus);

    if (IKeyEventHandlerBinding::currentType() == _args.handlerType)
        MineLogUtil::log("这时候关闭页面，释放监听，可能存在连续页面使用相同的type，会有问题，记得检查", QString(), true);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) { _handleFocusChange(old, now); });
    if (_args.isDisableFocusKeys)
        qApp->installEventFilter(this);
    IKeyEventHandlerBinding::addHandler(_args.handlerType, _args.hotkeyCallBack, _args.scanCodeCallBack, this);
}

bool IKeyEventHandlerBinding::ownsHandler(KeyEventHandlerType type, const QObject *context)
{
    const auto it = st().hotkey.find(type);
    return it != st().hotkey.end() && it->second.context == context;
}

IKeyEventHandler::~IKeyEventHandler()
{
    // A pop-up closed after another of the same type opened leaves the newer one current: the
    // scanner would otherwise go dead on the page in front.
    if (IKeyEventHandlerBinding::currentType() == _args.handlerType &&
        IKeyEventHandlerBinding::ownsHandler(_args.handlerType, this))
        IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::none);
}

bool IKeyEventHandler::_isFront() const
{
    if (g_routeIsCurrent)
        return g_routeIsCurrent(this);
    const Route *route = Route::of(this);
    return route && route->isCurrent();
}

void IKeyEventHandler::setListener()
{
    const bool isCurrent = _isFront();
    const QString mark = g_mainTabMark ? g_mainTabMark() : QStringLiteral("none");
    const KeyEventHandlerType type = _args.handlerType;
    if (const auto menu = menuOf(type)) {
        if (*menu != mark)
            return;
        if (isCurrent)
            IKeyEventHandlerBinding::setCurrentHandlerType(type, _innerFocus);
        else
            IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::none);
        return;
    }
    if (isCurrent) {
        // Only if the scope is still the front one then: a pop-up closed within the pause must
        // not take the keys back from the page under it. The focus is read when the keys land: a
        // field that had it as the page opened (the recharge sheet's amount under the scan-to-pay
        // page) would make the scanner's keys count as typing, and the scan would be lost.
        Helper::delayed(this, [this, type] {
            if (_isFront() && isVisible())
                IKeyEventHandlerBinding::setCurrentHandlerType(type, _innerFocus);
        }, 0.05);
    } else {
        IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::none);
    }
}

void IKeyEventHandler::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    _followRoute();
    setListener();
}

void IKeyEventHandler::_followRoute()
{
    if (_followsRoute)
        return;
    const Route *route = Route::of(this);
    Navigator *nav = route ? route->navigator() : nullptr;
    if (!nav)
        return;
    _followsRoute = true;
    connect(nav, &Navigator::stackChanged, this, [this] {
        // Only a shown scope: a keep-alive tab or sub-tab behind another one keeps still. A shown
        // scope whose route was just covered (an alert or sheet without keys of its own) lets the
        // keys go, so a scan or a hotkey never acts on the page behind it.
        if (isVisible())
            setListener();
    });
}

// Acts on the press: the controls inside take the lift (and often the press) as their own, so a
// lift seldom reaches the scope.
void IKeyEventHandler::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    if (g_keyboardHide)
        g_keyboardHide();
    else
        IKeyboard::hide();
    setListener();
}

bool IKeyEventHandler::focusNextPrevChild(bool next)
{
    if (_args.isDisableFocusKeys)
        return true; // Tab and Shift+Tab do nothing here; the dispatcher has already seen them
    return QWidget::focusNextPrevChild(next);
}

bool IKeyEventHandler::eventFilter(QObject *watched, QEvent *event)
{
    // Left and right do nothing inside this scope, in a text field too; the dispatcher has already
    // seen them.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        auto *w = static_cast<QWidget *>(watched);
        if ((k == Qt::Key_Left || k == Qt::Key_Right) && (w == this || isAncestorOf(w)))
            return true;
        // With the focus above the scope (on the window or the navigator holding it) the holder
        // gets Tab and would move the focus along its chain, and the page's own Tab hotkey would
        // move it once more; while this scope holds the keys the dispatcher's tab is all Tab does.
        if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && w->isAncestorOf(this) && isVisible() &&
            IKeyEventHandlerBinding::currentType() == _args.handlerType &&
            IKeyEventHandlerBinding::ownsHandler(_args.handlerType, this))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void IKeyEventHandler::_handleFocusChange(QWidget *old, QWidget *now)
{
    // Only this scope's own focus: it came in, moved inside or went out.
    const auto within = [this](const QWidget *w) { return w && (w == this || isAncestorOf(w)); };
    if (!within(old) && !within(now))
        return;
    _innerFocus = within(now) && now != this;
    setListener();
}
