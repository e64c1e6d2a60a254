// The program at its design size, 1366 x 768, through its own start-up against the demo shop:
// every desktop page and editor keeps its controls inside the window without a sideways scroll,
// and the cashier's goods tiles read name, stock and price whole there and at 1920 x 1080.
#include "frame_flow_fixture.h"
#include "animations.h"

#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/pages/shared/func_setting_center.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace {

using frametest::FrameFlowFixture;

// The visible controls of window that stand (partly) beyond its left or right edge, and the
// scrolling areas that scroll sideways; each named by class, object name and where it lies. A
// control inside one already named is not named again.
QStringList sidewaysFaults(QWidget *window)
{
    const int width = window->width();
    QList<QWidget *> faulty;
    QStringList out;
    const auto name = [](const QWidget *w) {
        return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName();
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != window || w->width() <= 0 || w->height() <= 0)
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w); area && area->horizontalScrollBar()->maximum() > 0) {
            faulty << w;
            out << QStringLiteral("%1 scrolls sideways by %2").arg(name(w)).arg(area->horizontalScrollBar()->maximum());
            continue;
        }
        if (r.left() < 0 || r.right() >= width) {
            faulty << w;
            out << QStringLiteral("%1 lies at x %2..%3").arg(name(w)).arg(r.left()).arg(r.right());
        }
    }
    // Only the outermost of each nest.
    QStringList kept;
    for (int i = 0; i < faulty.size(); ++i) {
        bool inner = false;
        for (QWidget *p = faulty[i]->parentWidget(); p && !inner; p = p->parentWidget())
            inner = faulty.contains(p);
        if (!inner)
            kept << out[i];
    }
    return kept;
}

class DesignSizeFlow : public FrameFlowFixture {
protected:
    // Waits for the route's slide and the page's first answers, and for what those set moving: a
    // page measured mid-slide stands partly beyond the window.
    void settleRoute()
    {
        settle();
        EXPECT_TRUE(testkit::waitTransitionsDone());
        testkit::waitAnswered();
        settle();
        EXPECT_TRUE(testkit::waitTransitionsDone());
    }
};

// The desktop routes a clerk or an owner reaches from the frame; the phone pages, the developer
// pages, the start-up roads and the pages hosted by another program (web page, camera) are not
// desktop pages of this window.
QStringList desktopRoutes()
{
    QStringList out;
    for (const QString &key : IBuildPage::fullPageKeys()) {
        if (key.startsWith(QLatin1String("/mobile_")) || key.startsWith(QLatin1String("/test_")))
            continue;
        static const QStringList skipped = {"/", "/splash", "/common_tab", "/login_register", "/first_privacy",
                                            "/common_web", "/scan_code"};
        if (!skipped.contains(key))
            out << key;
    }
    return out;
}

TEST_F(DesignSizeFlow, EveryDesktopPageFitsTheWindowWithoutSidewaysScroll)
{
    openFrame();
    ASSERT_EQ(window->size(), QSize(1366, 768));
    QStringList faults;
    // The frame's tabs, as the menu offers them.
    const QList<IMenu> menus = frame()->logic()->menus();
    ASSERT_FALSE(menus.isEmpty());
    for (const IMenu &menu : menus) {
        openMenu(menu.title, menu.mark);
        settleRoute();
        for (const QString &f : sidewaysFaults(window.get()))
            faults << QStringLiteral("tab %1: %2").arg(menu.title, f);
    }
    // Every desktop route, opened over the frame and closed again.
    QStringList walked;
    for (const QString &key : desktopRoutes()) {
        const int depth = main->depth();
        IRouter::jumpToNextPage(SendArguments(key));
        settleRoute();
        if (main->depth() == depth + 1) {
            walked << key;
            for (const QString &f : sidewaysFaults(window.get()))
                faults << QStringLiteral("%1: %2").arg(key, f);
            IRouter::pop();
        }
        settleRoute();
        // A page that opened something over itself (a dialog) is closed with it.
        while (main->depth() > depth) {
            IRouter::pop();
            settleRoute();
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The walk reached the pages, the goods editor among them.
    EXPECT_TRUE(walked.contains(QStringLiteral("/hd_product_add"))) << walked.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(walked.size(), desktopRoutes().size() * 3 / 4) << walked.join(QLatin1Char(' ')).toStdString();
}

// The cashier's goods tiles at the design size and at 1920 x 1080: every demo goods reads its
// name, its stock line and its price whole (the picture gives way where the tile is narrow).
// The frame's title stands off the menu's edge.
class DesignSizeCashier : public DesignSizeFlow, public ::testing::WithParamInterface<QSize> {};

TEST_P(DesignSizeCashier, GoodsTilesReadNameStockAndPriceWhole)
{
    const QSize size = GetParam();
    openMainWindow(size);
    ASSERT_EQ(window->size(), size);
    ASSERT_NE(openCashierTab(), nullptr);
    ChooseProductLogic *goods = ChooseProductHelper::findChooseProductLogic(BillType::sale);
    ASSERT_NE(goods, nullptr);
    ASSERT_TRUE(testkit::waitUntil([goods] { return !goods->isLoadingProducts() && !goods->products().isEmpty(); }));
    HDChooseProductView *panel = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (panel = shown<HDChooseProductView>()) && panel->grid()->listView(); }));
    settle();
    testkit::spin(200);
    ASSERT_TRUE(FuncSettingCenter::isEnableProductStock()) << "the demo shop shows stock";
    const GridDelegate grid = HDChooseProductView::gridFor(BillType::sale, panel->screenWidth());
    int checked = 0;
    for (int i = 0; i < goods->products().size(); ++i) {
        const QRect tile = panel->tileRect(i);
        if (!tile.isValid())
            continue;
        const ProductTransItem &row = goods->products().at(i);
        const HDChooseProductCell cell(grid.mainAxisExtent, BillType::sale, false, false, row);
        const HDChooseProductCell::Shown shownLines = cell.shown(tile);
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(shownLines.name, row.name);
        EXPECT_EQ(shownLines.stock, cell.stockText());
        EXPECT_EQ(shownLines.price, cell.priceText());
        EXPECT_GE(shownLines.text.width(), HDChooseProductCell::kTextRoom);
        ++checked;
    }
    EXPECT_GE(checked, 6) << "the tiles on the first screen at least";

    // The title "收银台" keeps the page's padding from the menu.
    ICommonText *title = nullptr;
    for (ICommonText *t : frame()->findChildren<ICommonText *>())
        if (t->isVisible() && t->plainText() == QStringLiteral("收银台"))
            title = t;
    ASSERT_NE(title, nullptr);
    QWidget *menu = frame()->tabBar();
    const int menuRight = menu->mapTo(window.get(), QPoint(menu->width(), 0)).x();
    EXPECT_GE(title->mapTo(window.get(), QPoint(0, 0)).x() - menuRight, 16);
    savePicture(QStringLiteral("cashier_tiles_%1.png").arg(size.width()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesignSizeCashier, ::testing::Values(QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize> &i) { return "w" + std::to_string(i.param.width()); });

} // namespace
