// The about page: its version mark and the rows' destinations.
#include "../setting_fixture.h"

#include "common/utils/i_app_info.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/setting/about/about_page.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "common/style/i_colors.h"
#include "ui/component/cell/i_cell_common.h"
#include "ui/pages/other/app_popup/app_popup_center.h"

namespace {

using namespace settingtest;

// Builds the about page in the fixture's window and checks it by what it paints and where a tap
// leads. The version mark and the upgrade dot are read from grabbed pixels and mapped positions,
// so each test sizes and shows the page and lets it settle before it measures or clicks. An
// agreement row is followed through the router: the tap must put a web route on top, and the
// entrance, title and address are read from that route's arguments.
class AboutPageTest : public SettingFixture {};

TEST_F(AboutPageTest, VersionMarkAndRows)
{
    auto *page = new AboutPage(window.get());
    page->resize(900, 700);
    page->show();
    settle();
    EXPECT_EQ(page->versionMark()->plainText(), QStringLiteral("V") + IAppInfo::version());
    // The mark's frame is painted: its edge in the border colour at 60 %, white inside.
    auto *frame = page->findChild<AboutVersionMark *>();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isAncestorOf(page->versionMark()));
    const QImage markShot = frame->grab().toImage();
    const QColor edge = markShot.pixelColor(markShot.width() / 2, 0);
    const QColor border = IColors::c_border_color(Opa::p60);
    // A translucent colour over white comes out as c * a + (1 - a) per channel: at 60 %, a channel
    // of 0.5 becomes 0.5 * 0.6 + 0.4 = 0.7.
    const QColor expected = QColor::fromRgbF(border.redF() * border.alphaF() + (1 - border.alphaF()),
                                             border.greenF() * border.alphaF() + (1 - border.alphaF()),
                                             border.blueF() * border.alphaF() + (1 - border.alphaF()));
    // The margin of 24 levels lets a softened edge pass. It could also let plain white pass for a
    // light border, so the next check asks for a red below 250 as well.
    EXPECT_LE(std::abs(edge.red() - expected.red()), 24) << edge.name().toStdString();
    EXPECT_LT(edge.red(), 250) << "a border is drawn";
    EXPECT_EQ(markShot.pixelColor(2, markShot.height() / 2).rgb(), QColor(Qt::white).rgb());
    for (const char *t : {"服务协议", "隐私政策", "个人信息收集清单", "第三方信息共享清单", "版本更新"})
        EXPECT_NE(page->row(QString::fromUtf8(t)), nullptr) << t;
    EXPECT_EQ(page->upgradeDotColor(), IUpgradeHelper().hasUpgrade() ? IColors::c_text_red() : QColor(Qt::white));

    // The dot stands 5 after the title's text, not at the far end by the arrow.
    IArrowChooseCell *upgrade = page->row(QStringLiteral("版本更新"));
    auto *dot = upgrade->findChild<QWidget *>(QStringLiteral("AboutUpgradeDot"));
    auto *title = upgrade->findChild<ICommonText *>(QStringLiteral("cellTitle"));
    ASSERT_NE(dot, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->plainText(), QStringLiteral("版本更新"));
    EXPECT_EQ(dot->size(), QSize(5, 5));
    // Both boxes are mapped into the row's own coordinates, because positions taken from different
    // parents can't be subtracted.
    const QRect titleBox(title->mapTo(upgrade, QPoint(0, 0)), title->size());
    const QRect dotBox(dot->mapTo(upgrade, QPoint(0, 0)), dot->size());
    // QRect::right() is the last column inside the box, hence the - 1: a title ending at column 75
    // and a dot starting at 81 leave 81 - 75 - 1 = 5 free columns.
    EXPECT_EQ(dotBox.left() - titleBox.right() - 1, 5);
    // The title must be no wider than its text, or the gap above would be measured from a
    // stretched box.
    EXPECT_EQ(titleBox.width(), title->sizeHint().width());
    EXPECT_LT(dotBox.right(), upgrade->arrow()->mapTo(upgrade, QPoint(0, 0)).x() - 100);
    // Its middle shows the colour of the upgrade state.
    const QImage img = dot->grab().toImage();
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2).rgb(), page->upgradeDotColor().rgb());
}

TEST_F(AboutPageTest, AgreementRowsOpenTheirWebEntries)
{
    auto *page = new AboutPage(window.get());
    page->resize(900, 700);
    page->show();
    settle();
    struct Row {
        const char *title;
        WebEntrance entrance;
        const char *path;
        const char *webTitle;
    };
    const Row rows[] = {
        {"服务协议", WebEntrance::userAgreement, "/license/user-agreement.html", "Velmora用户协议"},
        {"隐私政策", WebEntrance::privacyAgreement, "/license/retail-privacy-agreement.html", "VelmoraAI零售隐私政策"},
        {"个人信息收集清单", WebEntrance::userInfoCollection, "/license/retail-personal-information-collection-list.html", "个人信息收集清单"},
        {"第三方信息共享清单", WebEntrance::thirdPartyInfoShare, "/license/retail-sdk-privacy.html", "第三方信息共享清单"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.title);
        EXPECT_EQ(AboutPage::agreementEntrance(QString::fromUtf8(r.title)), r.entrance);
        click(page->row(QString::fromUtf8(r.title))->box());
        settle(400);
        ASSERT_NE(main->topRoute(), nullptr);
        ASSERT_EQ(main->topRoute()->name(), QStringLiteral("/common_web"));
        // The pointer form of any_cast gives null on another type instead of throwing. Both args
        // and send point into the top route's settings, so they are read before the pop below.
        const auto *args = std::any_cast<SendArguments>(&main->topRoute()->settings().arguments);
        ASSERT_NE(args, nullptr);
        const auto *send = args->paramsAs<CommonWebSend>();
        ASSERT_NE(send, nullptr);
        EXPECT_EQ(send->entrance, r.entrance);
        EXPECT_EQ(send->title, QString::fromUtf8(r.webTitle));
        EXPECT_TRUE(send->url.endsWith(QString::fromUtf8(r.path))) << send->url.toStdString();
        // Back to the about page, so that the next row can be clicked and the next top route is
        // its own.
        IRouter::pop();
        settle(400);
    }
    EXPECT_EQ(AboutPage::agreementEntrance(QStringLiteral("版本更新")), WebEntrance::none);
}

} // namespace
