// A scan on a busy machine, in the real main window as the program's start-up opens it for a
// stored sign-in against the demo shop: the scanner's keys carry the times they were pressed, the
// UI thread stalls for half a second after the first one, and every screen that reads the scanner
// still gets the whole code (the cashier's cart, the goods chooser of a purchase and of a
// stocktake, the member top-up's payment code).
#include "frame_flow_fixture.h"

#include "stalled_scan.h"
#include "router/i_router.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/pages/bill/pdd/common/pdd_edit_logic.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_edit_page.h"
#include "ui/pages/bill/pdd/hd/hd_pdd_page.h"
#include "ui/pages/bill/pur/common/pur_edit_logic.h"
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"
#include "ui/pages/bill/pur/hd/hd_pur_page.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/member/common/member_other_edit_logic.h"
#include "ui/pages/member/hd/hd_member_other_edit_page.h"

namespace {

using frametest::FrameFlowFixture;

// One parameterised test drives a scan through several screens. openScope() brings up the screen
// its case names and leaves a pointer to the logic that will receive the goods. The test then
// waits until the key binding reports that screen's handler type, replays the scan with a stall,
// and polls holdsTheWholeCode(). Goods scopes are judged by the bar codes of their lines, the
// top-up by the payment request that reached the cloud. The screen has to be open and its handler
// current before the first key is sent.
const QString kStallWater = QStringLiteral("6952601815900"); // 矿泉水
const QString kStallPayCode = QStringLiteral("134629871105732846");
const std::string kStallPay = "/v1/pay/barcodepay";

enum class StallScope { cashier, purchase, stocktake, memberTopUp };

struct StallCase {
    const char *name;
    StallScope scope;
    // The handler type that must be current before the scan is sent; each screen in the table has
    // its own.
    KeyEventHandlerType type;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const StallCase &c, std::ostream *os) { *os << c.name; }

class ScannerStallFlow : public FrameFlowFixture, public ::testing::WithParamInterface<StallCase> {
protected:
    // Borrowed from the opened page's logic. The cashier and purchase scopes set this one,
    // stocktake sets pdd, and the top-up leaves both null. GoogleTest builds a new fixture for
    // each case, so nothing carries over.
    ChooseProductLogic *chooser = nullptr;
    PddEditLogic *pdd = nullptr;

    // Pushes the route, taps the visible button with the given object name and returns the editor
    // that comes on top, or null. It checks with EXPECT because ASSERT needs a void function, so
    // callers must test the result.
    template <typename Page>
    Page *openBillEditor(const QString &route, const char *addButton)
    {
        EXPECT_TRUE(IRouter::jumpToNextPage(SendArguments(route, ITransition::push, FromWhere::none), NestNavID::appMain));
        QWidget *list = nullptr;
        QWidget *add = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] {
            // Read again on every poll, since the pushed page may not be on top at the first one.
            list = topWidget();
            if (!list)
                return false;
            for (QWidget *w : list->findChildren<QWidget *>(QString::fromLatin1(addButton)))
                if (w->isVisible())
                    add = w;
            return add != nullptr;
        }, 8000));
        if (!add)
            return nullptr;
        testkit::spin(300);
        tap(add);
        Page *editor = nullptr;
        EXPECT_TRUE(testkit::waitUntil([&] { return (editor = onTop<Page>()) != nullptr; }, 8000));
        return editor;
    }

    // Must stay void for the ASSERT macros. A failed one leaves only this function, so the caller
    // has to check for fatal failures itself.
    void openScope(StallScope scope)
    {
        switch (scope) {
        case StallScope::cashier: {
            auto *page = window->findChild<HDTabCashierPage *>();
            ASSERT_NE(page, nullptr);
            chooser = page->logic()->saleChooser();
            ASSERT_TRUE(testkit::waitUntil([&] { return !chooser->isLoadingProducts() && !chooser->products().isEmpty(); }));
            return;
        }
        case StallScope::purchase: {
            auto *editor = openBillEditor<HDPurEditPage>(QStringLiteral("/hd_pur"), "purAddButton");
            ASSERT_NE(editor, nullptr);
            // The chooser is taken only once the editor reports its initialisation finished.
            ASSERT_TRUE(testkit::waitUntil([&] { return editor->logic()->isInitFinished(); }, 8000));
            chooser = editor->logic()->chooser();
            return;
        }
        case StallScope::stocktake: {
            auto *editor = openBillEditor<HDPddEditPage>(QStringLiteral("/hd_pdd"), "pddAddButton");
            ASSERT_NE(editor, nullptr);
            pdd = editor->logic();
            return;
        }
        case StallScope::memberTopUp: {
            // 张伟 of the demo shop, topped up by a scanned payment code.
            const Company member = Company::fromJson(Json{{"id", 102}, {"name", "张伟"}, {"phone", "13700000002"},
                                                          {"is_sys", 0}, {"status", 1}, {"prepaid_amt", 120.0}});
            HDMemberOtherEditPage::show(memberScreenPorts(), member, {}, MemberOperation::recharge);
            HDMemberOtherEditPage *sheet = nullptr;
            ASSERT_TRUE(testkit::waitUntil([&] { return (sheet = shown<HDMemberOtherEditPage>()) != nullptr; }));
            MemberOtherEditLogic *logic = DI::find<MemberOtherEditLogic>();
            ASSERT_NE(logic, nullptr);
            ASSERT_TRUE(testkit::waitUntil([&] { return !logic->payeeAccts().isEmpty(); }));
            testkit::spin(100);
            QWidget *amount = sheet->rechargeField()->field()->editor();
            amount->setFocus();
            // Selecting everything first makes the typed digits replace the amount: with 100 in
            // the field, typing at its end would give 10050 instead of 50.
            QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(amount, QStringLiteral("50"));
            testkit::spin(20);
            // Polls the logic rather than the field, so the sheet is not confirmed before the
            // typed amount has arrived there.
            ASSERT_TRUE(testkit::waitUntil([&] { return logic->rechargeAmt() == 50; })) << logic->rechargeAmt();
            tap(sheet->wayButton(int(RechargeWay::scan)));
            ASSERT_TRUE(testkit::waitUntil([&] { return logic->rechargeWay() == RechargeWay::scan; }));
            tap(sheet->confirmButton());
            ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDMemberStoreScanCodeView>() != nullptr; }))
                << toastText().toStdString() << " amount " << logic->rechargeAmt() << " way " << int(logic->rechargeWay());
            return;
        }
        }
    }

    // Compares whole codes, so a scan that lost even one digit does not match. With no request
    // yet, or no matching line, the answer is false and the caller can keep polling.
    bool holdsTheWholeCode(StallScope scope) const
    {
        if (scope == StallScope::memberTopUp) {
            const auto pay = cloud.lastRequest(kStallPay);
            // A request without the field yields an empty string, which cannot equal the 18-digit
            // code.
            return pay && pay->json().value("authorize_code", "") == kStallPayCode.toStdString();
        }
        if (pdd) {
            for (const PddItem &l : pdd->products())
                if (l.bar_code == kStallWater)
                    return true;
            return false;
        }
        if (!chooser)
            return false;
        for (const SaleItem &l : chooser->selectedProducts())
            if (l.bar_code == kStallWater)
                return true;
        return false;
    }
};

TEST_P(ScannerStallFlow, AScanHandledAfterAStalledLoopKeepsEveryDigit)
{
    const StallCase c = GetParam();
    openMainWindow(kFlowWindow);
    // Without this wrapper a fatal failure in openScope() would not stop the test, and the scan
    // would go to a screen that never opened.
    ASSERT_NO_FATAL_FAILURE(openScope(c.scope));
    ASSERT_TRUE(testkit::waitUntil([&] { return IKeyEventHandlerBinding::currentType() == c.type; }, 3000))
        << enumName(IKeyEventHandlerBinding::currentType()).toStdString();
    testkit::spin(100);

    // The keys' own time stamps from here on: the fixture's key clock would stand in for them.
    IKeyEventHandlerBinding::setClockForTest({});
    ulong stamp = 50'000'000;
    // The keys go to the window, not to a particular field, so the current handler has to collect
    // them.
    testkit::stalledScan(window.get(), c.scope == StallScope::memberTopUp ? kStallPayCode : kStallWater, stamp);
    EXPECT_TRUE(testkit::waitUntil([&] { return holdsTheWholeCode(c.scope); }, 5000))
        << askedPaths() << " " << toastText().toStdString();
}

// The last argument names each run after its case, so names must be unique and use only letters,
// digits and underscores. A new scope needs a row here, a branch in openScope() and, if it sets
// neither chooser nor pdd, its own check in holdsTheWholeCode().
INSTANTIATE_TEST_SUITE_P(EveryScannerScope, ScannerStallFlow,
                         ::testing::Values(StallCase{"cashier", StallScope::cashier, KeyEventHandlerType::cashierHome},
                                           StallCase{"purchase", StallScope::purchase, KeyEventHandlerType::purEdit},
                                           StallCase{"stocktake", StallScope::stocktake, KeyEventHandlerType::pddEdit},
                                           StallCase{"member_top_up", StallScope::memberTopUp,
                                                     KeyEventHandlerType::memberPreStoreScan}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
