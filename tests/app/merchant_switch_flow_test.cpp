// 切换商户 from the account pop-up of an open frame, in the real main window the program's start-up
// opens: the merchant list over the frame, the other merchant tapped, and the frame that the login
// opens in place of the old one works on its own controller: its tabs answer and its cashier scans.
#include "frame_flow_fixture.h"

#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/user_center/user/corp/choose_corp_page.h"

namespace {

using frametest::FrameFlowFixture;

const QString kSwitchWater = QStringLiteral("6952601815900"); // 矿泉水

class MerchantSwitchFlow : public FrameFlowFixture {
protected:
    QString topName() const { return main && main->topRoute() ? main->topRoute()->name() : QString(); }
    bool waitTop(const QString &name, int ms = 8000)
    {
        return testkit::waitUntil([&] { return topName() == name; }, ms);
    }
    // A press where a person presses: on the control that lies at that point of the widget.
    void tapInside(QWidget *area, QPoint at = {})
    {
        ASSERT_NE(area, nullptr);
        const QPoint p = at.isNull() ? area->rect().center() : at;
        QWidget *target = area->childAt(p);
        if (!target)
            target = area;
        tap(target, target->mapFrom(area, p));
    }
    // The account has two merchants; the branch logs in as its owner too.
    void serveTwoMerchants()
    {
        const auto row = [](int64_t id, const char *name) {
            return Json{{"uid", 10001}, {"corp_id", id}, {"is_owner", 1}, {"name", name}, {"user_status", 1},
                        {"status", 1}, {"is_hidden", false}, {"can_use_shop_num", 1}, {"service_type", 2}};
        };
        cloud.setData("/v1/corporation/list", Json{{"list", Json::array({row(2001, "VelmoraAI演示店"), row(2002, "城东分店")})}});
        cloud.setData("/v1/corporation/login", Json{{"access_token", "branch-corp-token"}, {"operator_name", "店长小林"},
                                                    {"is_owner", 1}, {"corp_id", 2002}, {"industry", "便利店"}});
    }
    QWidget *corpCell(ChooseCorpPage *page, const QString &name) const
    {
        for (QWidget *cell : page->findChildren<QWidget *>(QStringLiteral("corpCell")))
            for (ICommonText *t : cell->findChildren<ICommonText *>(QStringLiteral("corpName")))
                if (t->plainText() == name)
                    return cell;
        return nullptr;
    }
};

} // namespace

TEST_F(MerchantSwitchFlow, TheNewMerchantsFrameAnswersTabsAndScans)
{
    serveTwoMerchants();
    openMainWindow(kFlowWindow);
    ASSERT_NE(frame(), nullptr);

    // A sale of the first merchant put aside with F4.
    {
        HDTabCashierPage *first = openCashierTab();
        ASSERT_NE(first, nullptr);
        CashierLogic *firstLogic = first->logic();
        scan(kSwitchWater);
        ASSERT_TRUE(testkit::waitUntil([&] { return firstLogic->sale().items.size() == 1; })) << askedPaths();
        keyMs += 400; // hot keys need a pause after the scanner's keys
        QTest::keyClick(window->windowHandle(), Qt::Key_F4);
        ASSERT_TRUE(testkit::waitUntil([&] { return firstLogic->waitFinishSales().size() == 1; }));
        ASSERT_TRUE(firstLogic->sale().items.isEmpty());
    }
    QPointer<CommonTabPage> oldFrame = frame();
    QPointer<CommonTabLogic> oldLogic = oldFrame->logic();
    ASSERT_NE(oldLogic, nullptr);

    tapInside(frame()->tailing()->userArea());
    HDMainstayPopupView *account = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (account = onTop<HDMainstayPopupView>()) != nullptr; }));
    testkit::spin(IBuildPage::kTransitionMs + 50);
    tap(account->switchButton());
    ASSERT_TRUE(waitTop(QStringLiteral("/choose_corp"))) << topName().toStdString();
    auto *chooser = qobject_cast<ChooseCorpPage *>(topWidget());
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return chooser->logic()->loaded(); })) << askedPaths();
    settle();
    testkit::spin(IBuildPage::kTransitionMs + 50);
    tap(corpCell(chooser, QStringLiteral("城东分店")));

    ASSERT_TRUE(testkit::waitUntil([&] { return topName() == QStringLiteral("/common_tab") && !oldFrame; }, 15000))
        << topName().toStdString() << " " << askedPaths();
    EXPECT_EQ(cloud.lastRequest("/v1/corporation/login")->json()["id"], 2002);
    EXPECT_EQ(UserStorage::getBaseCorp<BaseCorporation>().corp_id, 2002);
    settle();
    testkit::spin(IBuildPage::kTransitionMs + 50);
    settle();

    // The old frame's controller went with its route; the new frame holds one of its own.
    EXPECT_TRUE(oldLogic.isNull());
    CommonTabPage *fresh = frame();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->logic(), nullptr) << "the new frame lost its controller";
    EXPECT_EQ(DI::find<CommonTabLogic>(), fresh->logic());
    savePicture(QStringLiteral("merchant_switch_new_frame.png"));

    // A tab switch answers, and the cashier scans into the new merchant's bill.
    openMenu(QStringLiteral("会员"), MenuMark::member);
    if (HasFatalFailure())
        return;
    HDTabCashierPage *cashier = openCashierTab();
    ASSERT_NE(cashier, nullptr);
    CashierLogic *logic = cashier->logic();
    ASSERT_NE(logic, nullptr);
    // The first merchant's suspended sale is not offered here.
    EXPECT_TRUE(logic->waitFinishSales().isEmpty());
    EXPECT_FALSE(logic->canGetWaitFinishSale());
    scan(kSwitchWater);
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.size() == 1; })) << askedPaths();
    savePicture(QStringLiteral("merchant_switch_cashier.png"));
}
