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
    _creating = true;
    const QString arg = jsonText(Json{{"args1", toStd(argsText)}});
    QPointer<WinSecondScreen> self(this);
    SecondWindowLauncher::instance().createWindow(arg, [self, done](int id) {
        if (!self)
            return;
        self->_creating = false;
        if (id == 0) {
            self->_closeAfterCreate = false;
            IToast::showToast(QStringLiteral("副屏创建失败，请稍后再试"));
            done(false);
            return;
        }
        SecondWindowLauncher &launcher = SecondWindowLauncher::instance();
        self->_window = id;
        self->_sentTo = 0; // a new window has had no message yet
        self->canCreateWindow = false;
        if (self->_closeAfterCreate) {
            // Closed while it was starting: it goes the ordinary way, unseen.
            self->_closeAfterCreate = false;
            self->closeWindow();
            done(false);
            return;
        }
        launcher.setTitle(id, argsText);
        launcher.setFrame(id, QRectF(WinScreenHelper::secondWindowOffset, WinScreenHelper::secondWindowSize).toRect());
        launcher.center(id);
        launcher.show(id);
        done(true);
    });
}

int WinSecondScreen::getWindowId() const
{
    const QList<int> ids = SecondWindowLauncher::instance().subWindowIds();
    return ids.isEmpty() ? 0 : ids.first();
}

namespace {

constexpr const char *kWholeMessage = "broadcast";
constexpr const char *kChangedLines = "broadcastChanges";

const Json *secondScreenLines(const Json &message)
{
    if (!message.is_object())
        return nullptr;
    const auto sale = message.find("sale");
    if (sale == message.end() || !sale->is_object())
        return nullptr;
    const auto items = sale->find("items");
    return items != sale->end() && items->is_array() ? &*items : nullptr;
}

} // namespace

std::optional<Json> SecondScreenMessage::changes(const Json &before, const Json &now)
{
    const Json *lines = secondScreenLines(now);
    const Json *was = secondScreenLines(before);
    if (!lines || !was)
        return now;
    Json out = Json::object();
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (it.key() != "sale") {
            out[it.key()] = it.value();
            continue;
        }
        Json sale = Json::object();
        for (auto f = it->begin(); f != it->end(); ++f) {
            if (f.key() != "items") {
                sale[f.key()] = f.value();
                continue;
            }
            Json items = Json::array();
            items.get_ref<Json::array_t &>().reserve(lines->size());
            for (size_t i = 0; i < lines->size(); ++i) {
                const Json &line = (*lines)[i];
                if (line.is_null())
                    return std::nullopt;
                items.push_back(i < was->size() && line == (*was)[i] ? Json() : line);
            }
            sale["items"] = std::move(items);
        }
        out["sale"] = std::move(sale);
    }
    return out;
}

Json SecondScreenMessage::changes(const QList<SaleItem> &sent, const SecondScreenData &now)
{
    const QList<SaleItem> &lines = now.sale.items;
    Json items = Json::array();
    auto &out = items.get_ref<Json::array_t &>();
    out.reserve(size_t(lines.size()));
    // The same list (nothing of the cart changed since) stands whole.
    const bool shared = lines.constData() == sent.constData();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool stands = i < sent.size() && (shared || SaleItem::same(lines.at(i), sent.at(i)));
        out.push_back(stands ? Json() : lines.at(i).toJson());
    }
    return now.toJson(std::move(items));
}

bool SecondScreenMessage::apply(Json &base, const Json &changes, QList<int> *sent)
{
    if (sent)
        sent->clear();
    Json next = Check::checkMapValue(changes);
    const Json *lines = secondScreenLines(next);
    if (!lines) {
        base = std::move(next);
        return true;
    }
    Json *was = const_cast<Json *>(secondScreenLines(base));
    Json &items = next["sale"]["items"];
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].is_null() && (!was || i >= was->size()))
            return false;
    // The lines that stand are moved over, not copied: the base is replaced next.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].is_null())
            items[i] = std::move((*was)[i]);
        else if (sent)
            sent->append(int(i));
    }
    base = std::move(next);
    return true;
}

void WinSecondScreen::sendData(const SecondScreenData &data)
{
    const int id = getWindowId();
    MineLogUtil::log(QStringLiteral("windowId: %1").arg(id));
    if (id == 0)
        return;
    SecondWindowLauncher &launcher = SecondWindowLauncher::instance();
    const bool sent = _sentTo == id
        ? launcher.invokeMethod(id, QString::fromLatin1(kChangedLines), SecondScreenMessage::changes(_sentLines, data))
        : launcher.invokeMethod(id, QString::fromLatin1(kWholeMessage), data.toJson());
    // A message that did not go leaves no base for the next one's changes.
    _sentTo = sent ? id : 0;
    _sentLines = sent ? data.sale.items : QList<SaleItem>();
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
    if (_win->getWindowId() == 0)
        isShown = false;
}

void SecondScreenHelper::showSecondScreen(std::function<void(bool)> done)
{
    auto answer = [done](bool ok) {
        if (done)
            done(ok);
    };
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
        if (self && created)
            self->isShown = true;
        answer(created);
    });
}

void SecondScreenHelper::closeSecondScreen()
{
    _win->closeWindow();
    isShown = false;
}

void SecondScreenHelper::sendDataToSecondScreen(SecondScreenType type)
{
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
    delete _win;
    _win = new WinSecondScreen(this);
    isShown = false;
}

void SecondScreenHelper::readDataFromMainScreen(std::function<void(const Json &arguments, bool changesOnly)> callback)
{
    SubWindowChannel::instance().setMethodCallHandler([callback](const QString &method, const Json &arguments, int) {
        callback(arguments, method == QLatin1String(kChangedLines));
    });
}
