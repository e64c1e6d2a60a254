// The cashier's beginner guide in the real window against the demo shop, at both window sizes: the
// cashier page stands right of the menu column and below the top bar, and the guide's cards are
// placed over that page in its own numbers.
#include "frame_flow_fixture.h"
#include "rebuilds.h"

#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_center.h"

namespace {

using frametest::CashierFrameFlow;

const std::string kGuideByCode = "/v1/baseinfo/product/query/by/code";
const QString kGuideWater = QStringLiteral("6952601815900"); // the shop's 矿泉水

class CashierGuideFlow : public CashierFrameFlow, public ::testing::WithParamInterface<QSize> {
protected:
    QString sizeName() const { return QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height()); }
    void TearDown() override
    {
        IGuideHelper()._startOver();
        CashierFrameFlow::TearDown();
    }
    QPoint onPage(QWidget *w) const { return w->mapTo(cashier, QPoint(0, 0)); }
};

TEST_P(CashierGuideFlow, CardsStandOverTheCashierPage)
{
    openMainWindow(GetParam());
    ASSERT_NE(cashier = openCashierTab(), nullptr);
    logic = DI::find<CashierLogic>();
    ASSERT_NE(logic, nullptr);
    const QPoint pageAt = cashier->mapTo(window.get(), QPoint(0, 0));
    ASSERT_GT(pageAt.x(), 0) << "right of the menu column";
    ASSERT_GT(pageAt.y(), 0) << "below the top bar";
    HDNewerGuideOverlay *overlay = cashier->guideOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());

    // The guide's sample code answers as the shop's water.
    const Json water = demo.answer(kGuideByCode, Json{{"code", kGuideWater.toStdString()}});
    ASSERT_TRUE(water.is_object() && water.contains("data")) << water.dump();
    cloud.setData(kGuideByCode, water["data"]);

    IGuideHelper().startGuide(GuideType::cashier);
    ASSERT_EQ(overlay->cardKind(), QStringLiteral("scan"));
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(onPage(overlay->card()), QPoint(200, 100));
    savePicture(QStringLiteral("cashier_guide_scan_%1.png").arg(sizeName()));

    tap(overlay->card()->findChild<ICustomButton *>(QStringLiteral("模拟扫码")));
    EXPECT_EQ(overlay->cardKind(), QStringLiteral("scanning"));
    EXPECT_EQ(onPage(overlay->card()).x(), int(GetParam().width() / 2.0 - 100 - HDNewerGuideCenter::kCardWidth / 2.0));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic->sale().items.size() == 1; })) << askedPaths();
    ASSERT_TRUE(testkit::waitUntil([overlay] { return overlay->cardKind() == QLatin1String("added"); }, 3000));
    ASSERT_TRUE(testkit::waitRebuildsDone());
    settle();
    // The first row's width and top (the cashier keeps them in window numbers) place the card on
    // the page as they stand.
    const QRect row = cashier->guideCenter()->firstCartRowRect();
    ASSERT_TRUE(row.isValid() && !row.isEmpty());
    EXPECT_EQ(onPage(overlay->card()), QPoint(row.width(), row.top() - row.height()));
    EXPECT_TRUE(overlay->card()->isVisible());
    savePicture(QStringLiteral("cashier_guide_added_%1.png").arg(sizeName()));

    tap(overlay->card()->findChild<ICustomButton *>(QStringLiteral("完成")));
    ASSERT_TRUE(testkit::waitUntil([] { return IGuideHelper().guideType == GuideType::none; })) << askedPaths();
    settle();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(logic->sale().items.size(), 1) << "the sample line stays a normal cart line";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CashierGuideFlow, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace
