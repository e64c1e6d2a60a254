// A clerk whose rights leave the goods area one sub-tab (the stocktakes): the frame's title bar
// shows that one tab as a bar, in the real main window at both window sizes. (Other areas have
// theirs in their own flows.)
#include "frame_flow_fixture.h"

#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/product/tab/common/tab_product_logic.h"

namespace {

using frametest::FrameFlowFixture;

class OneGoodsSubTabFlow : public FrameFlowFixture, public ::testing::WithParamInterface<QSize> {};

} // namespace

TEST_P(OneGoodsSubTabFlow, TheTitleBarShowsTheOneTab)
{
    const QSize size = GetParam();
    signIn(false);
    servePermissions({160});
    openMainWindow(size);
    ASSERT_NE(frame(), nullptr);
    openMenu(QStringLiteral("商品"), MenuMark::product);
    if (HasFatalFailure())
        return;
    ASSERT_NE(DI::find<TabProductLogic>(), nullptr);
    EXPECT_EQ(DI::find<TabProductLogic>()->tabs(), QStringList{QStringLiteral("盘点")});
    ISlidingSegmentBase *bar = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] {
        for (auto *b : frame()->findChildren<ISlidingSegmentBase *>(QStringLiteral("ProductTitleTabs")))
            if (b->isVisible())
                bar = b;
        return bar != nullptr;
    })) << "a one-tab bar in the title";
    EXPECT_EQ(bar->count(), 1);
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(frame()->centerTitle()->title(), nullptr) << "no plain title beside the bar";
    savePicture(QStringLiteral("one_goods_sub_tab_%1x%2.png").arg(size.width()).arg(size.height()));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, OneGoodsSubTabFlow, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize> &info) { return "w" + std::to_string(info.param.width()); });
