/*
 * Lets a test drive the member controllers without a screen: what they would show or open is
 * written into lists and counters, and the callbacks they hand over are kept for the test to call.
 * SetUp fills one set of ports with these recorders, and the helpers that build controllers pass
 * that same set on, so a helper may run only after SetUp. Requests still go to the sandbox cloud,
 * whose log the tests read for bodies and counts. The helpers that load something wait for the
 * replies before they return.
 */
#pragma once
// The member controllers against the sandbox's demo shop: the cashier's set-up (signed-in owner,
// the net layer on the sandbox, a set clock) plus recording member hooks, a scripted scan payer
// and a fake clock for the scan recharge's poll.
#include "../cashier/common/model/cashier_fixture.h"
#include "../cashier/common/model/collect_fixture.h"
#include "api_center/api/api_hooks.h"
#include "api_center/api/company_api.h"
#include "ui/base/base_helper.h"
#include "ui/pages/choose/shops_houses/choose_shop_house_center.h"
#include "scan_payer.h"
#include "storage/bill_storage.h"
#include "ui/pages/member/common/member_edit_logic.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/common/member_ports.h"
#include "ui/pages/member/common/member_other_edit_logic.h"
#include "ui/pages/member/common/member_send.h"
#include "ui/pages/member/common/store_record_logic.h"

#include <deque>

namespace membertest {

inline const std::string kMemberList = "/v1/baseinfo/customer/query/list";
inline const std::string kMemberDetail = "/v1/baseinfo/customer/query/detail";
inline const std::string kMemberUpdate = "/v1/baseinfo/customer/update";
inline const std::string kMemberInsert = "/v1/baseinfo/customer/insert";
inline const std::string kMemberDelete = "/v1/baseinfo/customer/delete";
inline const std::string kMemberStatus = "/v1/baseinfo/customer/batch/update/status/selected";
inline const std::string kRecharge = "/v1/bill/prepaid/recharge";
inline const std::string kRefund = "/v1/bill/prepaid/refund";
inline const std::string kCorpCfg = "/v1/system/config/corp/query/detail";
inline const std::string kHasMerchant = "/v1/pay/merchant/get";
inline const std::string kApplyUrl = "/v1/pay/merchant/apply";
using paypaths::kBarcodePay;
using paypaths::kTradeQuery;
inline const QString kMemberPayCode = QStringLiteral("134629871105732846");

class MemberFixture : public cashiertest::CashierFixture {
protected:
    sandbox::ScanPayer payer; // outlives the cloud's handlers? the cloud stops in TearDown first
    // makeSheet sends the sheet's scheduled steps here instead of to a real timer.
    collecttest::CollectClock clock;
    QList<MemberAlert> memberAlerts;
    // While true, an alert's right button is pressed inside showAlert itself, before the
    // controller gets control back. Set it to false to look at an alert with nothing chosen yet.
    bool pressAlertRight = true;
    // One request for the other-edit sheet. The done callback is kept so that the test can end the
    // sheet with a member of its own.
    struct SheetCall {
        Company member;
        MemberOperation operation;
        std::function<void(const Company &)> done;
    };
    QList<SheetCall> sheets;
    QList<SendArguments> editDialogs;
    // Holds the callback of the latest edit dialog only, while editDialogs keeps the arguments of
    // earlier ones too.
    std::function<void(const CompanyDetail &)> editSaved;
    QList<SendArguments> pagesOpened;
    // Runs parallel to pagesOpened: the closer at index i belongs to the page at index i.
    QList<std::function<void()>> pageClosers;
    int sheetsClosed = 0;
    int scanPagesOpened = 0;
    int scanPagesClosed = 0;
    std::function<void()> scanPageClosed;
    QStringList applyViews;
    std::function<void()> applyViewClosed;
    int editorsClosed = 0;

    MemberPorts ports;

    void SetUp() override
    {
        CashierFixture::SetUp();
        // A fatal assertion in the base only leaves the base's own SetUp, so it has to be asked
        // for here before the cloud is used.
        if (HasFatalFailure())
            return;
        payer.install(cloud, sandbox::ScanPayer::paidAtOnce());
        // The start-up's table of what a change makes stale stands above this area: its member rows.
        ApiHooks::instance().cloudChanged = [](CloudChange c) {
            // Other kinds of change leave both controllers unmarked.
            if (c != CloudChange::sales && c != CloudChange::storedValueRecharge)
                return;
            BaseHelper::setNeedRefreshMark<StoreRecordLogic>();
            BaseHelper::setNeedRefreshMark<MemberHomeLogic>();
        };
        // The alerts, sheets, pages and scan page are recorded; the pickers and the filter stay unset.
        MemberPorts &h = ports;
        h.showAlert = [this](const MemberAlert &a) {
            // Recorded before the press, so an alert raised by the button's action comes after
            // this one in the list.
            memberAlerts.append(a);
            if (pressAlertRight && a.rightOnTap)
                a.rightOnTap();
        };
        h.openOtherEdit = [this](const Company &m, MemberOperation op, std::function<void(const Company &)> done) {
            sheets.append({m, op, std::move(done)});
        };
        h.openEditDialog = [this](const SendArguments &a, std::function<void(const CompanyDetail &)> saved) {
            editDialogs.append(a);
            editSaved = std::move(saved);
        };
        h.openPage = [this](const SendArguments &a, std::function<void()> closed) {
            pagesOpened.append(a);
            pageClosers.append(std::move(closed));
        };
        h.closeSheet = [this] { ++sheetsClosed; };
        h.openScanPage = [this](double, std::function<void()> closed) {
            ++scanPagesOpened;
            scanPageClosed = std::move(closed);
        };
        h.closeScanPage = [this] {
            ++scanPagesClosed;
            // The slot is emptied before the callback runs, so closing the page twice, or again
            // from within the callback, calls it once.
            if (scanPageClosed)
                std::exchange(scanPageClosed, nullptr)();
        };
        h.openApplyView = [this](const QString &url, std::function<void()> closed) {
            applyViews.append(url);
            applyViewClosed = std::move(closed);
        };
        h.closeEditor = [this] { ++editorsClosed; };
        h.canPop = [] { return true; };
    }

    void TearDown() override
    {
        // The hook is shared by the whole process. It is taken off before the base's teardown, so
        // nothing after this point marks the controllers.
        ApiHooks::instance().cloudChanged = nullptr;
        CashierFixture::TearDown();
    }

    Json bodyOf(const std::string &path) const
    {
        // A path without a request gives a null Json, so a comparison with an expected field fails
        // instead of reading an absent request.
        const auto r = cloud.lastRequest(path);
        return r ? r->json() : Json();
    }
    size_t countOf(const std::string &path) const { return cloud.requestCount(path); }

    // The shared list controller, its first page loaded.
    MemberHomeLogic *makeHome()
    {
        auto *home = DI::put(new MemberHomeLogic(ports));
        home->splitScrollController.attach(1000);
        // EXPECT and not ASSERT, because googletest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(testkit::waitUntil([home] { return !home->items().isEmpty(); }));
        testkit::spin(30);
        return home;
    }

    // Shows a member's detail as a tap on its row does, and waits for it.
    void openDetail(MemberHomeLogic *home, int64_t id)
    {
        // A negative index means the member is not among the loaded rows. The ASSERT then leaves
        // only this helper, so the calling test runs on unless it checks for fatal failures.
        const int at = home->indexOfId(id);
        ASSERT_GE(at, 0);
        home->goToDetail(home->items()[at], at, false);
        // The id tells whose detail is held and the flag that its load has ended, so both are
        // awaited.
        ASSERT_TRUE(testkit::waitUntil([home, id] { return home->detailId == id && !home->detailLoading(); }));
    }

    // Adds n members named 会员01.. through the cloud's own insert.
    void addMembers(int n)
    {
        int done = 0;
        for (int i = 1; i <= n; ++i) {
            CompanyEditRequest r;
            r.name = QStringLiteral("会员%1").arg(i, 2, 10, QLatin1Char('0'));
            // Seven fixed digits and four counted ones make an 11-digit number: i = 1 gives
            // 13900000001. Beyond 9999 the number would grow longer.
            r.phone = QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'));
            CompanyApi::addCompany(ApiContext::none(), CompanyType::customer, r, [](BackCode, const QString &) {},
                                   [&done](BackCode, const QString &, const Json &) { ++done; });
        }
        // Replies are counted whatever their code, so this shows that the cloud answered n times.
        // With n = 0 it returns at once.
        ASSERT_TRUE(testkit::waitUntil([&done, n] { return done == n; }));
    }

    // The sheet's controller for a member, as the sheet registers it, its loads landed.
    MemberOtherEditLogic *makeSheet(const Company &member, MemberOperation operation, std::function<void(const Company &)> done = {})
    {
        // The frame loads the merchant's shops after sign-in; the sheet's default shop is one of them.
        ChooseShopHouseCenter().loadShopList(false);
        EXPECT_TRUE(testkit::waitUntil([] { return !SingleShopHouseHelper().transferToSingleShopAndHouseFromJson().isEmpty(); }));
        auto *sheet = new MemberOtherEditLogic(ports);
        // Set before the registration below, so a step scheduled from there on lands in the test's
        // clock.
        sheet->setScheduler([this](double s, std::function<void()> step) { clock.add(s, std::move(step)); });
        // Makes sure the registered controller is this new one and not one left from before.
        EXPECT_EQ(DI::put<MemberOtherEditLogic>(sheet), sheet);
        sheet->member = member;
        sheet->operation = operation;
        sheet->doneCallback = std::move(done);
        EXPECT_TRUE(testkit::waitUntil([sheet] { return !sheet->payeeAccts().isEmpty(); }));
        testkit::spin(40);
        return sheet;
    }

    static Company demoMember(int64_t id, double prepaid, double gift, double bonus = 0)
    {
        Company c;
        c.id = id;
        c.name = QStringLiteral("王丽");
        c.phone = QStringLiteral("13612345678");
        c.status = 1;
        c.prepaid_amt = prepaid;
        c.prepaid_gift_amt = gift;
        c.cur_bonus = bonus;
        return c;
    }

    // The cloud keeps the setting's value as JSON text inside the JSON, hence the dump: the tiers
    // must go in as a string, not as an object.
    void giftTiers(const Json &detail, bool supply = true)
    {
        const Json value{{"supply", supply}, {"detail", detail}};
        cloud.setData(kCorpCfg, Json{{"key", "member_recharge_gift"}, {"value", value.dump()}});
    }

    // Replaces the owner signed in by SetUp with a clerk holding just these rights, so call it
    // after SetUp. The map has each id as text and as number: {7} is stored as {"7": 7}. An empty
    // list stores an empty object.
    static void asMemberClerk(std::initializer_list<int64_t> rights)
    {
        UserStorage::saveBaseCorpInfo(Json{{"access_token", "demo-corp-token"}, {"operator_name", "店员小王"}, {"is_owner", 0},
                                           {"corp_id", 2001}});
        Json map = Json::object();
        for (int64_t id : rights)
            map[std::to_string(id)] = id;
        AuthStorage::savePermissionInfo(map);
    }
};

} // namespace membertest
