/*
 * Runs an in-app web page for its view and answers the calls the page makes. open() has to come
 * first, as it sets the entrance and address that the title rules, the speech token and later
 * answers depend on. Each text from the page enters at onReceiveWebMessage: a call in the
 * program's own scheme is parsed and goes to dispatch, which hands chat actions on to _aiChat,
 * while other text is handled as an outside link. Answers go back through _nativeRunH5JavaScript
 * as a script signal. Callbacks that touch the controller later hold a QPointer and stop once it
 * is gone.
 */
#include "ui/pages/func_module/web/common_web_logic.h"


#include "api_center/api/file_api.h"
#include "bridge/work/speech_recognize_work.h"
#include "common/config_center/app_settings.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/mono_clock.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/export/file_task_platform.h"
#include "ui/pages/func_module/web/ai_chat_helper.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/other/app_popup/app_guide_helper.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/other/share/i_share.h"
#include "ui/pages/shared/marketing_edit_send.h"

#include <QDateTime>
#include <QPointer>

namespace {

// A setting that is no array gives an empty list. Empty items are dropped because startsWith("")
// and contains("") are true for every text, so a single one would make each link match the rule
// that uses the list.
QStringList webSettingTexts(const char *key)
{
    QStringList out;
    const Json v = AppSettings::value(key);
    if (v.is_array())
        for (const Json &item : v)
            if (item.is_string() && !item.get<std::string>().empty())
                out << QString::fromStdString(item.get<std::string>());
    return out;
}

// The object and key tests come first because operator[] on a const Json needs a key that exists.
// With them, a key the page leaves out simply reads as an empty text.
QString webText(const Json &map, const char *key)
{
    return map.is_object() && map.contains(key) ? Check::checkStringValue(map[key]) : QString();
}

// Matches anywhere in the text, path and query included. An empty list matches nothing, so a
// setting that is not filled in switches its rule off.
bool containsAny(const QString &text, const QStringList &parts)
{
    for (const QString &part : parts)
        if (text.contains(part))
            return true;
    return false;
}

} // namespace

CommonWebLogic::CommonWebLogic(CommonWebPorts ports) : _ports(std::move(ports)) {}

// Copies the arguments into the controller before anything reads them. Arguments of another type
// leave the fields as they were, so on a new controller the address stays empty and the result is
// false.
bool CommonWebLogic::open(const SendArguments &arguments)
{
    IKeyboard::restoreKeyboard();
    if (const auto *send = arguments.paramsAs<CommonWebSend>()) {
        // toJson masks the login code, which is why the arguments are logged through it and not
        // field by field.
        MineLogUtil::log(QStringLiteral("web send send send: ") + QString::fromStdString(send->toJson().dump()));
        entrance = send->entrance;
        url = send->url;
        // Set directly and not through setTitle, which refuses changes for the two agreement
        // entrances and would leave them without a title.
        _title = send->title;
        defMessage = send->defMessage;
        transition = arguments.transition;
    }
    // Until the view reports a newer address, the opened one counts as current; bridgeAllowed
    // judges the page by this value.
    currentUrl = url;
    emit titleChanged();
    if (url.isEmpty()) {
        IToast::showToast(QStringLiteral("URL为空"));
        return false;
    }
    // Asked for at opening, only for entrances with speech input and only after the empty address
    // has been turned away.
    if (needsSpeechToken() && _ports.loadVoiceTransToken)
        _ports.loadVoiceTransToken();
    return true;
}

// The activity, poster and share entrances and aiChatOld are left out although their names start
// with "ai", so a new entrance with speech has to be added here by hand.
bool CommonWebLogic::needsSpeechToken() const
{
    switch (entrance) {
    case WebEntrance::aiChat:
    case WebEntrance::aiChatHistory:
    case WebEntrance::aiReport:
    case WebEntrance::aiReportSaleAnalyse:
    case WebEntrance::aiReportProductAnalyse:
    case WebEntrance::aiReportInvAnalyse:
    case WebEntrance::aiReportAcctAnalyse:
    case WebEntrance::aiProductDisc: return true;
    default: return false;
    }
}

bool CommonWebLogic::isDemoEntrance() const
{
    return entrance == WebEntrance::aiActivityDemo || entrance == WebEntrance::aiActivityGuideDemo;
}

// The agreements keep the title they were opened with, whatever the document or the page's
// pageTitle call says. An empty or unchanged text sends no signal, so the view is not refreshed
// for nothing.
void CommonWebLogic::setTitle(const QString &text)
{
    if (entrance == WebEntrance::userAgreement || entrance == WebEntrance::privacyAgreement)
        return;
    if (text.isEmpty() || text == _title)
        return;
    _title = text;
    emit titleChanged();
}

// Entrances whose enum name starts with "ai" ignore the document's title and change theirs only
// through the pageTitle call. The test reads the name, so renaming an enum value can change how
// its page is titled.
void CommonWebLogic::onLoadStopped(const QString &documentTitle)
{
    if (enumName(entrance).startsWith(QLatin1String("ai"))) {
        MineLogUtil::log(QStringLiteral("entrance: ") + enumName(entrance));
        return;
    }
    MineLogUtil::log(QStringLiteral("_winController.getTitle: ") + documentTitle);
    // A document title containing "http" is taken for an address and not shown; the title from
    // opening then stays.
    if (!documentTitle.isEmpty() && !documentTitle.contains(QLatin1String("http")))
        setTitle(documentTitle);
}

// A page that has sent webOnceActionMark with action "closeWeb" and mark "1" is closed on back
// even when it has history. Otherwise back walks the history first and closes the page when there
// is none left.
CommonWebLogic::Back CommonWebLogic::backAction(bool canGoBack) const
{
    if (webText(actionMarks, "action") == QLatin1String("closeWeb") && webText(actionMarks, "mark") == QLatin1String("1"))
        return Back::close;
    return canGoBack ? Back::goBack : Back::close;
}

// Both tests are needed: isWhiteDomains refuses plain http but lets other schemes on a listed host
// through, and the prefix test removes those. What remains is https on a listed host, or http and
// https on a loopback host where that is allowed.
bool CommonWebLogic::bridgeAllowed() const
{
    // Only a web page of our hosts talks to the program.
    return CommonWebUrl::isWhiteDomains(currentUrl) && currentUrl.trimmed().startsWith(QLatin1String("http"), Qt::CaseInsensitive);
}

// A text in the program's scheme that cannot be parsed ends here; it is not tried as an outside
// link.
void CommonWebLogic::onReceiveWebMessage(const QString &text)
{
    MineLogUtil::log(QStringLiteral("onReceiveWebMessage --- ") + text);
    if (text.startsWith(QLatin1String("orvaneh5://"))) {
        const auto call = CommonWebUrl::jsonTheReceivedH5Parameters(text);
        if (!call)
            return;
        MineLogUtil::log(QStringLiteral("拦截到的url是： ") + text);
        dispatch(*call);
        return;
    }
    _outsideLink(text);
}

// Lets out only links it recognises: the notes app and its web prefixes, a fixed set of app
// schemes, and store addresses. Any other text is dropped without a message to the user.
void CommonWebLogic::_outsideLink(const QString &text)
{
    const CommonWebPorts &hooks = _ports;
    // An unset openAppLink counts as a failed opening, so the user sees the toast below and the
    // page stays.
    const auto openApp = [&hooks](const QString &link) { return hooks.openAppLink ? hooks.openAppLink(link) : false; };
    bool notes = text.startsWith(QLatin1String("xhsdiscover://"));
    for (const QString &prefix : webSettingTexts("notebook_web_prefixes"))
        notes = notes || text.startsWith(prefix);
    if (notes) {
        // The app's own scheme goes through the openAppLink port and a web prefix through the
        // common launcher. On success the page steps back, so that the user does not return to the
        // one that only led outside.
        const bool opened = text.startsWith(QLatin1String("xhsdiscover://")) ? openApp(text) : Helper::launchUrlCommon(text);
        if (opened)
            emit backRequested();
        else
            IToast::showToast(QStringLiteral("跳转失败，请确认手机是否安装小红书app"));
        return;
    }
    static const QStringList appSchemes = {QStringLiteral("mqq://"), QStringLiteral("mqqwpa://"), QStringLiteral("weixin://"),
                                           QStringLiteral("itms-app://"), QStringLiteral("itms-apps://")};
    bool app = false;
    for (const QString &s : appSchemes)
        app = app || text.startsWith(s);
    // Store links are matched anywhere in the text, as they can also be ordinary web addresses on
    // a host from the settings.
    const bool store = text.contains(QLatin1String("itms-apps")) || containsAny(text, webSettingTexts("web_app_store_hosts"));
    if (!app && !store)
        return;
    // Looks at the address the page was opened with, not at currentUrl, so a customer service chat
    // is still recognised after it has moved on. The page is closed before the link is launched.
    if (containsAny(url, webSettingTexts("web_kefu_chat_hosts")))
        emit closeRequested();
    Helper::launchUrlCommon(text);
}

// Every answer to the page passes here. The script itself is not logged, since for getCorpUserInfo
// it holds the access token; the log lines use h5LoggedMap's form of the map.
void CommonWebLogic::_nativeRunH5JavaScript(H5Function function, const Json &map)
{
    const QString name = h5FunctionName(function);
    MineLogUtil::log(QStringLiteral("传回给H5的Map数据：") + h5LoggedMap(map));
    const QString script = h5CallScript(name, map);
    MineLogUtil::log(QStringLiteral("传回给H5的数据：") + h5LoggedMap(map));
    MineLogUtil::log(QStringLiteral("javaScript：") + name + QStringLiteral("('") + h5LoggedMap(map) + QStringLiteral("');"));
    emit runJavaScript(script);
}

// Picks the handler by the function name alone. Answers are sent by the branches themselves, some
// of them much later from a callback, so returning from here does not mean that the page has been
// answered.
void CommonWebLogic::dispatch(const RecH5Parameter &call)
{
    // By default dump throws on text that is not valid UTF-8. The replace handler writes a
    // substitute character instead, so odd input from a page cannot end the call in an exception.
    MineLogUtil::log(QStringLiteral("解析接收到的参数： ")
                     + QString::fromStdString(call.toJson().dump(-1, ' ', false, Json::error_handler_t::replace)));
    const QString &f = call.func;
    const Json &p = call.parameter;
    if (f == QLatin1String("getCorpUserInfo")) {
        // The answer carries the access token: only the service's own pages get it.
        if (!bridgeAllowed()) {
            MineLogUtil::log(QStringLiteral("页面不在允许的域名下，忽略调用：") + currentUrl, QString(), true);
            return;
        }
        // The answer is put together from three stored records: token and cid from the base
        // record, the name from the full one and uid from the user. A missing number becomes 0 and
        // a missing text "", so the page finds all five keys each time.
        const Json corp = UserStorage::getBaseCorpInfo();
        const Json full = UserStorage::getFullCorpInfo();
        const Json user = UserStorage::getUserInfo();
        const QString name = webText(full, "name");
        Json m = Json::object();
        m["token"] = webText(corp, "access_token").toStdString();
        m["uid"] = user.is_object() && user.contains("uid") ? Check::checkIntValue(user["uid"]) : 0;
        m["cid"] = corp.is_object() && corp.contains("corp_id") ? Check::checkIntValue(corp["corp_id"]) : 0;
        m["name"] = name.toStdString();
        m["demo"] = UserStorage::isDemo();
        _nativeRunH5JavaScript(H5Function::getCorpUserInfo, m);
    } else if (f == QLatin1String("login") || f == QLatin1String("register")) {
        // Both calls lead to the same sign-out. This port is required, unlike the others, so it
        // goes through Ports::require; the null test after it matters because calling an empty
        // std::function throws.
        const CommonWebPorts &hooks = _ports;
        Ports::require("CommonWebLogic", {ORVANE_PORT(hooks, signOut)});
        if (hooks.signOut)
            hooks.signOut();
    } else if (f == QLatin1String("share")) {
        MineLogUtil::log(QStringLiteral("share: ") + webText(p, "type") + QLatin1Char(' ') + webText(p, "title") + QLatin1Char(' ') +
                         webText(p, "desc") + QLatin1Char(' ') + webText(p, "link") + QLatin1Char(' ') + webText(p, "imgUrl"));
    } else if (f == QLatin1String("customerService")) {
        IToast::showLoading();
        QPointer<CommonWebLogic> self(this);
        IAdCenter::instance().loadCustomerServiceInfo(
            this,
            [self] {
                // Stands ahead of the self test, so ending the loading overlay does not depend on
                // the page still being there.
                LoadingManager::dismiss();
                if (self && self->_ports.showCustomerService)
                    self->_ports.showCustomerService();
            },
            [](BackCode, const QString &msg) { IToast::showToast(msg); });
    } else if (f == QLatin1String("regionZone")) {
        _regionZone(call);
    } else if (f == QLatin1String("makeInvoiceComplete")) {
    } else if (f == QLatin1String("pageTitle")) {
        // Goes through setTitle, so its rules hold here too: no change for the agreements and none
        // for an empty text.
        setTitle(webText(p, "title"));
    } else if (f == QLatin1String("closeWeb")) {
        emit closeRequested();
    } else if (f == QLatin1String("webOnceActionMark")) {
        // Replaces the earlier marks as a whole instead of merging them. A parameter that is no
        // object clears them, which gives back its normal behaviour in backAction.
        actionMarks = p.is_object() ? p : Json::object();
    } else if (f == QLatin1String("aiChat")) {
        _aiChat(call);
    } else if (f == QLatin1String("backWeb")) {
        emit backRequested();
    } else if (f == QLatin1String("outsideLaunch")) {
        const QString link = webText(p, "url");
        if (link.isEmpty())
            IToast::showToast(QStringLiteral("url为空"));
        else
            Helper::launchUrlCommon(link);
    } else {
        // A name without a branch still gets a toast, so a page built for newer functions does not
        // appear dead to the user.
        MineLogUtil::log(QStringLiteral("此方法还没有实现哦"));
        IToast::showToast(QStringLiteral("此功能入口暂未开放1"));
    }
}

// Works in up to three steps: the picker returns names, regionCodes turns them into codes, and the
// answer sends both to the page. Without a picker nothing is sent.
void CommonWebLogic::_regionZone(const RecH5Parameter &call)
{
    MineLogUtil::log(QStringLiteral("去选择所在区域"));
    const CommonWebPorts &hooks = _ports;
    if (!hooks.pickRegion)
        return;
    QPointer<CommonWebLogic> self(this);
    hooks.pickRegion(webText(call.parameter, "provinceName"), webText(call.parameter, "cityName"),
                     webText(call.parameter, "districtName"), [self](const QString &province, const QString &city, const QString &district) {
                         // Tested again at each step, because the page can be closed while the
                         // picker is open or the codes are being loaded.
                         if (!self)
                             return;
                         MineLogUtil::log(QStringLiteral("province: ") + province + QStringLiteral(", city: ") + city +
                                          QStringLiteral(", town: ") + district);
                         // Three empty names mean that nothing was picked. One name is enough to
                         // go on, for example a province without city and district.
                         if ((province + city + district).isEmpty()) {
                             MineLogUtil::log(QStringLiteral("地址未选择，就不需要回调H5了"));
                             return;
                         }
                         const auto answer = [self, province, city, district](const QString &pc, const QString &cc, const QString &dc) {
                             if (!self)
                                 return;
                             // The keys ending in "Name" hold the picked names and the short ones
                             // the codes. Without the regionCodes port the codes are sent as empty
                             // texts, so the page still gets the names.
                             self->_nativeRunH5JavaScript(
                                 H5Function::regionZone,
                                 Json{{"provinceName", province.toStdString()}, {"cityName", city.toStdString()},
                                      {"districtName", district.toStdString()}, {"province", pc.toStdString()},
                                      {"city", cc.toStdString()}, {"district", dc.toStdString()}});
                         };
                         if (self->_ports.regionCodes)
                             self->_ports.regionCodes(self, province, city, district, answer);
                         else
                             answer(QString(), QString(), QString());
                     });
}

// Second level of dispatch: "action" chooses the work and "where" refines it. An unknown action
// gets a toast, while an unfitting "where" is passed over in silence, for example aiMakeBill with
// anything but "pur".
void CommonWebLogic::_aiChat(const RecH5Parameter &call)
{
    MineLogUtil::log(QStringLiteral("接收接收接收*******： ") + h5LoggedMap(call.parameter));
    const QString action = webText(call.parameter, "action");
    const QString where = webText(call.parameter, "where");
    if (action == QLatin1String("aiMarketingActivity") || action == QLatin1String("aiMarketingActivityAdd")) {
        _activityHandOff(call, action == QLatin1String("aiMarketingActivityAdd"));
    } else if (action == QLatin1String("aiMarketingActivityFinish")) {
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padAiTutorialViewPlan);
        IGuideHelper().finishBeginnerTasks({GuideType::marketing});
    } else if (action == QLatin1String("aiMakeBill")) {
        if (where == QLatin1String("pur"))
            IRouter::jumpToNextPage(SendArguments(QStringLiteral("/ai_recognition_edit_v2")));
    } else if (action == QLatin1String("aiShare")) {
        const QString id = webText(call.parameter, "shard_task_id");
        // The three activity entrances share a marketing plan and all others a promotion; the page
        // does not say which, so it is derived from how it was opened.
        const bool plan = entrance == WebEntrance::aiActivity || entrance == WebEntrance::aiActivityDemo ||
                          entrance == WebEntrance::aiActivityGuideDemo;
        if (!CommonWebUrl::isNotebook(id))
            IShare::dealScanResult(id, plan ? QStringLiteral("marketingplan") : QStringLiteral("promotion"));
    } else if (action == QLatin1String("aiSwapFile")) {
        if (where == QLatin1String("download"))
            _download(call);
        else if (where == QLatin1String("photo") || where == QLatin1String("camera"))
            _photoUpload(call);
    } else if (action == QLatin1String("aiSendMessage")) {
        // An empty message is only logged and the answer is sent all the same, with "txt" as an
        // empty text, so the page is not left waiting.
        if (defMessage.isEmpty())
            MineLogUtil::log(QStringLiteral("消息为空 消息为空 消息为空"));
        _nativeRunH5JavaScript(H5Function::aiChat, Json{{"action", "aiSendMessage"}, {"txt", defMessage.toStdString()},
                                                        {"where", recSendWhereText(recSendWhereOf(entrance)).toStdString()}});
    } else if (action == QLatin1String("aiGotoPoster")) {
        emit closeRequested(); // the page pops itself off the router
        if (_ports.gotoPoster)
            _ports.gotoPoster();
    } else if (action == QLatin1String("aiSpeechRecognize")) {
        _speech(call);
    } else {
        MineLogUtil::log(QStringLiteral("此方法还没有实现哦"));
        IToast::showToast(QStringLiteral("此功能入口暂未开放"));
    }
}

// Opens the native editor on the activity the page proposed and gives the edited result back. With
// add the editor gets the add operation, otherwise onlyEditNoSave.
void CommonWebLogic::_activityHandOff(const RecH5Parameter &call, bool add)
{
    auto send = std::make_shared<MarketingEditSend>();
    send->operation = add ? Operation::add : Operation::onlyEditNoSave;
    send->type = call.parameter.contains("type") ? Check::checkIntValue(call.parameter["type"]) : 0;
    send->marketing = AIChatHelper::toTransferMarketing(call);
    QPointer<CommonWebLogic> self(this);
    // The callback holds its own copy of the call, since the reference has long ended when the
    // editor closes, and toTransferMap needs the original parameters next to the edited activity.
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_marketing_edit"), ITransition::push, FromWhere::none, QString(),
                                          QString(), send),
                            NestNavID::appMain, [self, call](const PopArguments &result) {
                                const auto *pop = result.paramsAs<MarketingEditPop>();
                                // Leaving the editor without a result sends nothing, so the page
                                // keeps its proposal as it was.
                                if (!self || result.isEmpty || !pop)
                                    return;
                                self->_nativeRunH5JavaScript(H5Function::aiChat, AIChatHelper::toTransferMap(call, pop->marketing));
                            });
}

void CommonWebLogic::_download(const RecH5Parameter &call)
{
    const QString link = webText(call.parameter, "url");
    // Any host: the client sends the account's headers to the cloud's own hosts only.
    if (!link.startsWith(QLatin1String("http"))) {
        IToast::showToast(QStringLiteral("url协议格式错误"));
        return;
    }
    const QString fileName = fileTaskNameOfUrl(link);
    // The name suggested to the user comes from the link. An empty path ends the download before
    // any loading is shown.
    const QString path = FileTaskPlatform::chooseSavePath(fileName, fileTaskExtensionOf(fileName), QString());
    if (path.isEmpty())
        return;
    IToast::showLoading({.enable = false, .message = QStringLiteral("正在下载，请稍候..."), .seconds = 2});
    FileApi::downloadFile(
        this, link, path,
        [](qint64 received, qint64 total) {
            MineLogUtil::log(QStringLiteral("下载进度：") + QString::number(received) + QLatin1Char('/') + QString::number(total));
            // Ends the overlay early when the last byte is in: 500/1000 is only logged, 1000/1000
            // dismisses it.
            if (received == total)
                LoadingManager::dismiss();
        },
        [](BackCode, const QString &msg) {
            // The page is told nothing; the overlay ends at its own 2 s.
            MineLogUtil::log(QStringLiteral("下载失败：") + msg);
        });
}

// Chains permission, choice and upload, each started from the callback of the one before. The
// lambdas are therefore captured by value, as they outlive this method.
void CommonWebLogic::_photoUpload(const RecH5Parameter &call)
{
    const bool camera = webText(call.parameter, "where") == QLatin1String("camera");
    const CommonWebPorts &hooks = _ports;
    QPointer<CommonWebLogic> self(this);
    auto upload = [self](const QString &file) {
        if (!self)
            return;
        // An empty file name is how the chooser says that nothing was chosen, so it must not reach
        // the upload.
        if (file.isEmpty()) {
            MineLogUtil::log(QStringLiteral("选择图片无效/或放弃选择"));
            return;
        }
        MineLogUtil::log(QStringLiteral("开始调用接口！！"));
        FileApi::uploadPicture(
            self.data(), file, WherePhoto::AI, {},
            [](qint64 sent, qint64 total) { MineLogUtil::log(QStringLiteral("上传进度：") + QString::number(sent) + QLatin1Char('/') + QString::number(total)); },
            [](BackCode, const QString &, const Json &result) {
                MineLogUtil::log(QStringLiteral("*********** result ") + webText(result, "value"));
            });
    };
    auto pick = [self, camera, upload](bool granted) {
        if (!self || !granted)
            return;
        // Without a chooser the upload step is still called, with an empty name, and ends as if
        // the user had chosen nothing. A refused permission stops earlier, without a log line.
        if (self->_ports.pickPhoto)
            self->_ports.pickPhoto(camera, upload);
        else
            upload(QString());
    };
    if (hooks.requestPermission)
        hooks.requestPermission(pick);
    else
        pick(true);
}

// The auth number tells the page where speech stands: 0 permission refused, 1 listening or text so
// far, 10 SDK setup failed, 11 start failed, 88 stopped with the final text.
void CommonWebLogic::_speechAnswer(const QString &where, int auth, const QString &text)
{
    _nativeRunH5JavaScript(H5Function::aiChat, Json{{"action", "aiSpeechRecognize"}, {"where", where.toStdString()},
                                                    {"auth", auth}, {"txt", text.toStdString()}});
}

// Handles "start" and "stop"; any other value is ignored. A start goes through permission, SDK
// setup if still needed, and then listening, and each failure has its own answer.
void CommonWebLogic::_speech(const RecH5Parameter &call)
{
    const QString where = webText(call.parameter, "where");
    SpeechRecognizeWork *work = _ports.speechWork ? _ports.speechWork() : nullptr;
    if (!work)
        return;
    QPointer<CommonWebLogic> self(this);
    if (where == QLatin1String("stop")) {
        work->stop();
        // The collected text has to be sent before the list is cleared, or the page would get an
        // empty final text. hasInitSpeech is left as it is, so the next start skips the SDK setup.
        _speechAnswer(where, 88, speechTexts.join(QString()));
        speechTexts.clear();
        lastSentenceIndex = 0;
        return;
    }
    if (where != QLatin1String("start"))
        return;
    const qint64 asked = MonoClock::nowMs();
    auto go = [self, work, where, asked](bool granted) {
        if (!self)
            return;
        // Measured from the moment of asking: an answer after 499 ms goes on, one at 500 ms is
        // dropped without telling the page, even if permission was granted.
        if (MonoClock::nowMs() - asked >= kPermissionLimitMs)
            return; // a slow permission dialog: the page asks again
        if (!granted) {
            self->_speechAnswer(where, 0);
            return;
        }
        // The listeners are set before the start is requested, so that no early sentence arrives
        // without a receiver.
        work->transListen(
            [self, where] {
                if (self)
                    self->_speechAnswer(where, 1);
            },
            [self, where](int64_t index, const QString &text) {
                if (!self)
                    return;
                // A sentence arrives several times while it grows, under the same index, so its
                // text replaces the last entry. For example (0, "a"), (0, "ab"), (1, "c") gives
                // "a", "ab", "abc" as sent texts. The empty test is needed because the first index
                // can equal the initial 0 with no entry to replace yet.
                if (index == self->lastSentenceIndex && !self->speechTexts.isEmpty()) {
                    self->speechTexts.last() = text;
                } else {
                    self->speechTexts.append(text);
                    self->lastSentenceIndex = index;
                }
                self->_speechAnswer(where, 1, self->speechTexts.join(QString()));
            });
        // Shared by both ways in: directly when the SDK is already set up, or from the setup's
        // callback.
        const auto startListening = [self, work, where] {
            work->start([self, where](bool ok) {
                MineLogUtil::log(QStringLiteral("语音识别开始 isOk: ") + (ok ? QStringLiteral("true") : QStringLiteral("false")));
                if (self)
                    self->_speechAnswer(where, ok ? 1 : 11);
            }, [self, where](const ChannelError &) {
                if (self)
                    self->_speechAnswer(where, 11);
            });
        };
        if (self->hasInitSpeech) {
            startListening();
            return;
        }
        work->initSdk([self, where, startListening](bool ok) {
            if (!self)
                return;
            // Holds the outcome, so after a failed setup the flag stays false and the next start
            // tries again.
            self->hasInitSpeech = ok;
            MineLogUtil::log(QStringLiteral("语音识别初始化SDK _hasInitSpeech: ") + (ok ? QStringLiteral("true") : QStringLiteral("false")));
            if (!ok) {
                self->_speechAnswer(where, 10);
                return;
            }
            startListening();
        }, [self, where](const ChannelError &) {
            if (self)
                self->_speechAnswer(where, 10);
        });
    };
    // Without a permission port the permission counts as given and the start goes on at once, well
    // within the time limit.
    if (_ports.requestPermission)
        _ports.requestPermission(go);
    else
        go(true);
}
