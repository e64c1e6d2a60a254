// Pictures of the consent page, the upgrade reminder and the guide cards at 1366 x 768 for a
// person to look at: <build>/pictures/popup_*.png
#include "popup_fixture.h"
#include "../page_window.h"
#include "animations.h"

#include "ui/pages/other/app_popup/upgrade_alert_view.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_center.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_entry_view.h"
#include "ui/pages/user_center/user/first_privacy/agree_privacy_alert_view.h"
#include "ui/pages/user_center/user/first_privacy/first_privacy_page.h"

#include <QDir>
#include <QLabel>
#include "pictures.h"

using namespace popuptest;

namespace {

// Adds a picture folder to the pop-up window. The cases open each view over the fixture's
// placeholder route, wait until it is on top, and grab the whole window, so what lies under a
// dialog is in the picture too.
class PopupPictures : public PopupFixture {
protected:
    QString dir;
    void SetUp() override
    {
        // The window and navigator exist only after the base set-up.
        PopupFixture::SetUp();
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
    }
    void shoot(const QString &name)
    {
        // Order matters: removed pages go first, then pending layouts are applied, then the
        // transition runs out, so the grab shows final geometry.
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(350); // past the page transition
        const QImage shot = window->grab().toImage();
        // Holds only at the fixture's own size and a device pixel ratio of 1. Being an EXPECT, a
        // mismatch still saves the picture.
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QLatin1Char('/') + name));
    }
};

// The upgrade reminder at both window sizes.
TEST_F(PopupPictures, UpgradeReminderAtBothWindowSizes)
{
    for (QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        // No layout ties the navigator to the window, so it has to be resized by hand.
        main->setGeometry(QRect(QPoint(0, 0), size));
        UpgradeAlertView::show(false, {}, QStringLiteral("1. 收银台支持组合支付\n2. 修复若干问题\n3. 商品列表支持按库存排序\n4. 报表新增会员消费分析"),
                               {}, {});
        ASSERT_NE(waitTop<UpgradeAlertView>(), nullptr);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_TRUE(testkit::waitTransitionsDone());
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), size);
        EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/popup_upgrade_%1x%2.png").arg(size.width()).arg(size.height())));
        // Without this pop, the 1920 x 1080 pass could find the first pass's reminder still on top
        // and not wait for its own.
        IRouter::pop();
        settle();
    }
}

TEST_F(PopupPictures, ConsentUpgradeAndGuides)
{
    FirstPrivacyPage::registerPage();
    IRouter::pushReplacementNamed(SendArguments(QStringLiteral("/first_privacy")));
    ASSERT_NE(waitTop<AgreePrivacyAlertView>(), nullptr);
    shoot(QStringLiteral("popup_consent.png"));
    // Puts the window back to its first size, which the size check in the later shoot calls relies
    // on.
    pagetest::shootBothSizes(window.get(), main, QStringLiteral("popup_consent"));
    IRouter::pop();
    settle();

    UpgradeAlertView::show(false, {}, QStringLiteral("1. 收银台支持组合支付\n2. 修复若干问题\n3. 商品列表支持按库存排序\n4. 报表新增会员消费分析"),
                           {}, {});
    ASSERT_NE(waitTop<UpgradeAlertView>(), nullptr);
    shoot(QStringLiteral("popup_upgrade.png"));
    IRouter::pop();
    settle();

    // A stand-in cashier body with its first cart row, under the cashier guide's cards.
    auto *page = new QWidget(topWidget());
    // The name limits the grey background to this widget, while the QLabel rule reaches the cart
    // row below it.
    page->setObjectName(QStringLiteral("pictureCashier"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#pictureCashier { background: #EEF1F5; } QLabel { background: white; padding-left: 16px; }"));
    page->setGeometry(QRect(QPoint(0, 0), kWindow));
    auto *row = new QLabel(QStringLiteral("农夫山泉饮用天然水 550ml    ×1    ￥2.00"), page);
    row->setGeometry(0, 300, 400, 60);
    // A child added to a parent already visible stays hidden until it is shown; this shows the row
    // with it.
    page->show();
    auto *center = new HDNewerGuideCenter(page);
    // Gives the row in window coordinates, worked out at each call. It holds the row by plain
    // pointer, so it must not be called once the page is deleted.
    center->firstCartRowRect = [row] { return QRect(row->mapTo(row->window(), QPoint(0, 0)), row->size()); };
    center->scanView(page);
    IGuideHelper().startGuide(GuideType::cashier);
    shoot(QStringLiteral("popup_guide_cashier_scan.png"));
    // The step is set by hand, so no goods has to be scanned to reach the next card.
    IGuideHelper().setGuideStep(GuideType::cashier, 1);
    shoot(QStringLiteral("popup_guide_cashier_scanning.png"));
    IGuideHelper().setGuideStep(GuideType::cashier, 2);
    shoot(QStringLiteral("popup_guide_cashier_added.png"));
    // The guide ends while the row it may ask about still exists; only then is the page deleted.
    IGuideHelper().resetGuideType();
    delete page;

    // One finished task between two open ones puts both states in the data behind the picture.
    IGuideHelper().taskCache = Json::array(
        {Json{{"name", "AI营销"}, {"desc", "用AI生成一个促销活动方案"}, {"finish_status", false}, {"type", 1001}},
         Json{{"name", "快速收银"}, {"desc", "完成第一笔收银"}, {"finish_status", true}, {"type", 1002}},
         Json{{"name", "新增商品"}, {"desc", "扫码新增第一个商品"}, {"finish_status", false}, {"type", 1003}}});
    auto *entry = new HDNewerGuideEntryView(topWidget());
    entry->setGeometry(QRect(QPoint(0, 0), kWindow));
    entry->show();
    shoot(QStringLiteral("popup_guide_entry.png"));
}

} // namespace
