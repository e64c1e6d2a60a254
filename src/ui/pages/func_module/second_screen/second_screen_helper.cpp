/*
 * Opens, feeds and closes the customer-facing window from the main window, and receives its
 * messages on the other side. SecondScreenHelper decides whether a window may be shown and whether
 * data is sent; WinSecondScreen drives the launcher through creating, hiding and the delayed
 * close. Its flags cover the times in between: a close during creation is remembered, and a new
 * window is refused until the old one is closed. Data goes from the shared record through
 * SecondScreenMessageWriter, which keeps the text of unchanged lines, to the launcher as a
 * finished JSON text.
 */
#include "ui/pages/func_module/second_screen/second_screen_helper.h"

#include "common/helper_center/win_screen_helper.h"
#include "common/helper_center/process_state.h"
#include "common/utils/mine_log_util.h"
#include "platform/second_window/second_window_launcher.h"
#include "storage/setting_storage.h"
#include "common/utils/check.h"
#include "ui/component/toast/i_toast.h"

#include <QPointer>
#include <QTimer>

WinSecondScreen::WinSecondScreen(QObject *parent) : QObject(parent)
{
    _closeTimer = new QTimer(this);
    _closeTimer->setSingleShot(true);
    // The second half of closeWindow: the hidden window is really closed here, and only now may
    // another be created.
    connect(_closeTimer, &QTimer::timeout, this, [this] {
        canCreateWindow = true;
        if (_window)
            SecondWindowLauncher::instance().close(*_window);
        _window.reset();
        _closing = false;
    });
}

void WinSecondScreen::createWindow(std::function<void(bool)> done)
{
    if (!canCreateWindow) {
        IToast::showToast(QStringLiteral("副屏还未关闭，请稍后再试"));
        done(false);
        return;
    }
    // Set before the launcher is asked, so that a closeWindow arriving before the answer is put
    // off rather than ignored for want of a window.
    _creating = true;
    const QString arg = jsonText(Json{{"args1", toStd(argsText)}});
    // The answer may come after resetForTest has deleted this object, so the callback must not
    // hold it by a plain pointer.
    QPointer<WinSecondScreen> self(this);
    SecondWindowLauncher::instance().createWindow(arg, [self, done](int id) {
        if (!self)
            return;
        self->_creating = false;
        if (id == 0) {
            // Nothing was created, so a close requested meanwhile is dropped; left set, it would
            // close the next window as soon as that one starts.
            self->_closeAfterCreate = false;
            IToast::showToast(QStringLiteral("副屏创建失败，请稍后再试"));
            done(false);
            return;
        }
        SecondWindowLauncher &launcher = SecondWindowLauncher::instance();
        self->_window = id;
        self->canCreateWindow = false;
        if (self->_closeAfterCreate) {
            // Closed while it was starting: it goes the ordinary way, unseen.
            self->_closeAfterCreate = false;
            // Works only because _creating is already false and _window already set; otherwise
            // closeWindow would put the close off again or do nothing. The caller hears false, so
            // the helper does not mark the window as shown.
            self->closeWindow();
            done(false);
            return;
        }
        // Title, size and place are set before show, so the window does not appear somewhere else
        // first.
        launcher.setTitle(id, argsText);
        launcher.setFrame(id, QRectF(WinScreenHelper::secondWindowOffset, WinScreenHelper::secondWindowSize).toRect());
        launcher.center(id);
        launcher.show(id);
        done(true);
    });
}

// Asks the launcher rather than _window, so it reflects the windows that exist now; 0 stands for
// none.
int WinSecondScreen::getWindowId() const
{
    const QList<int> ids = SecondWindowLauncher::instance().subWindowIds();
    return ids.isEmpty() ? 0 : ids.first();
}

namespace {

// Compact, with non-ASCII text kept as UTF-8. Invalid UTF-8 is replaced, where dump's default
// would throw and lose the whole message.
std::string secondScreenText(const Json &value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// An object written as dump writes it, with the member at `path` (keys inward) written by `inner`.
void secondScreenWriteObject(QByteArray &out, const Json &object, const char *const *path,
                             const std::function<void(QByteArray &)> &inner)
{
    out += '{';
    bool first = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!first)
            out += ',';
        first = false;
        // Written through Json so that the key gets its quotes and escapes.
        out += secondScreenText(Json(it.key()));
        out += ':';
        // `path` ends in a null. For {"sale", "items", null} the outer call matches "sale" and
        // goes inward with the rest; there "items" is the last key, so `inner` writes its value.
        // Equal names elsewhere are written as they are.
        if (*path && it.key() == *path) {
            if (path[1])
                secondScreenWriteObject(out, it.value(), path + 1, inner);
            else
                inner(out);
        } else {
            out += secondScreenText(it.value());
        }
    }
    out += '}';
}

} // namespace

// Puts the message together from kept line texts, turning only new or changed lines into JSON. The
// result refers to the writer's own buffer and holds until the next call.
const QByteArray &SecondScreenMessageWriter::write(const SecondScreenData &data, int *linesWritten)
{
    const QList<SaleItem> &lines = data.sale.items;
    // The same list (nothing of the cart changed since) stands whole.
    const bool shared = lines.constData() == _lines.constData() && lines.size() == _lines.size();
    std::vector<std::string> texts;
    texts.reserve(size_t(lines.size()));
    int fresh = 0;
    size_t size = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const size_t at = size_t(i);
        // Compared by place: going from A, B, C to A, X, C writes only X and counts 1, while a
        // line inserted at the front shifts the others and usually has them written again.
        if (at < _lineTexts.size() && i < _lines.size() && (shared || SaleItem::same(lines.at(i), _lines.at(i)))) {
            // Can be moved out because _lineTexts is replaced as a whole below.
            texts.push_back(std::move(_lineTexts[at]));
        } else {
            texts.push_back(secondScreenText(lines.at(i).toJson()));
            ++fresh;
        }
        // One more for the comma; the sum only sizes the buffer, so it need not be exact.
        size += texts.back().size() + 1;
    }
    // The message without its lines, written around them.
    static constexpr const char *linesPath[] = {"sale", "items", nullptr};
    _message.clear();
    _message.reserve(qsizetype(size) + 4096);
    // The envelope is built with an empty list, and the texts are written where that list would
    // stand, so kept lines are not parsed or dumped again.
    secondScreenWriteObject(_message, data.toJson(Json::array()), linesPath, [&texts](QByteArray &out) {
        out += '[';
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i)
                out += ',';
            out.append(texts[i].data(), qsizetype(texts[i].size()));
        }
        out += ']';
    });
    // Texts and lines must be replaced together: entry i of one is the written form of entry i of
    // the other, and the next call relies on that.
    _lineTexts = std::move(texts);
    _lines = lines;
    if (linesWritten)
        *linesWritten = fresh;
    return _message;
}

void WinSecondScreen::sendData(const SecondScreenData &data)
{
    const int id = getWindowId();
    MineLogUtil::log(QStringLiteral("windowId: %1").arg(id));
    // Returns before writing, so the writer's kept lines stay as they were at the last message
    // written.
    if (id == 0)
        return;
    SecondWindowLauncher::instance().invokeMethodWritten(id, QStringLiteral("broadcast"), _message.write(data));
}

void WinSecondScreen::closeWindow()
{
    if (_creating) {
        _closeAfterCreate = true;
        return;
    }
    // A second close while closing would leave a timer that closes the next window.
    if (!_window || _closing)
        return;
    // The window disappears at once but lives on until the timer fires. canCreateWindow stays
    // false until then, so createWindow refuses in the meantime.
    SecondWindowLauncher::instance().hide(*_window);
    _closing = true;
    _closeTimer->start(closeDelayMs);
}

SecondScreenHelper &SecondScreenHelper::instance()
{
    static SecondScreenHelper *helper = new SecondScreenHelper();
    static const bool registered =
        (ProcessState::addReset("SecondScreenHelper", [] { SecondScreenHelper::instance().resetForTest(); }), true);
    Q_UNUSED(registered)
    return *helper;
}

SecondScreenHelper::SecondScreenHelper() : _win(new WinSecondScreen(this))
{
    SecondWindowLauncher::instance(); // registered before this helper's own reset, which uses it
}

bool SecondScreenHelper::isSecondScreen(const QStringList &args)
{
    const bool second = !args.isEmpty() && args.first() == QLatin1String("multi_window");
    if (second)
        MineLogUtil::log(QStringLiteral("要副屏功能----- ") + args.join(QLatin1Char(',')));
    return second;
}

void SecondScreenHelper::_handleWindowsSecondScreenStatus()
{
    // Clears a stale flag when no window exists any more; otherwise showSecondScreen would refuse
    // to open a new one.
    if (_win->getWindowId() == 0)
        isShown = false;
}

void SecondScreenHelper::showSecondScreen(std::function<void(bool)> done)
{
    // `done` may be empty, so each way out goes through this wrapper.
    auto answer = [done](bool ok) {
        if (done)
            done(ok);
    };
    // Needs both the setting switched on and a second display present.
    if (!SettingStorage::getViceSwitch() || !WinScreenHelper::hasSecondScreen) {
        answer(false);
        return;
    }
    _handleWindowsSecondScreenStatus();
    // One window at a time: a second show while the first is starting would leave that one
    // running with no handle to close it.
    if (isShown || _win->isCreating()) {
        answer(false);
        return;
    }
    QPointer<SecondScreenHelper> self(this);
    _win->createWindow([self, answer](bool created) {
        // Set before answering, so the caller can send data from within its callback.
        if (self && created)
            self->isShown = true;
        answer(created);
    });
}

void SecondScreenHelper::closeSecondScreen()
{
    _win->closeWindow();
    // Cleared without waiting for the delayed close, so sendDataToSecondScreen stops at once.
    isShown = false;
}

void SecondScreenHelper::sendDataToSecondScreen(SecondScreenType type)
{
    // Checked before the record is touched: without a window, even the welcome type does not empty
    // it.
    if (!isShown)
        return;
    const SecondScreenData &data = SendDataController::installSendData(type);
    // The whole cart as text costs more than sending it: written only where a log prints it.
    if (MineLogUtil::consoleEnabled())
        MineLogUtil::log(QStringLiteral("发送数据到副屏,  ") + jsonText(data.toJson()) + QStringLiteral("  "));
    _win->sendData(data);
}

void SecondScreenHelper::resetForTest()
{
    SecondWindowLauncher::instance().closeAllNow();
    // Takes the close timer with it, as its child, so a close still pending cannot reach the next
    // window. The new object starts with fresh flags and an empty writer.
    delete _win;
    _win = new WinSecondScreen(this);
    isShown = false;
}

void SecondScreenHelper::readDataFromMainScreen(std::function<void(Json &&message)> callback)
{
    // The method name is not looked at, so the arguments of whatever call arrives go to the
    // callback, moved rather than copied into the check.
    SubWindowChannel::instance().setMethodCallHandler(
        [callback](const QString &, Json &&arguments, int) { callback(Check::checkMapValue(std::move(arguments))); });
}
