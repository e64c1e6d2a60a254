// One bill per sale in the real window while the cloud is slow: the create takes 2.5 s to answer
// and the clerk keeps tapping the way's confirm, pressing Enter at the cashier, tapping 收款 (or,
// for a scan payment, scanning the customer's code again) every 60 to 300 ms until the next sale
// has started. The sandbox counts the creates: one per sale, one bill, on every payment way.
#include "frame_flow_fixture.h"
#include "common/utils/mono_clock.h"

#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"
#include "ui/pages/cashier/hd/hd_bottom_bar_view.h"
#include "ui/pages/cashier/hd/hd_collect_money_view.h"
#include "ui/pages/cashier/hd/hd_tab_cashier_page.h"

#include <QElapsedTimer>
#include <QPointer>

namespace {

using namespace frametest;

const std::string kOneBillCreate = "/v1/bill/sale/create";
const QString kOneBillWater = QStringLiteral("6952601815900"); // 矿泉水, 2.00
const QString kOneBillPayCode = QStringLiteral("134629871105732846");
constexpr int kOneBillCloudMs = 2500;

struct OneBillWay {
    const char *name;
    bool member;   // the sale is a member's (stored value, credit)
    bool scanCode; // the clerk scans the customer's code rather than tapping a confirm
    int tab;       // the collect view's tab of the way (-1: none, credit)
};

void PrintTo(const OneBillWay &w, std::ostream *os) { *os << w.name; }

class CashierOneBillFlow : public CashierFrameFlow, public ::testing::WithParamInterface<OneBillWay> {
protected:
    size_t sales()
    {
        const sandbox::Json env = demo.answer("/v1/bill/sale/query/list", sandbox::Json{{"type", "SALE"}, {"status", "ALL"}});
        return size_t(env["data"]["total"].get<int64_t>());
    }
    // The member chooser has its own tests: here it hands over 张伟 (120.00 stored) at once.
    void standInMemberChooser()
    {
        memberChosen = Company::fromJson(Json{{"id", 102}, {"name", "张伟"}, {"phone", "13700000002"}, {"is_sys", 0},
                                              {"status", 1}, {"prepaid_amt", 120.0}});
    }
    void chooseMember()
    {
        logic->gotoChooseCompany();
        ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().base.company_id == 102 && logic->company().id == 102; }));
        testkit::spin(100);
    }
    // A quick tap: real mouse events, the debounce clock moved on so that every tap counts.
    void quickTap(QWidget *w, QPoint at = {})
    {
        if (!w || !w->isVisible())
            return;
        now = now.addSecs(2);
        MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }
    void pressEnter()
    {
        keyMs += 400; // alone, not the end of a scanned code
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    }
    // The shown one: a tab's earlier content may wait for its deletion beside the new one.
    QWidget *child(QWidget *in, const char *name) const
    {
        if (in)
            for (QWidget *w : in->findChildren<QWidget *>(QString::fromLatin1(name)))
                if (w->isVisible())
                    return w;
        return nullptr;
    }
    // The way's own step on a shown collect view: its tab first, then what confirms it.
    void confirmOn(HDCollectMoneyView *v, const OneBillWay &way)
    {
        CollectMoneyLogic *c = v->logic();
        if (way.tab < 0) {
            if (QWidget *sure = child(v, "collectOweConfirm"))
                quickTap(sure);
            else
                quickTap(child(v, "collectOwe"));
            return;
        }
        if (c->currentTabIndex() != way.tab) {
            quickTap(child(v, QStringLiteral("collectTab%1").arg(way.tab).toLatin1().constData()));
            return;
        }
        switch (way.tab) {
        case 0: scan(kOneBillPayCode); return;
        case 1: {
            auto *kb = v->findChild<INumberKeyboardView *>();
            if (kb)
                quickTap(kb, kb->keyRect(QStringLiteral("sure")).center().toPoint());
            return;
        }
        case 2:
            if (c->recordAcctIndex() < 0) {
                quickTap(child(v, "collectRecord1"));
                return;
            }
            break;
        case 4:
            if (!child(v, "collectAmt_cash")) {
                quickTap(child(v, "collectWay_cash"));
                return;
            }
            if (!child(v, "collectAmt_alipay")) {
                quickTap(child(v, "collectWay_alipay"));
                return;
            }
            if (v->composeFieldText(CollectMoneyType::cash).toDouble() < 0.5) {
                v->typeComposeAmount(CollectMoneyType::cash, QStringLiteral("1")); // 1.00 cash, 1.00 Alipay
                return;
            }
            break;
        default: break;
        }
        quickTap(child(v, "collectConfirm"));
    }
};

} // namespace

// From the first confirm until the next sale is shown, nothing the clerk does posts the sale
// again: the taps on the view while it waits, the taps and keys while it closes after the answer,
// Enter and 收款 at the cashier while the finished sale is still on the screen.
TEST_P(CashierOneBillFlow, TapsWhileTheCloudIsSlowMakeOneBill)
{
    const OneBillWay way = GetParam();
    if (way.member)
        standInMemberChooser();
    openCashier();
    if (way.member)
        chooseMember();
    scan(kOneBillWater);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.size() == 1; }));
    testkit::spin(50);
    const size_t before = sales();
    sandbox::Behaviour slow;
    slow.delayMs = kOneBillCloudMs;
    slow.handler = [this](const sandbox::RecordedRequest &r) { return demo.answer(kOneBillCreate, r.json()); };
    cloud.setBehaviour(kOneBillCreate, slow);

    tap(cashier->bottomBar()->collectButton());
    HDCollectMoneyView *first = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (first = shown<HDCollectMoneyView>()) != nullptr; }));
    testkit::spin(IBuildPage::kTransitionMs);
    // The way's setup taps (tab, account, ways of the split), then the clerk's burst.
    for (int i = 0; i < 5 && count(kOneBillCreate) == 0; ++i) {
        if (HDCollectMoneyView *v = shown<HDCollectMoneyView>())
            confirmOn(v, way);
        testkit::spin(120);
    }
    const int gaps[] = {60, 140, 300, 90, 220, 180};
    QElapsedTimer clock;
    clock.start();
    qint64 startedAt = -1;
    bool shotWait = false, shotAnswer = false;
    for (int i = 0; clock.elapsed() < 20000; ++i) {
        if (HDCollectMoneyView *v = shown<HDCollectMoneyView>())
            confirmOn(v, way);
        else if (way.scanCode && i % 2 == 0)
            scan(kOneBillPayCode); // the code again, now at the cashier
        else if (cashier->bottomBar() && i % 2 == 0)
            quickTap(cashier->bottomBar()->collectButton());
        if (i % 3 == 2)
            pressEnter();
        testkit::spin(gaps[i % 6]);
        if (!shotWait && count(kOneBillCreate) == 1 && clock.elapsed() > 600) {
            shotWait = true;
            savePicture(QStringLiteral("one_bill_%1_waiting.png").arg(QString::fromLatin1(way.name)), false);
        }
        if (!shotAnswer && logic->collectMoneyLogic->isFinished()) {
            shotAnswer = true;
            savePicture(QStringLiteral("one_bill_%1_answered.png").arg(QString::fromLatin1(way.name)), false);
        }
        if (startedAt < 0 && logic->sale().items.isEmpty())
            startedAt = clock.elapsed();
        if (startedAt >= 0 && clock.elapsed() - startedAt > 1200)
            break; // the next sale is on the screen, and a second of taps on it changed nothing
    }
    if (startedAt < 0)
        savePicture(QStringLiteral("one_bill_%1_stuck.png").arg(QString::fromLatin1(way.name)), false);
    ASSERT_GE(startedAt, 0) << "the next sale never started; creates " << count(kOneBillCreate) << ", tab "
                            << logic->collectMoneyLogic->currentTabIndex() << ", account "
                            << logic->collectMoneyLogic->recordAcctIndex() << ", toast " << toastText().toStdString();
    savePicture(QStringLiteral("one_bill_%1_next_sale.png").arg(QString::fromLatin1(way.name)), false);
    cloud.clearBehaviours();
    demo.install(cloud);
    EXPECT_EQ(count(kOneBillCreate), 1u) << "creates for one tap sequence";
    EXPECT_EQ(sales(), before + 1) << "bills for one sale";
}

INSTANTIATE_TEST_SUITE_P(Ways, CashierOneBillFlow,
                         ::testing::Values(OneBillWay{"cash", false, false, 1}, OneBillWay{"recorded", false, false, 2},
                                           OneBillWay{"scan", false, true, 0}, OneBillWay{"stored_value", true, false, 3},
                                           OneBillWay{"credit", true, false, -1}, OneBillWay{"combined", false, false, 4}),
                         [](const ::testing::TestParamInfo<OneBillWay> &i) { return std::string(i.param.name); });
