/*
 * Checks the parsing of page messages, the scripts sent back as answers, and the page logic that
 * joins the two. No web view takes part: a case passes a call text to `onReceiveWebMessage`, and
 * what the page would run is caught from the `runJavaScript` signal into `scripts`, which
 * `lastAnswer` turns back into Json. The shared fixture builds the logic with ports that a case
 * can steer through members, then opens the chat entrance, so the cases using it start on an
 * allowed page. Cases that need other ports build a second logic on the stack and copy
 * `currentUrl` into it. Answers that depend on a timer, a channel or the network are waited for
 * before they are read.
 */
#include "../func_module_fixture.h"
#include <QDesktopServices>
#include <QImage>
#include "../../../../bridge/work/native_stub.h"
#include "api_center/net/open_calls.h"
#include "bridge/channel/standard_codec.h"
#include "bridge/work/speech_recognize_work.h"
#include "common/helper_center/process_state.h"
#include "ui/pages/func_module/func_module_pages.h"
#include "ui/pages/func_module/web/ai_chat_helper.h"
#include "ui/pages/func_module/web/common_web_logic.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/shared/marketing_edit_send.h"

namespace {

using functest::FuncModuleFixture;

// Takes the place of the desktop's link launcher. `QDesktopServices::setUrlHandler` calls the slot
// by its name "open" through the meta-object, so the class needs `Q_OBJECT`, the slot must keep
// its name and its one QUrl argument, and the moc output has to be included at the end of this
// source.
class WebFirstUrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

TEST(RecH5ParameterTest, ParsesTheSchemeTable)
{
    // Two query forms are pinned. With a "json-" prefix on the function, the prefix is dropped and
    // the whole query is percent-decoded and read as JSON. Without it the query is split into
    // pairs: values are decoded but keys are not, so "%41=1" keeps the key "%41". A pair without a
    // value gives "", and so does one with a second "=", as "a=1=2" gives a: "". A second "?"
    // empties the whole parameter.
    const struct {
        const char *text;
        bool ok;
        const char *func;
        Json parameter;
    } rows[] = {
        {"orvaneh5://getCorpUserInfo/1", true, "getCorpUserInfo", Json::object()},
        {"orvaneh5://json-aiChat/7?%7B%22action%22%3A%22aiSendMessage%22%2C%22n%22%3A2%7D", true, "aiChat",
         Json{{"action", "aiSendMessage"}, {"n", 2}}},
        {"orvaneh5://aiChat/7?%7B%22action%22%3A1%7D", true, "aiChat", Json{{"%7B%22action%22%3A1%7D", ""}}},
        {"orvaneh5://f/1?a=1&b", true, "f", Json{{"a", "1"}, {"b", ""}}},
        {"orvaneh5://f/1?a=1=2", true, "f", Json{{"a", ""}}},
        {"orvaneh5://f/1?name=%E5%BA%97%27%5C&%41=1", true, "f", Json{{"name", "店'\\"}, {"%41", "1"}}},
        {"orvaneh5://f/1?a=1?b=2", true, "f", Json::object()},
        {"orvaneh5://f/1?", true, "f", Json::object()},
        {"orvaneh5://a/b/c", false, "", Json()},
        {"orvaneh5://abc", false, "", Json()},
        {"https://retail.example/a/b", false, "", Json()},
    };
    for (const auto &r : rows) {
        QString error;
        const auto call = CommonWebUrl::jsonTheReceivedH5Parameters(QString::fromUtf8(r.text), &error);
        ASSERT_EQ(call.has_value(), r.ok) << r.text;
        // A refused text is told apart by its error's first words: the right scheme with the wrong
        // shape, such as "a/b/c" or "abc" where a name and one further part are expected, or a
        // different scheme altogether. The parameter column is not compared for these rows.
        if (!r.ok) {
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(r.text).startsWith(QLatin1String("orvaneh5://"))
                                             ? QStringLiteral("非标准的url: ")
                                             : QStringLiteral("无效的协议: ")))
                << r.text;
            continue;
        }
        EXPECT_EQ(call->func, QString::fromUtf8(r.func)) << r.text;
        EXPECT_EQ(call->parameter, r.parameter) << r.text;
    }
}

TEST(RecH5ParameterTest, AnswersAreSafeSingleQuotedScripts)
{
    // The answer is compact JSON inside a single-quoted script string, so the double quotes of the
    // JSON need no escaping.
    EXPECT_EQ(h5CallScript(QStringLiteral("aiChat"), Json{{"a", 1}, {"b", "x"}}), QStringLiteral("aiChat('{\"a\":1,\"b\":\"x\"}');"));
    const Json tricky{{"name", "店'); alert(1); ('\\\n\xE2\x80\xA8\xE2\x80\xA9"}};
    EXPECT_EQ(h5CallScript(QStringLiteral("f"), tricky),
              QStringLiteral("f('{\"name\":\"店\\'); alert(1); (\\'\\\\\\\\\\\\n\\u2028\\u2029\"}');"));
    // The log text leaves the token out and keeps the other entries.
    EXPECT_EQ(h5LoggedMap(Json{{"token", "secret"}, {"uid", 1}}), QStringLiteral("{\"uid\":1}"));
}

TEST(AIChatHelperTest, FirstMessagesAndActivityAnswers)
{
    // The second field is put into the report texts as their period. The activity text is fixed
    // and takes no period, and the plain chat has no first message even when a text is given.
    EXPECT_EQ(AIChatHelper::installDefMessage({WebEntrance::aiReportSaleAnalyse, QStringLiteral("2026-12-01至2026-12-15")}),
              QStringLiteral("请帮我分析2026-12-01至2026-12-15整体的销售数据及趋势情况，并给出经营建议。"));
    EXPECT_EQ(AIChatHelper::installDefMessage({WebEntrance::aiReportAcctAnalyse, QStringLiteral("本月")}),
              QStringLiteral("请根据本月收支概览和账户变动情况，提供经营建议。"));
    EXPECT_EQ(AIChatHelper::installDefMessage({WebEntrance::aiActivityDemo, QString()}),
              QStringLiteral("请基于我的销售、库存和会员数据，策划一场短期促销活动。"));
    EXPECT_EQ(AIChatHelper::installDefMessage({WebEntrance::aiChat, QStringLiteral("x")}), QString());

    // Type 2 with no "full_disc_rule", to show what the conversion puts in for the missing rule.
    RecH5Parameter full;
    full.parameter = Json{{"type", 2}, {"index", 3}, {"name", "满100减20"}, {"customer_scope_type", 1},
                          {"start_date", "2026-12-16"}, {"end_date", "2026-12-31"},
                          {"product_ids", Json::array({Json{{"product_id", 11}, {"product_sku_id", 12}}})}};
    const Marketing m = AIChatHelper::toTransferMarketing(full);
    ASSERT_EQ(m.activity_full_disc_rules.size(), 1); // a full reduction without a rule reads an empty one
    EXPECT_EQ(m.activity_products.size(), 1);
    const Json answer = AIChatHelper::toTransferMap(full, m);
    std::vector<std::string> keys;
    for (auto it = answer.begin(); it != answer.end(); ++it)
        keys.push_back(it.key());
    // The expected order is not alphabetical, so this also pins that the answer keeps its keys in
    // the order they were added. Sorting the object would break it.
    EXPECT_EQ(keys, (std::vector<std::string>{"action", "index", "type", "name", "customer_scope_type", "start_date", "end_date",
                                              "disc", "full_disc_rule", "product_ids"}));
    EXPECT_EQ(answer["action"], "aiMarketingActivity");
    EXPECT_EQ(answer["product_ids"], Json::array({Json{{"product_id", 11}, {"product_sku_id", 12}}}));

    RecH5Parameter discount;
    // Type 1 carries a discount instead of a rule, and "product_ids" is a string where a list is
    // expected. That must give no products instead of failing, and the answer must not gain a
    // "full_disc_rule" key.
    discount.parameter = Json{{"type", 1}, {"disc", 80.0}, {"product_ids", "none"}};
    const Marketing d = AIChatHelper::toTransferMarketing(discount);
    EXPECT_TRUE(d.activity_full_disc_rules.isEmpty());
    EXPECT_TRUE(d.activity_products.isEmpty());
    EXPECT_FALSE(AIChatHelper::toTransferMap(discount, d).contains("full_disc_rule"));
}

// A stand-in of the activity editor: pops at once with the activity it was given, renamed.
class WebMarketingStandIn : public QWidget {
public:
    explicit WebMarketingStandIn(const SendArguments &a)
    {
        // The payload pointer is null when the arguments carry another type, so the operation
        // falls back to none and the popped activity starts empty.
        const auto *send = a.paramsAs<MarketingEditSend>();
        operation = send ? send->operation : Operation::none;
        auto pop = std::make_shared<MarketingEditPop>();
        if (send)
            pop->marketing = send->marketing.value_or(Marketing{});
        pop->marketing.activity_base.name = QStringLiteral("改过的活动");
        // The pop waits for the next turn of the event loop, because the page is still being
        // constructed here. The lambda holds its own share of the result, and with `this` as
        // context the timer lapses if the widget goes first.
        QTimer::singleShot(0, this, [pop] { IRouter::pop(PopArguments::make(pop)); });
    }
    // Static because the router builds the widget and the case has no pointer to it; the value can
    // still be read after the page has popped.
    static inline Operation operation = Operation::none;
};

class CommonWebLogicTest : public FuncModuleFixture {
protected:
    CommonWebLogic *logic = nullptr;
    // Every script the logic asked the page to run, oldest first. Cases clear it before a call so
    // that a non-empty list means a new answer.
    QStringList scripts;
    int closes = 0;
    // The speech work a case gives the page (none: the page's speech calls answer nothing).
    SpeechRecognizeWork *speechWork = nullptr;
    // The desktop's photo picker, as a case plays it (none: nothing is chosen).
    std::function<void(bool camera, std::function<void(const QString &)> done)> pickPhoto;

    void SetUp() override
    {
        FuncModuleFixture::SetUp();
        // The test cloud is reached over loopback, which must be let through for its pages to
        // count as the service's own. The switch is static and would outlive the case, so
        // `TearDown` turns it off again.
        CommonWebUrl::setLoopbackAllowed(true);
        // Only the speech work is the test's; the other areas' pop-ups and the desktop's pickers
        // stay out of these cases.
        CommonWebPorts ports;
        // The lambda reads the member at the time of the call, so a case may set `speechWork`
        // after the logic has been built. The photo picker below works the same way.
        ports.speechWork = [this] { return speechWork; };
        // `done` is called even when no picker is set: an empty path is how "nothing chosen" is
        // reported.
        ports.pickPhoto = [this](bool camera, std::function<void(const QString &)> done) {
            if (pickPhoto)
                pickPhoto(camera, std::move(done));
            else
                done(QString());
        };
        // The logic is registered before the entrance opens, and the signals are connected in
        // between, so a script sent while opening would be caught too.
        logic = DI::put<CommonWebLogic>(new CommonWebLogic(ports));
        QObject::connect(logic, &CommonWebLogic::runJavaScript, logic, [this](const QString &s) { scripts << s; });
        QObject::connect(logic, &CommonWebLogic::closeRequested, logic, [this] { ++closes; });
        openEntrance(WebEntrance::aiChat, url("/aiservice/#/chat"));
    }
    void TearDown() override
    {
        CommonWebUrl::setLoopbackAllowed(false);
        FuncModuleFixture::TearDown();
    }
    // Opens the page as the router would, with the address in the payload. Calling it again on the
    // same logic switches entrance, which the title case relies on.
    void openEntrance(WebEntrance entrance, const QString &address, const QString &defMessage = QString())
    {
        auto send = std::make_shared<CommonWebSend>();
        send->entrance = entrance;
        send->url = address;
        send->title = QStringLiteral("AI生意助理");
        send->defMessage = defMessage;
        logic->open(SendArguments(QStringLiteral("/common_web"), ITransition::push, FromWhere::none, QString(), QString(), send));
    }
    Json lastAnswer(const QString &fn) const
    {
        if (scripts.isEmpty() || !scripts.last().startsWith(fn + QStringLiteral("('")))
            return Json();
        QString body = scripts.last().mid(fn.size() + 2);
        body.chop(3);
        body.replace(QStringLiteral("\\'"), QStringLiteral("'")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        return Json::parse(body.toStdString(), nullptr, false);
    }
};

// The access token goes only to the service's own pages; a page elsewhere (a help page on
// another host) still names itself, marks its back and closes.
TEST_F(CommonWebLogicTest, CorpUserInfoAnswersOnlyOnAllowedPages)
{
    // The name holds a quote and a backslash, so the answer has to survive both the JSON and the
    // script escaping and still compare equal.
    UserStorage::saveFullCorpInfo(Json{{"name", "小林's \\店"}});
    logic->onReceiveWebMessage(QStringLiteral("orvaneh5://getCorpUserInfo/1"));
    const Json answer = lastAnswer(QStringLiteral("getCorpUserInfo"));
    ASSERT_TRUE(answer.is_object()) << scripts.join('\n').toStdString();
    EXPECT_EQ(answer, (Json{{"token", "demo-corp-token"}, {"uid", 10001}, {"cid", 2001}, {"name", "小林's \\店"}, {"demo", false}}));
    // Without the merchant record's name the answer names none, whatever the login record holds.
    UserStorage::saveFullCorpInfo(Json::object());
    // The login record is read, changed and written back so that its other entries stay. Only its
    // name differs, which shows that the answer doesn't fall back to it.
    Json login = UserStorage::getBaseCorpInfo();
    login["corp_name"] = "登录名";
    UserStorage::saveBaseCorpInfo(login);
    logic->onReceiveWebMessage(QStringLiteral("orvaneh5://getCorpUserInfo/1"));
    const Json unnamed = lastAnswer(QStringLiteral("getCorpUserInfo"));
    ASSERT_TRUE(unnamed.is_object());
    EXPECT_EQ(unnamed.at("name"), "");

    // Counts from here on, apart from the fixture's counter of the same name.
    int closes = 0;
    QObject::connect(logic, &CommonWebLogic::closeRequested, logic, [&closes] { ++closes; });
    // The second address begins with the service's host name but belongs to another domain, so
    // comparing host prefixes would wrongly accept it.
    for (const QString &foreign : {QStringLiteral("https://evil.test/page"), QStringLiteral("https://retail.example.evil.test/")}) {
        SCOPED_TRACE(foreign.toStdString());
        // The address is set directly, without opening or loading anything: the token decision
        // follows `currentUrl` at the time of the call.
        logic->currentUrl = foreign;
        // Marks and scripts are emptied on every pass, so the second address can't pass on what
        // the first one left.
        logic->actionMarks = Json::object();
        scripts.clear();
        logic->onReceiveWebMessage(QStringLiteral("orvaneh5://getCorpUserInfo/1"));
        EXPECT_TRUE(scripts.isEmpty());
        logic->onReceiveWebMessage(QStringLiteral("orvaneh5://webOnceActionMark/3?action=closeWeb&mark=1"));
        // The mark is the string "1", not a number, because values from a plain query stay texts.
        EXPECT_EQ(logic->actionMarks, (Json{{"action", "closeWeb"}, {"mark", "1"}}));
        logic->onReceiveWebMessage(QStringLiteral("orvaneh5://pageTitle/4?title=%E5%B8%AE%E5%8A%A9"));
        EXPECT_EQ(logic->title(), QStringLiteral("帮助"));
        logic->onReceiveWebMessage(QStringLiteral("orvaneh5://closeWeb/5"));
    }
    // One close for each of the two foreign addresses: losing the token does not take the page's
    // other calls away.
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(UserStorage::isLogin());
}

TEST_F(CommonWebLogicTest, LoginAndRegisterSignOutThroughTheStartUpsSignOut)
{
    int signOuts = 0;
    // The login's sign-out, which the start-up hands the page's ports, is counted instead.
    CommonWebPorts ports;
    ports.signOut = [&signOuts] { ++signOuts; };
    // A second logic, since the ports are given at construction and the fixture's was built
    // without a sign-out.
    CommonWebLogic page(ports);
    page.currentUrl = logic->currentUrl;
    for (const QString &call : {QStringLiteral("orvaneh5://login/1"), QStringLiteral("orvaneh5://register/2")})
        page.onReceiveWebMessage(call);
    EXPECT_EQ(signOuts, 2);

    // Made without it, the page's call is a program fault that names the port.
    QStringList faults;
    // The fixture's logic has no `signOut` port, so its login call must end in the fault handler.
    // The fault is collected here instead of failing the case.
    ProcessState::setFaultHandler([&](const QString &what) { faults << what; });
    logic->onReceiveWebMessage(QStringLiteral("orvaneh5://login/3"));
    // Put back before the asserts, because a failed ASSERT returns at once and would leave a
    // handler that refers to the dead `faults` list.
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.first().contains(QStringLiteral("signOut"))) << faults.first().toStdString();
    EXPECT_EQ(signOuts, 2);
}

TEST_F(CommonWebLogicTest, TitlesBackAndNavigation)
{
    // With no special entrance the title follows the page, replacing the one given when it was
    // opened.
    openEntrance(WebEntrance::none, url("/page.html"));
    logic->onLoadStopped(QStringLiteral("店铺帮助"));
    EXPECT_EQ(logic->title(), QStringLiteral("店铺帮助"));
    // When a page has no title of its own, the address can be reported in its place. Such a text
    // is ignored and the former title stays.
    logic->onLoadStopped(QStringLiteral("http://127.0.0.1/page.html"));
    EXPECT_EQ(logic->title(), QStringLiteral("店铺帮助"));
    logic->onReceiveWebMessage(QStringLiteral("orvaneh5://pageTitle/1?title=%E6%96%B0%E6%A0%87%E9%A2%98"));
    EXPECT_EQ(logic->title(), QStringLiteral("新标题"));
    // Here the title given at opening is fixed, against both the loaded page's title and a direct
    // `setTitle`. The chat entrance below likewise ignores the loaded page's title.
    openEntrance(WebEntrance::privacyAgreement, url("/privacy.html"));
    logic->onLoadStopped(QStringLiteral("别的标题"));
    logic->setTitle(QStringLiteral("别的标题"));
    EXPECT_EQ(logic->title(), QStringLiteral("AI生意助理"));
    openEntrance(WebEntrance::aiChat, url("/aiservice/#/chat"));
    logic->onLoadStopped(QStringLiteral("页面标题"));
    EXPECT_EQ(logic->title(), QStringLiteral("AI生意助理"));

    // The argument says whether the web view has history to go back to. A "closeWeb" mark outranks
    // it: the same `true` gives goBack before the mark and close after it.
    EXPECT_EQ(logic->backAction(true), CommonWebLogic::Back::goBack);
    EXPECT_EQ(logic->backAction(false), CommonWebLogic::Back::close);
    logic->onReceiveWebMessage(QStringLiteral("orvaneh5://webOnceActionMark/1?action=closeWeb&mark=1"));
    EXPECT_EQ(logic->backAction(true), CommonWebLogic::Back::close);

}

// The page loads whatever address it is given, in the page and never in the system browser;
// a page off the service's hosts loads, but is not handed the access token. Only a
// CommonWebSend payload carries an address.
TEST_F(CommonWebLogicTest, AnyAddressLoadsInThePageOnlyTheServicesPagesGetTheToken)
{
    WebFirstUrlCatcher catcher;
    // These handlers hold for the whole process. Any attempt to open an address in the system
    // would land in the catcher, and they are removed again after the loop.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    const struct {
        QString address;
        bool token;
    } rows[] = {
        {url("/help.html"), true}, // the sandbox, on loopback
        {QStringLiteral("https://retail.example/help/doc/1"), true},
        {QStringLiteral("https://www.xiaohongshu.com/explore"), false},
        {QStringLiteral("https://retail.example.evil.test/"), false},
        {QStringLiteral("http://retail.example/help"), false},
        {QStringLiteral("file:///etc/hostname"), false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.address.toStdString());
        // Clears a message left by an earlier row, so that the empty text checked below belongs to
        // this opening.
        LoadingManager::dismiss();
        catcher.opened.clear();
        auto send = std::make_shared<CommonWebSend>();
        send->url = r.address;
        EXPECT_TRUE(logic->open(SendArguments(QStringLiteral("/common_web"), ITransition::present, FromWhere::none, QString(),
                                              QString(), send)));
        EXPECT_EQ(logic->url, r.address);
        EXPECT_EQ(logic->transition, ITransition::present);
        EXPECT_EQ(loadingText(), QString());
        EXPECT_TRUE(catcher.opened.isEmpty());
        scripts.clear();
        logic->onReceiveWebMessage(QStringLiteral("orvaneh5://getCorpUserInfo/1"));
        // An answer script is the sign that the token was handed over; a page off the list gets no
        // script at all, not one with an empty token.
        EXPECT_EQ(!scripts.isEmpty(), r.token);
    }
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    // Another payload, or an address in the arguments' remark, leaves the page as it was.
    logic->url.clear();
    // The base type holds an address as well, yet it isn't the payload the page accepts, so
    // opening is refused with the "empty address" message.
    auto base = std::make_shared<CommonWebSendBase>(QStringLiteral("标题"), url("/help.html"), QString());
    EXPECT_FALSE(logic->open(SendArguments(QStringLiteral("/common_web"), ITransition::push, FromWhere::none, QString(), QString(), base)));
    EXPECT_EQ(loadingText(), QStringLiteral("URL为空"));
    LoadingManager::dismiss();
    // The address sits in the remark here and there is no payload. `url` was emptied above, so its
    // staying empty proves that neither refused opening touched it.
    EXPECT_FALSE(logic->open(SendArguments(QStringLiteral("/common_web"), ITransition::push, FromWhere::none, url("/help.html"), QString())));
    EXPECT_TRUE(logic->url.isEmpty());
}

// Texts that are not calls: the notes app, chat and store links leave for the system; anything
// else is ignored. A store address is known by its host or by "itms-apps" anywhere in it.
TEST_F(CommonWebLogicTest, OutsideLinksLeaveThroughTheSystem)
{
    WebFirstUrlCatcher catcher;
    // Also covers "tel" and "https", which some rows expect to be ignored: a wrong launch is then
    // counted and doesn't reach the real desktop. The notes scheme is absent because it goes
    // through `openAppLink`.
    const QStringList schemes = {QStringLiteral("https"), QStringLiteral("weixin"), QStringLiteral("mqq"), QStringLiteral("itms-apps"),
                                 QStringLiteral("tel")};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    QStringList apps;
    bool appOpens = true;
    // The system's application opener, which the start-up hands the page, is recorded instead.
    CommonWebPorts ports;
    // The return value plays the system's answer. Captured by reference, it can be turned to
    // failure further down without building a new page.
    ports.openAppLink = [&apps, &appOpens](const QString &link) {
        apps << link;
        return appOpens;
    };
    CommonWebLogic page(ports);
    page.currentUrl = logic->currentUrl;
    int backs = 0, closes = 0;
    QObject::connect(&page, &CommonWebLogic::backRequested, [&backs] { ++backs; });
    QObject::connect(&page, &CommonWebLogic::closeRequested, [&closes] { ++closes; });
    // Notes links open the notes app; chat and app-store links go to the system's link launcher.
    const struct {
        const char *text;
        bool app, system;
    } rows[] = {
        {"xhsdiscover://item/1", true, false},
        {"weixin://dl/business", false, true},
        {"mqq://im/chat?uin=1", false, true},
        {"itms-apps://apps.apple.com/app/id1", false, true},
        {"https://jump.example/?to=itms-apps%3A%2F%2Fid1", false, true},
        {"https://jump.example/open?to=apps.apple.com/app/id1", false, true},
        {"https://other.example/page", false, false},
        {"tel:10086", false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        apps.clear();
        catcher.opened.clear();
        page.onReceiveWebMessage(QString::fromUtf8(r.text));
        EXPECT_EQ(apps, r.app ? QStringList{QString::fromUtf8(r.text)} : QStringList());
        EXPECT_EQ(catcher.opened.size(), r.system ? 1 : 0);
    }
    // One row opens the notes app, hence one step back; the chat and store links leave the page
    // where it is.
    EXPECT_EQ(backs, 1); // the notes app opened: the page goes back
    EXPECT_EQ(closes, 0);
    // A customer-service chat page closes before the chat app opens.
    page.url = QStringLiteral("https://work.weixin.qq.com/kfid/kf1");
    catcher.opened.clear();
    page.onReceiveWebMessage(QStringLiteral("weixin://dl/business"));
    // Here it is `url`, the address the page was opened with, that marks the customer-service
    // page. The same chat link closed nothing in the table above.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(catcher.opened, QStringList{QStringLiteral("weixin://dl/business")});
    appOpens = false;
    LoadingManager::dismiss();
    page.onReceiveWebMessage(QStringLiteral("xhsdiscover://item/2"));
    EXPECT_EQ(loadingText(), QStringLiteral("跳转失败，请确认手机是否安装小红书app"));
    // Still one: a failed opening shows the message and keeps the page, so the user isn't sent
    // back with nothing opened.
    EXPECT_EQ(backs, 1);
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(CommonWebLogicTest, FirstMessageAndActivityHandOff)
{
    openEntrance(WebEntrance::aiActivityDemo, url("/aiservice/#/chat?type=activity"),
                 AIChatHelper::installDefMessage({WebEntrance::aiActivityDemo, QString()}));
    // The page asks for its first message, and the text given at opening is returned, with "demo"
    // naming the entrance.
    logic->onReceiveWebMessage(QStringLiteral("orvaneh5://aiChat/1?action=aiSendMessage"));
    EXPECT_EQ(lastAnswer(QStringLiteral("aiChat")),
              (Json{{"action", "aiSendMessage"}, {"txt", "请基于我的销售、库存和会员数据，策划一场短期促销活动。"}, {"where", "demo"}}));

    IBuildPage::registerPage(QStringLiteral("/hd_marketing_edit"), [](const SendArguments &a) { return new WebMarketingStandIn(a); });
    // Decoded, the proposal asks to add an activity of type 2 at index 4, with a rule of 20 off
    // from 100.
    const QString proposal = QStringLiteral(
        "orvaneh5://json-aiChat/2?%7B%22action%22%3A%22aiMarketingActivityAdd%22%2C%22type%22%3A2%2C%22index%22%3A4%2C"
        "%22name%22%3A%22%E6%BB%A1%E5%87%8F%22%2C%22full_disc_rule%22%3A%7B%22full_amt%22%3A100%2C%22reduce_amt%22%3A20%7D%7D");
    scripts.clear();
    logic->onReceiveWebMessage(proposal);
    ASSERT_TRUE(testkit::waitUntil([this] { return !scripts.isEmpty(); }, 3000));
    EXPECT_EQ(WebMarketingStandIn::operation, Operation::add);
    const Json answer = lastAnswer(QStringLiteral("aiChat"));
    EXPECT_EQ(answer["action"], "aiMarketingActivity");
    EXPECT_EQ(answer["index"], 4);
    // The answer joins two sources: the index comes from the page's proposal, the name from what
    // the editor popped.
    EXPECT_EQ(answer["name"], "改过的活动");
    EXPECT_EQ(answer["full_disc_rule"], (Json{{"full_amt", 100.0}, {"reduce_amt", 20.0}}));
    IBuildPage::registerPage(QStringLiteral("/hd_marketing_edit"), {});
}

TEST_F(CommonWebLogicTest, SpeechIsRelayedToThePage)
{
    NativeStub native(SpeechRecognizeWork::channelName);
    BridgeSources sources;
    QString token;
    // Read through a reference on each start, so filling `token` later is enough to go from the
    // failing start to the working one.
    sources.voiceToken = [&token] { return token; };
    SpeechRecognizeWork work(sources);
    speechWork = &work;
    // Clears the old scripts, sends one speech call and returns its answer. If nothing arrives
    // within 2 s, `lastAnswer` gives null and the caller's comparison fails.
    const auto speech = [this](const char *where) {
        scripts.clear();
        logic->onReceiveWebMessage(QStringLiteral("orvaneh5://aiChat/1?action=aiSpeechRecognize&where=") + QString::fromLatin1(where));
        testkit::waitUntil([this] { return !scripts.isEmpty(); }, 2000);
        return lastAnswer(QStringLiteral("aiChat"));
    };
    // Without a speech token the service cannot start.
    EXPECT_EQ(speech("start")["auth"], 10);
    token = QStringLiteral("tok");
    // The native side answers 0, which counts as started: the page gets auth 1 and an empty text.
    native.answer = [](const MethodCall &) { return MethodResult::success(EncodableValue(int32_t(0))); };
    EXPECT_EQ(speech("start"), (Json{{"action", "aiSpeechRecognize"}, {"where", "start"}, {"auth", 1}, {"txt", ""}}));

    QStringList texts;
    // A result with a known index replaces that sentence and a new index adds one. "A" becomes
    // "AB" under index 1, then "C" under index 2 gives "ABC".
    for (const auto &[index, text] : std::vector<std::pair<int, const char *>>{{1, "A"}, {1, "AB"}, {2, "C"}}) {
        scripts.clear();
        const std::string event = Json{{"payload", {{"index", index}, {"result", text}}}}.dump();
        // Sent from the native side over the event channel, so the codec and the relay are
        // exercised along with the joining of texts.
        ChannelHost::instance().nativeSide().send(SpeechRecognizeWork::eventChannelName,
                                                  StandardMethodCodec::encodeSuccessEnvelope(QString::fromStdString(event)));
        testkit::waitUntil([this] { return !scripts.isEmpty(); }, 2000);
        texts << QString::fromStdString(lastAnswer(QStringLiteral("aiChat"))["txt"].get<std::string>());
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("ABC")}));
    // Stopping returns the whole joined text once more and then empties the store, so the next
    // session doesn't start with old sentences.
    EXPECT_EQ(speech("stop"), (Json{{"action", "aiSpeechRecognize"}, {"where", "stop"}, {"auth", 88}, {"txt", "ABC"}}));
    EXPECT_TRUE(logic->speechTexts.isEmpty());
}

// A page may hand over a file on any web host; only the cloud's own hosts hear the account's
// headers. Addresses that are not web addresses are refused.
TEST_F(CommonWebLogicTest, PageDownloadsFromAnyWebHostWithTheAccountsHeadersOnlyAtHome)
{
    cloud.setFile("/files/plan.pdf", std::string(3000, 'p'));
    QStringList proposed;
    QString saved;
    // Both variables are captured by reference: each row sets the path the dialog will return
    // before it sends its call.
    FileTaskPlatform::saveDialogForTest = [&proposed, &saved](const QString &name, const QString &ext) {
        proposed << name + QLatin1Char('|') + ext;
        return saved;
    };
    struct Row {
        QString address;
        bool home;
    } rows[] = {
        {url("/files/plan.pdf?sig=1"), true},
        // Another host name of the same machine: foreign to the client.
        {QString::fromStdString("http://localhost:" + std::to_string(cloud.port()) + "/files/plan.pdf"), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.address.toStdString());
        proposed.clear();
        // Each row saves to its own file; with a shared one, the 3000 bytes of the first row would
        // satisfy the wait of the second.
        saved = files.filePath(r.home ? QStringLiteral("home.pdf") : QStringLiteral("foreign.pdf"));
        const size_t before = cloud.requestsTo("/files/plan.pdf").size();
        // The address is encoded as a whole. Its own "?" and "=" would otherwise be read as part
        // of the call's query and spoil the pairs.
        logic->onReceiveWebMessage(QStringLiteral("orvaneh5://aiChat/1?action=aiSwapFile&where=download&url=") +
                                   QString::fromLatin1(QUrl::toPercentEncoding(r.address)));
        ASSERT_TRUE(testkit::waitUntil([&] { return QFileInfo(saved).size() == 3000; }, 5000));
        // The proposed name comes from the path alone: "?sig=1" doesn't show up in it.
        EXPECT_EQ(proposed, QStringList{QStringLiteral("plan.pdf|pdf")});
        const auto sent = cloud.requestsTo("/files/plan.pdf");
        ASSERT_EQ(sent.size(), before + 1);
        const std::string agent = sent.back().header("User-Agent");
        // Home and foreign requests are told apart by three headers: the client's mark in the
        // agent, the device code and the authorization. The foreign one must lack all three and
        // still deliver the file.
        EXPECT_EQ(agent.find("QTXOrvane") != std::string::npos, r.home) << agent;
        EXPECT_EQ(sent.back().header("X-Device-Code").empty(), !r.home);
        EXPECT_EQ(sent.back().header("Authorization").empty(), !r.home);
    }

    proposed.clear();
    for (const char *bad : {"ftp://retail.example/a.pdf", "file:///etc/passwd"}) {
        LoadingManager::dismiss();
        logic->onReceiveWebMessage(QStringLiteral("orvaneh5://aiChat/1?action=aiSwapFile&where=download&url=") +
                                   QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(bad))));
        EXPECT_TRUE(waitBox(QStringLiteral("url协议格式错误"))) << bad;
    }
    // The refusal comes before the save dialog, so the user isn't asked for a place for a file
    // that won't be fetched.
    EXPECT_TRUE(proposed.isEmpty());
}

// "photo" picks from the library, "camera" takes one with the camera; the picture is uploaded for
// the AI, and nothing chosen uploads nothing.
TEST_F(CommonWebLogicTest, PhotoActionsTakeThePictureFromTheirSourceAndUploadIt)
{
    const QString picture = files.filePath(QStringLiteral("shot.png"));
    // A real, if tiny, image is written, so the upload has a readable picture to work on.
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    QList<bool> asked;
    bool chooses = true;
    pickPhoto = [&](bool camera, std::function<void(const QString &)> done) {
        asked << camera;
        done(chooses ? picture : QString());
    };
    // A request for a signed upload address stands for an upload here; counting these requests
    // shows whether one was begun.
    const std::string signing = "/v1/object/get/signedupurl";
    struct Row {
        const char *where;
        bool camera;
        bool chosen;
    } rows[] = {{"photo", false, true}, {"camera", true, true}, {"camera", true, false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.where);
        asked.clear();
        chooses = r.chosen;
        const size_t before = cloud.requestCount(signing);
        logic->onReceiveWebMessage(QStringLiteral("orvaneh5://aiChat/1?action=aiSwapFile&where=") + QString::fromLatin1(r.where));
        // Checked straight after the call, which works because the picker is asked within it.
        EXPECT_EQ(asked, QList<bool>{r.camera});
        // Waits until no call is open, so the count below is final both for a picture that was
        // uploaded and for the cancelled row.
        ASSERT_TRUE(testkit::waitUntil([] { return HttpCalls::open() == 0; }, 5000));
        EXPECT_EQ(cloud.requestCount(signing), before + (r.chosen ? 1 : 0));
    }
}

// A download the cloud refuses shows the page nothing more. Its save dialog is the platform's own,
// without the file-task sheets' title.
TEST_F(CommonWebLogicTest, FailedDownloadAddsNothing)
{
    const QString saved = files.filePath(QStringLiteral("gone.pdf"));
    // The test hook is emptied so that the download goes on to the platform dialog, whose title
    // and filter are what this case looks at.
    FileTaskPlatform::saveDialogForTest = {};
    QStringList titles;
    FileTaskPlatform::dialogs().saveFile = [saved, &titles](const QString &title, const QString &, const QString &filter) {
        titles << title + QLatin1Char('|') + filter;
        return saved;
    };
    logic->onReceiveWebMessage(QStringLiteral("orvaneh5://aiChat/1?action=aiSwapFile&where=download&url=") +
                               QString::fromLatin1(QUrl::toPercentEncoding(url("/files/gone.pdf"))));
    // The real dialogs are put back before the checks: the dialog has already been asked by now,
    // and the replacement refers to the local `titles`.
    FileTaskPlatform::dialogs() = FileTaskPlatform::Dialogs();
    // Nothing stands before the bar, so the dialog had no title, and the filter was built from the
    // address's "pdf" ending.
    EXPECT_EQ(titles, QStringList{QStringLiteral("|(*.pdf)")});
    EXPECT_EQ(loadingText(), QStringLiteral("正在下载，请稍候..."));
    ASSERT_TRUE(testkit::waitUntil([] { return HttpCalls::open() == 0; }, 5000));
    settle();
    // An empty file at the chosen place is accepted as well as none; what must not appear is
    // content from the refused answer.
    EXPECT_FALSE(QFileInfo::exists(saved) && QFileInfo(saved).size() > 0);
    // The failure adds nothing: the overlay goes at its own 2 s.
    EXPECT_TRUE(testkit::waitUntil([&] { return loadingText().isEmpty(); }, 4000));
}

} // namespace

#include "common_web_logic_test.moc"
