// The settlement account, role and operator choosers, the shop lists with the default shop, and
// the bill empty view, against the sandbox where they ask the cloud.
#include "chooser_fixture.h"
#include "common/i18n/system_def_tr_helper.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/basic_material/empty/hd_bill_empty_view.h"
#include "ui/pages/choose/acct/hd_choose_acct_view.h"
#include "ui/pages/choose/operators/hd_choose_operator_view.h"
#include "ui/pages/choose/role/mobile_choose_role_page.h"
#include "ui/pages/choose/shops_houses/choose_shop_house_center.h"

#include <QLabel>

namespace {

using namespace choosertest;

const std::string kPayeePath = "/v1/baseinfo/accountshop/payee/list";
const std::string kRolePath = "/v1/corporation/role/query";

// Builds one payee row. The id and account_id fields carry the same number and every amount is
// zero, so rows differ only in that number and the name.
sandbox::Json acctRow(int64_t accountId, const char *name)
{
    return sandbox::Json{{"id", accountId}, {"account_id", accountId}, {"account_name", name}, {"account_type", 1},
                         {"amt", 0.0}, {"remark", ""}};
}

class SmallChoosers : public ChooserFixture {};

TEST_F(SmallChoosers, AcctChooserLoadsFindsCashAndPicksInOrder)
{
    // Two rows are named "现金", 501 and 509, with another account between them, so the cash check
    // below can tell the first match from the last.
    cloud.setData(kPayeePath, sandbox::Json{{"list", {acctRow(501, "现金"), acctRow(502, "微信"), acctRow(509, "现金")}}});
    // The argument decides whether the "全部账户" entry is put in front. The same three replied rows
    // become four accounts with true and stay three with false.
    ChooseAcctLogic *logic = ChooseAcctLogicHelper::chooseAcct(true);
    ChooseAcctLogic *other = ChooseAcctLogicHelper::chooseAcct(false);
    ASSERT_NE(logic, other); // each call its own controller
    std::vector<bool> loaded;
    // The callback is set after chooseAcct has returned, so the load must report later, from the
    // event loop. An answer given inside the call would be lost here.
    logic->onLoaded = [&](bool ok) { loaded.push_back(ok); };
    // Both controllers load for themselves, which makes two requests to the same path.
    ASSERT_TRUE(waitCount(kPayeePath, 2));
    // Two replies come in, but only one controller has the callback, so exactly one entry is
    // expected.
    ASSERT_EQ(loaded, std::vector<bool>{true});
    EXPECT_EQ(cloud.requestsTo(kPayeePath).front().json(), (sandbox::Json{{"shop_id", 2001}, {"need_online", true}}));
    ASSERT_EQ(logic->accts().size(), 4);
    EXPECT_EQ(logic->accts().first().account_name, QStringLiteral("全部账户"));
    EXPECT_EQ(other->accts().size(), 3);
    EXPECT_EQ(logic->cashAcctId(), 509); // the later "现金" wins

    // The owner hears of the pick before the controller's choice changes.
    QString chosenWhenPicked;
    Acct picked;
    ASSERT_NE(HDChooseAcctView::showAcctsSelectMenu(logic,
                                                    [&](const Acct &a) {
                                                        picked = a;
                                                        chosenWhenPicked = logic->currentAcct().account_name;
                                                    }),
              nullptr);
    auto *view = top<HDChooseAcctView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->list()->itemCount(), 4);
    // Row 0 is the added "全部账户" entry, which reports account id 0 to the owner.
    view->tapRow(0);
    settle();
    EXPECT_EQ(picked.account_id, 0);
    EXPECT_EQ(picked.account_name, QStringLiteral("全部账户"));
    EXPECT_EQ(top<HDChooseAcctView>(), nullptr);
    // The first pick closed the menu, so it is opened again on the same controller, which now
    // holds "全部账户" as its choice.
    HDChooseAcctView::showAcctsSelectMenu(logic, [&](const Acct &a) {
        picked = a;
        chosenWhenPicked = logic->currentAcct().account_name;
    });
    // Rows count from the added entry: 0 is "全部账户", 1 is 501 and 2 is 502.
    top<HDChooseAcctView>()->tapRow(2);
    settle();
    EXPECT_EQ(picked.account_id, 502);
    // Read inside the second callback, the current account is still the one from the first pick.
    // An owner can therefore compare old and new there, while after the callback the controller
    // says 502.
    EXPECT_EQ(chosenWhenPicked, QStringLiteral("全部账户"));
    EXPECT_EQ(logic->currentAcct().account_id, 502);
}

TEST_F(SmallChoosers, AcctChooserFailureTellsTheOwner)
{
    cloud.setEnvelope(kPayeePath, sandbox::Json{{"code", "B0001"}, {"msg", "账户查询失败"}, {"data", nullptr}});
    ChooseAcctLogic *logic = ChooseAcctLogicHelper::chooseAcct(true);
    std::vector<bool> loaded;
    logic->onLoaded = [&](bool ok) { loaded.push_back(ok); };
    ASSERT_TRUE(waitCount(kPayeePath, 1));
    // A failed load still calls onLoaded, once and with false, so an owner waiting for the
    // accounts is not left hanging.
    EXPECT_EQ(loaded, std::vector<bool>{false});
    EXPECT_TRUE(waitToast(QStringLiteral("账户查询失败")));
    // The controller was made with true, yet the list does not hold even "全部账户": that entry comes
    // only with loaded accounts.
    EXPECT_TRUE(logic->accts().isEmpty());
    // 0 stands for no cash account, here because there are no rows to search.
    EXPECT_EQ(logic->cashAcctId(), 0);
}

TEST_F(SmallChoosers, RoleChooserMarksConfirmsAndPagesWithoutRepeats)
{
    // Eight roles with ids 1 to 8. Only the first has the built-in name "管理员", which is shown
    // translated; the others are "角色2" to "角色8".
    sandbox::Json roles = sandbox::Json::array();
    for (int i = 1; i <= 8; ++i)
        roles.push_back({{"id", i}, {"name", i == 1 ? "管理员" : "角色" + std::to_string(i)}});
    // Page 1 gives all eight roles and later pages give none, while total stays 8. The roles are
    // captured by value because the handler runs after this statement, whenever a request comes
    // in.
    cloud.setHandler(kRolePath, [roles](const sandbox::RecordedRequest &r) {
        const int page = r.json()["page_num"].get<int>();
        return sandbox::SandboxCloud::ok({{"total", roles.size()}, {"list", page == 1 ? roles : sandbox::Json::array()}});
    });
    std::optional<PopArguments> result;
    // ChooseRoleSendPop travels both ways: it brings the chosen id, here 7 with no name, and later
    // carries the confirmed role back to the callback.
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_role"), ITransition::present,
                                                      FromWhere::none, QString(), QString(),
                                                      std::make_shared<ChooseRoleSendPop>(7, QString())),
                                        NestNavID::appMain, [&](const PopArguments &r) { result = r; }));
    settle();
    auto *page = top<MobileChooseRolePage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitCount(kRolePath, 1));
    EXPECT_EQ(cloud.lastRequest(kRolePath)->json(), (sandbox::Json{{"page_num", 1}, {"page_size", 100}}));
    ASSERT_EQ(page->logic()->roles().size(), 8);
    // The id from the payload survives the load, so the role chosen earlier is marked when the
    // page opens.
    EXPECT_EQ(page->logic()->chosenRoleId(), 7);
    // The expected text comes from the translation helper and not from a literal, so the check
    // holds in whichever language is active.
    EXPECT_EQ(ChooseRoleLogic::shownName(page->logic()->roles().first()),
              SystemDefTrHelper::iTrRoleName(QStringLiteral("管理员")));
    // Pull up: page 2 brings nothing; the end is shown and nothing repeats.
    auto rc = page->logic()->refreshController;
    rc->requestLoading();
    ASSERT_TRUE(waitCount(kRolePath, 2));
    EXPECT_EQ(cloud.lastRequest(kRolePath)->json()["page_num"], 2);
    EXPECT_TRUE(rc->isNoMoreData());
    // Reaching the end must also finish the pull, otherwise the footer would go on showing a load
    // that is over.
    EXPECT_FALSE(rc->isLoading());
    EXPECT_EQ(page->logic()->roles().size(), 8);
    // Tap the built-in role, confirm: its stored name comes back.
    page->tapRow(0);
    // The tap marks the role, and sure() is the step that hands it back and ends the page.
    page->sure();
    ASSERT_TRUE(testkit::waitUntil([&] { return result.has_value(); }));
    const auto *pop = result->paramsAs<ChooseRoleSendPop>();
    ASSERT_NE(pop, nullptr);
    // The page was opened with 7, so getting 1 shows that the tap replaced the earlier choice.
    EXPECT_EQ(pop->id, 1);
    // The caller gets the name as the cloud stores it, not the translated text that shownName
    // gives for the screen.
    EXPECT_EQ(pop->name, QStringLiteral("管理员"));
}

TEST_F(SmallChoosers, RoleChooserResultBeforeLoadAndOnFailure)
{
    cloud.setEnvelope(kRolePath, sandbox::Json{{"code", "B0001"}, {"msg", "角色加载失败"}, {"data", nullptr}});
    // The controller is built here without a page, so nothing is loaded until start() is called,
    // and its result can be read before that.
    ChooseRoleLogic logic(SendArguments(QStringLiteral("/mobile_choose_role"), ITransition::push, FromWhere::none, QString(),
                                        QString(), std::make_shared<ChooseRoleSendPop>(2, QStringLiteral("x"))));
    // The payload named role 2 with the name "x", but the result is built from loaded roles. With
    // none loaded it is id 0 and an empty name, not an echo of the payload.
    EXPECT_EQ(logic.result().toJson(), (Json{{"id", 0}, {"name", ""}})); // nothing loaded yet
    logic.start();
    ASSERT_TRUE(waitCount(kRolePath, 1));
    EXPECT_TRUE(waitToast(QStringLiteral("角色加载失败")));
    // The refresh has to end on failure too, or the list would keep spinning with nothing on its
    // way.
    EXPECT_FALSE(logic.refreshController->isRefresh());
    EXPECT_TRUE(logic.roles().isEmpty());
    // A payload of another class leaves the chosen id at 0.
    ChooseRoleLogic plain(SendArguments(QStringLiteral("/mobile_choose_role")));
    EXPECT_EQ(plain.chosenRoleId(), 0);
}

TEST_F(SmallChoosers, OperatorChooserHandsTheTappedOneAndCloses)
{
    // The page takes this same controller, as checked below, so the operators and the callback
    // must be set before the page is opened.
    ChooseOperatorLogic *logic = ChooseOperatorLogic::obtain();
    Operator a, b;
    a.operator_id = 1;
    a.operator_name = QStringLiteral("店长小林");
    b.operator_id = 2;
    b.operator_name = QStringLiteral("收银员小周");
    logic->operators = QList<Operator>{a, b};
    std::optional<Operator> picked;
    logic->onPick = [&](const Operator &op) { picked = op; };
    ASSERT_TRUE(IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_choose_operator"))));
    settle();
    auto *view = top<HDChooseOperatorView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->logic(), logic);
    EXPECT_EQ(view->refresher()->itemCount(), 2);
    // One tap picks and closes; unlike the role page, this chooser has no confirming step.
    view->tapRow(1);
    settle();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->operator_name, QStringLiteral("收银员小周"));
    EXPECT_EQ(top<HDChooseOperatorView>(), nullptr);
}

TEST_F(SmallChoosers, DefaultShopRulesAmongTheOperatorsBillShops)
{
    // Builds a shop with one warehouse whose id is ten times the shop's, so shop 5 has warehouse
    // 50. The warehouse status is fixed at 1 and only the shop's status varies.
    auto shop = [](int64_t id, int64_t status) {
        return Json{{"id", id}, {"name", "店" + std::to_string(id)}, {"status", status},
                    {"houses", Json::array({Json{{"id", id * 10}, {"name", "仓"}, {"shop_id", id}, {"status", 1}}})}};
    };
    // The rules in order: shop 0 if it is listed with status 1, else the first listed shop with
    // status 1, else an empty shop with id 0. In the third case shop 3 has status 2 and so does
    // shop 0, which leaves shop 4. With 7 and 8 both at status 1, the order of the list decides
    // for 7.
    const struct {
        Json billShops;
        int64_t expect;
        const char *name;
    } cases[] = {
        // A clerk allowed only shop 5 gets shop 5, not the head shop 0 of the merchant's list.
        {Json::array({shop(5, 1)}), 5, "店5"},
        {Json::array({shop(5, 1), shop(0, 1)}), 0, "店0"},
        {Json::array({shop(3, 2), shop(4, 1), shop(0, 2)}), 4, "店4"},
        {Json::array({shop(7, 1), shop(8, 1)}), 7, "店7"},
        {Json::array({shop(9, 2)}), 0, ""},
        {Json::array(), 0, ""},
    };
    SingleShopHouseHelper helper;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.billShops.dump());
        // The cache is global, so it is emptied for each case; otherwise the shops of the case
        // before could answer.
        Global::instance().basicJsonCache = Json::object();
        // Every shop of the merchant, the head shop among them, is in the all-shops list.
        Global::instance().cacheBasicJson(WhatJson::shop, Json::array({shop(0, 1), shop(5, 1), shop(98, 1)}));
        Global::instance().cacheBasicJson(WhatJson::makeBillShopHouse, c.billShops);
        const SingleChooseShop d = helper.findDefaultSingleShopForNormal();
        EXPECT_EQ(d.id, c.expect);
        EXPECT_EQ(d.name, QString::fromUtf8(c.name));
        // The status is 1 even when no shop was found. Only the empty name tells that result from
        // the real head shop, which also has id 0.
        EXPECT_EQ(d.status, 1);
    }
    Global::instance().basicJsonCache = Json::object();
    // A missing list gives the same empty shop as an empty one, and its houses are an empty array,
    // not null.
    EXPECT_EQ(helper.findDefaultSingleShopForNormal().toJson(),
              (Json{{"id", 0}, {"name", ""}, {"status", 1}, {"houses", Json::array()}}));
    // A warehouse entry that does not read is left out, the shop stays.
    const SingleChooseShop odd = SingleChooseShop::fromJson(
        Json{{"id", "12"}, {"name", "店"}, {"status", 1}, {"houses", Json::array({Json{{"id", 1}, {"cur_stock", 3}}, 5})}});
    // The id arrives as the text "12" and is read as a number.
    EXPECT_EQ(odd.id, 12);
    // Both entries are dropped, the object with id 1 as well as the bare number 5.
    EXPECT_TRUE(odd.houses.isEmpty());
}

TEST_F(SmallChoosers, ShopListsLoadIntoTheCache)
{
    ChooseShopHouseCenter center;
    // With false the call asks the cloud only when the cache has no list; with true, further down,
    // it asks even though one is cached.
    center.loadShopList(false);
    ASSERT_TRUE(waitCount("/v1/corporation/shop/list", 1));
    ASSERT_EQ(center.helper.transferToSingleShopAndHouseFromJson().size(), 1);
    EXPECT_EQ(center.helper.transferToSingleShopAndHouseFromJson().first().houses.size(), 1);
    center.loadShopList(false); // cached: nothing asked
    // Time for a request that should not be sent to show up, so that the count below means
    // something.
    settle();
    EXPECT_EQ(count("/v1/corporation/shop/list"), 1u);
    // An empty reply keeps the earlier list.
    cloud.setData("/v1/corporation/shop/list", sandbox::Json{{"list", sandbox::Json::array()}});
    center.loadShopList(true);
    ASSERT_TRUE(waitCount("/v1/corporation/shop/list", 2));
    EXPECT_EQ(center.helper.transferToSingleShopAndHouseFromJson().size(), 1);

    int done = 0;
    QString failure;
    // The first callback takes the failure message, the second runs on success.
    center.loadBillShopList([&](BackCode, const QString &m) { failure = m; }, [&] { ++done; });
    ASSERT_TRUE(waitCount("/v1/corporation/shop/list/bill", 1));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cloud.lastRequest("/v1/corporation/shop/list/bill")->json()["operator_id"], 10001);
    // The default shop is looked up in the bill shops, so finding it by name shows that the reply
    // reached the cache.
    EXPECT_EQ(center.helper.findDefaultSingleShopForNormal().name, QStringLiteral("VelmoraAI演示店"));
    // Nobody signed in: refused without asking.
    UserStorage::saveUserInfo(Json{{"uid", 0}});
    center.loadBillShopList([&](BackCode, const QString &m) { failure = m; }, [&] { ++done; });
    settle();
    // The refusal comes through the same failure callback as an error from the cloud would, so the
    // caller needs no separate check for a missing operator.
    EXPECT_EQ(failure, QStringLiteral("营业员不能为空"));
    EXPECT_EQ(count("/v1/corporation/shop/list/bill"), 1u);
}

TEST_F(SmallChoosers, BillEmptyViewText)
{
    // No text given means the built-in hint; a given text replaces it whole, its line break
    // included.
    for (const auto &[given, shown] : std::vector<std::pair<std::optional<QString>, QString>>{
             {std::nullopt, QStringLiteral("扫条形码或从右边选择")},
             {QStringLiteral("扫码或选择商品\n【F1】帮助"), QStringLiteral("扫码或选择商品\n【F1】帮助")}}) {
        HdBillEmptyView view(given);
        EXPECT_EQ(view.shownText(), shown);
        EXPECT_EQ(view.picture()->size(), QSize(150, 150));
        // Stops the test here, because first() on an empty list is undefined.
        ASSERT_FALSE(view.textView()->spans().isEmpty());
        const TextStyle style = view.textView()->spans().first().style;
        EXPECT_DOUBLE_EQ(style.fontSize, 18);
        EXPECT_DOUBLE_EQ(style.height, 1.8);
        EXPECT_EQ(style.color, IColors::c_text_gray());
    }
}

} // namespace
