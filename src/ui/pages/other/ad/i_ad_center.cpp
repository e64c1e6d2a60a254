/*
 * Fetches one help configuration value, decodes the JSON list held in its text and sorts the
 * entries by number into four slots, which the getters turn into records on demand. The singleton
 * keeps the raw list beside the slots, and a non-empty list is the mark that loading is done.
 * Until then the getters give records without content. Links leave by two routes with different
 * checks: cloud addresses must be web addresses, while the consultation link is judged by Helper.
 * Both end in the replaceable launcher or, when none is set, in Helper.
 */
#include "ui/pages/other/ad/i_ad_center.h"

#include "api_center/api/help_api.h"
#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

#include <QUrl>

#include <optional>

namespace {

// As every record reads its texts: a missing, null or empty value gives def when one is given.
QString adText(const Json &map, const char *key, const std::optional<QString> &def = std::nullopt)
{
    const auto it = map.find(key);
    return Check::checkStringValue(it == map.end() ? Json() : *it, def);
}

int64_t adInt(const Json &map, const char *key)
{
    // An absent key gives 0, which matches no case in the load's switch, so an entry without a
    // type stays in the list but fills no slot.
    const auto it = map.find(key);
    return it == map.end() ? 0 : Check::checkIntValue(*it);
}

IAdCenter::Launcher &adLauncher()
{
    // Built at first use and shared by both openers; an empty function means that Helper opens the
    // link.
    static IAdCenter::Launcher l;
    return l;
}

} // namespace

KeFuInfo KeFuInfo::fromJson(const Json &value)
{
    const Json &m = Check::checkMapValue(value);
    // The values are matched to the fields by position, so this order must follow the declaration
    // order in KeFuInfo.
    return {adText(m, "title"), adInt(m, "type"), adText(m, "content"), adText(m, "after_tel"),
            adText(m, "after_vip_pc_url"), adText(m, "url")};
}

Json KeFuInfo::toJson() const
{
    return Json{{"title", title.toStdString()}, {"type", type}, {"content", content.toStdString()},
                {"after_tel", after_tel.toStdString()}, {"after_vip_pc_url", after_vip_pc_url.toStdString()},
                {"url", url.toStdString()}};
}

InteractGroupInfo InteractGroupInfo::fromJson(const Json &value)
{
    const Json &m = Check::checkMapValue(value);
    InteractGroupInfo i;
    i.main_title = adText(m, "main_title");
    i.type = adInt(m, "type");
    i.main_sub_title = adText(m, "main_sub_title");
    // The default makes an entry without the flag compare equal to "0" in showsInteractGroupEntry,
    // so it stays hidden.
    i.is_show = adText(m, "is_show", QStringLiteral("0"));
    i.user_qrcode = adText(m, "user_qrcode");
    i.sub_title1 = adText(m, "sub_title1");
    i.sub_content1 = adText(m, "sub_content1");
    i.sub_title2 = adText(m, "sub_title2");
    i.sub_content2 = adText(m, "sub_content2");
    i.sub_title3 = adText(m, "sub_title3");
    i.sub_content3 = adText(m, "sub_content3");
    return i;
}

Json InteractGroupInfo::toJson() const
{
    return Json{{"main_title", main_title.toStdString()},     {"type", type},
                {"main_sub_title", main_sub_title.toStdString()}, {"is_show", is_show.toStdString()},
                {"user_qrcode", user_qrcode.toStdString()},    {"sub_title1", sub_title1.toStdString()},
                {"sub_content1", sub_content1.toStdString()},  {"sub_title2", sub_title2.toStdString()},
                {"sub_content2", sub_content2.toStdString()},  {"sub_title3", sub_title3.toStdString()},
                {"sub_content3", sub_content3.toStdString()}};
}

IAdCenter &IAdCenter::instance()
{
    static IAdCenter center;
    return center;
}

IAdCenter::IAdCenter()
{
    // The reset looks the singleton up only when it runs, which must be after this constructor has
    // returned. It also drops a replaced launcher, so Helper opens links again.
    ProcessState::addReset("IAdCenter", [] {
        instance().clear();
        adLauncher() = {};
    });
}

void IAdCenter::clear()
{
    // List and slots are emptied together, so no slot outlives the list it was taken from.
    _customerServices = Json::array();
    _official = _wechat = _helpCenter = _interactGroup = Json::object();
}

void IAdCenter::loadCustomerServiceInfo(const ApiContext &context, std::function<void()> callback,
                                        ApiErrorCallBack errorCallBack)
{
    // With a loaded list the callback runs before this function returns; after a fetch it runs
    // later, from the reply. Callers must cope with both.
    if (!_customerServices.empty()) {
        MineLogUtil::log(QStringLiteral("_customerServices: ") + jsonText(_customerServices));
        if (callback)
            callback();
        return;
    }
    HelpApi::fetchHelpInfo(context, std::move(errorCallBack), [this, callback](BackCode, const QString &, const Json &result) {
        // The configuration value is itself JSON written as text, so it needs a second parse; text
        // that does not parse becomes null and fails the list test below.
        const QString text = adText(Check::checkMapValue(result), "config_value");
        const Json decoded = parseJson(text).value_or(Json());
        // A value that is no list keeps nothing: every entry reads as empty, and the next call asks again.
        clear();
        if (decoded.is_array()) {
            for (const Json &item : decoded) {
                if (!item.is_object())
                    continue;
                _customerServices.push_back(item);
                // A later entry of the same type replaces the earlier one: types 1, 3, 1 leave
                // three entries in the list, the third in _official and the second in _wechat.
                // Other types count only towards the list.
                switch (adInt(item, "type")) {
                case 1: _official = item; break;
                case 3: _wechat = item; break;
                case 4: _helpCenter = item; break;
                case 6: _interactGroup = item; break;
                default: break;
                }
            }
        }
        // This runs even when the value held no usable list, so a caller that needs entries has to
        // ask isLoaded().
        if (callback)
            callback();
    });
}

std::pair<KeFuInfo, QString> IAdCenter::getOfficialKeFuInfo() const
{
    const KeFuInfo info = KeFuInfo::fromJson(_official);
    return {info, info.after_tel};
}

std::pair<KeFuInfo, QString> IAdCenter::getWechatKeFuInfo() const
{
    const KeFuInfo info = KeFuInfo::fromJson(_wechat);
    return {info, info.after_vip_pc_url};
}

KeFuInfo IAdCenter::getHelpCenterInfo() const { return KeFuInfo::fromJson(_helpCenter); }
InteractGroupInfo IAdCenter::getInteractGroupInfo() const { return InteractGroupInfo::fromJson(_interactGroup); }

bool IAdCenter::showsInteractGroupEntry() const
{
    // Any value but "0" shows the entry, "1" and "2" alike.
    return !_interactGroup.empty() && getInteractGroupInfo().is_show != QStringLiteral("0");
}

bool IAdCenter::isBrowserLink(const QString &link)
{
    // Strict mode makes a malformed address invalid instead of repairing it. The host test below
    // also turns away a web scheme with nothing behind it.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

bool IAdCenter::openCloudLink(const QString &link, QString *error)
{
    // The check comes before the launcher is chosen, so a replaced launcher is held to the same
    // rule.
    if (!isBrowserLink(link)) {
        MineLogUtil::log(QStringLiteral("拒绝打开非http(s)链接"), QString(), true);
        if (error)
            *error = QStringLiteral("不是有效的链接");
        return false;
    }
    // The check ignored surrounding blanks, so the opener gets the trimmed text as well.
    if (adLauncher())
        return adLauncher()(link.trimmed(), error);
    return Helper::launchUrlCommon(link.trimmed(), error);
}

bool IAdCenter::openOnlineConsult(QString *error) const
{
    // The consultation may be a chat app's or a phone link: the launcher's own list decides, and
    // an address it cannot read (none configured) opens nothing.
    const QString link = getWechatKeFuInfo().second;
    if (!Helper::isLaunchableLink(link))
        return false;
    // A reason written by the launcher is kept; the general message below fills in only when error
    // is still empty.
    const bool opened = adLauncher() ? adLauncher()(link, error) : Helper::launchUrlCommon(link, error);
    // A machine without a browser (or chat app) opens nothing: the clerk is told, not left waiting.
    if (!opened && error && error->isEmpty())
        *error = QStringLiteral("无法打开在线咨询，请确认电脑已安装浏览器");
    return opened;
}

// Passing an empty function brings Helper back as the opener.
void IAdCenter::setLauncherForTest(Launcher l) { adLauncher() = std::move(l); }
