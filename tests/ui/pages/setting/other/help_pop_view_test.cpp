// The desktop help pop-ups offscreen over the main navigator: where the customer-service card
// stands, what "在线咨询" hands to the system, the user-group panel, and their pictures.
#include "../setting_fixture.h"

#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/other/customer_service/hd_customer_service_pop_view.h"
#include "ui/pages/setting/other/customer_service_helper.h"
#include "ui/pages/setting/other/hd_customer_interact_pop_view.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace {

using namespace settingtest;

const std::string kHelpPopConfigPath = "/v1/system/config/global/query/bykey";

// QDesktopServices calls its handler by slot name, so this must be a QObject with the Q_OBJECT
// macro and a slot spelled "open"; the .moc include at the end of the file supplies the
// meta-object code for it.
class HelpPopUrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they arrived, each in the form QUrl::toString() gives it rather than
    // the raw text of the configuration.
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

class HelpPopViews : public SettingFixture {
protected:
    HelpPopUrlCatcher catcher;

    void SetUp() override
    {
        SettingFixture::SetUp();
        // From here on a link with one of these schemes reaches the catcher and not a real browser
        // or mail program. A scheme a test expects to see opened has to be in this list and in the
        // one in TearDown.
        for (const char *scheme : {"http", "https", "tel", "mailto", "weixin"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    }
    void TearDown() override
    {
        // URL handlers are registered for the whole process, so they would outlive this test and
        // still point at its catcher. They are removed while the catcher, a member of the fixture,
        // is alive.
        for (const char *scheme : {"http", "https", "tel", "mailto", "weixin"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        SettingFixture::TearDown();
    }
    // Serves the help configuration and loads it, as every opener does first.
    void loadHelp(const Json &items)
    {
        // The entries travel as a string: config_value holds the dumped text of the JSON array,
        // not the array itself.
        cloud.setData(kHelpPopConfigPath, Json{{"config_value", items.dump()}});
        bool loaded = false;
        IAdCenter::instance().loadCustomerServiceInfo(ApiContext::none(), [&loaded] { loaded = true; });
        // The load answers through a callback, so the helper waits for the flag. A failed ASSERT
        // here leaves only loadHelp; the calling test goes on.
        ASSERT_TRUE(testkit::waitUntil([&] { return loaded; }));
    }
    // Searches all descendants of the main window and gives null when no such view exists, which
    // is how the tests tell that a pop-up has gone.
    template <typename View>
    View *shown() const
    {
        return window->findChild<View *>();
    }
    QString topRoute() const { return main->topRoute() ? main->topRoute()->name() : QString(); }
};

// Opens, measures and closes the card once per row. Each row ends by proving the view is gone,
// since a leftover one could be what shown finds in the next row.
TEST_F(HelpPopViews, ServiceCardStandsWhereTheOpenerAsks)
{
    loadHelp(Json::array({Json{{"type", 1}, {"after_tel", "400-000-0000"}},
                          Json{{"type", 3}, {"content", "工作日 9:00-18:00"}, {"after_vip_pc_url", "https://kf.example.com/chat"}}}));
    // In each row exactly one of top and bottom is -1, so the card is judged by the edge it is
    // aligned to and its height stays free.
    struct Row {
        const char *name;
        HDCustomerServicePopArgs args;
        int left;
        int top;    // -1: judged by the bottom
        int bottom; // distance of the card's lower edge from the window's, -1: judged by the top
    };
    // QMargins takes left, top, right, bottom. With (966, 71, 0, 0) and top alignment the card
    // starts at x 966, y 71; with (10, 0, 0, 50) and bottom alignment it starts at x 10 and ends
    // 50 above the window's lower edge. Empty arguments have to give 80 and 20.
    const Row rows[] = {
        {"web page: defaults", {}, 80, -1, 20},
        {"top bar", {.mainAxisAlignment = Qt::AlignTop, .padding = QMargins(966, 71, 0, 0)}, 966, 71, -1},
        {"bottom with a margin", {.mainAxisAlignment = Qt::AlignBottom, .padding = QMargins(10, 0, 0, 50)}, 10, -1, 50},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        bool closed = false;
        // The table is const and shared, so each turn works on a copy whose onClosed points at
        // this turn's own flag.
        HDCustomerServicePopArgs args = r.args;
        args.onClosed = [&closed] { closed = true; };
        ASSERT_NE(HDCustomerServicePopView::show(args), nullptr);
        settle(300);
        auto *view = shown<HDCustomerServicePopView>();
        ASSERT_NE(view, nullptr);
        // The card's position is relative to its parent; mapTo turns it into window coordinates,
        // the ones the table is written in.
        const QRect card(view->card()->mapTo(window.get(), QPoint()), view->card()->size());
        EXPECT_EQ(card.left(), r.left);
        EXPECT_LE(card.width(), 380);
        EXPECT_GT(card.height(), 100);
        if (r.top >= 0) {
            EXPECT_EQ(card.top(), r.top);
        }
        if (r.bottom >= 0) {
            // QRect::bottom() is top + height - 1: a card at top 100 with height 200 reports 299
            // while its edge is at 300. The + 1 makes up for that.
            EXPECT_EQ(kWindow.height() - (card.bottom() + 1), r.bottom);
        }
        EXPECT_EQ(view->hotlineText()->plainText(), QStringLiteral("客服热线：400-000-0000"));
        EXPECT_EQ(view->contentText()->plainText(), QStringLiteral("工作日 9:00-18:00"));
        // A tap outside every control closes the pop-up.
        click(view, QPoint(card.right() + 40 < view->width() ? card.right() + 40 : 5, 5));
        settle(300);
        EXPECT_TRUE(closed);
        EXPECT_EQ(shown<HDCustomerServicePopView>(), nullptr);
    }
    // The type 3 entry carried an address in every row, yet showing and dismissing the card must
    // not open it.
    EXPECT_TRUE(catcher.opened.isEmpty());
}

// The area closes the card on a tap, a press and its release in one place; a press dragged away
// before its release keeps it open.
TEST_F(HelpPopViews, ServiceCardClosesOnATapButNotOnADrag)
{
    loadHelp(Json::array({Json{{"type", 1}, {"after_tel", "400-000-0000"}}}));
    bool closed = false;
    ASSERT_NE(HDCustomerServicePopView::show({.onClosed = [&closed] { closed = true; }}), nullptr);
    settle(300);
    auto *view = shown<HDCustomerServicePopView>();
    ASSERT_NE(view, nullptr);
    // A point near the upper right corner of the view, away from the default card at the lower
    // left, so the events concern the area around the card.
    const QPoint from(view->width() - 40, 40);
    // Sends the event straight to the view and returns once it is handled. The held argument is
    // the button state after the event, hence LeftButton for press and move but NoButton for a
    // release.
    const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    // The release comes 120 pixels below the press, far enough to count as a drag and not a tap.
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, 120), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, 120), Qt::NoButton);
    settle(300);
    EXPECT_FALSE(closed);
    // Comparing with the earlier pointer also rules out a card that was closed and opened anew.
    EXPECT_EQ(shown<HDCustomerServicePopView>(), view);
    // A press alone closes nothing either; its release does.
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    settle(300);
    EXPECT_EQ(shown<HDCustomerServicePopView>(), view);
    send(QEvent::MouseButtonRelease, from, Qt::NoButton);
    settle(300);
    EXPECT_TRUE(closed);
    EXPECT_EQ(shown<HDCustomerServicePopView>(), nullptr);
}

// The card drawn before the configuration has come and drawn again after: the second draw shows
// the entries loaded meanwhile.
TEST_F(HelpPopViews, ServiceCardReadsItsEntriesAtEachDraw)
{
    // Shown on purpose before loadHelp, the reverse of the other tests' order.
    ASSERT_NE(HDCustomerServicePopView::show(), nullptr);
    settle(300);
    auto *view = shown<HDCustomerServicePopView>();
    ASSERT_NE(view, nullptr);
    // With no entry loaded only the fixed prefix is drawn. This needs the shared IAdCenter
    // instance to hold no type 1 entry when the test begins.
    EXPECT_EQ(view->hotlineText()->plainText(), QStringLiteral("客服热线："));
    EXPECT_EQ(view->contentText()->plainText(), QString());
    loadHelp(Json::array({Json{{"type", 1}, {"after_tel", "400-111-2222"}}, Json{{"type", 3}, {"content", "周末也在线"}}}));
    // repaint() draws at once, where update() would only queue a draw. The texts are asked for
    // again afterwards through the view's accessors, not kept from the first draw.
    view->repaint();
    settle(60);
    EXPECT_EQ(view->hotlineText()->plainText(), QStringLiteral("客服热线：400-111-2222"));
    EXPECT_EQ(view->contentText()->plainText(), QStringLiteral("周末也在线"));
    EXPECT_TRUE(view->hotlineText()->isVisible());
    EXPECT_TRUE(view->card()->isAncestorOf(view->contentText()));
}

// Alpha 40 of 255 is about 16 percent black, so the page stays visible behind the card. The whole
// window is passed to shoot, which puts that page in the picture too.
TEST_F(HelpPopViews, ServiceCardPicture)
{
    loadHelp(Json::array({Json{{"type", 1}, {"after_tel", "400-000-0000"}},
                          Json{{"type", 3}, {"content", "工作日 9:00-18:00 在线"}, {"after_vip_pc_url", "https://kf.example.com"}}}));
    ASSERT_NE(HDCustomerServicePopView::show({.backgroundColor = QColor(0, 0, 0, 40)}), nullptr);
    settle(300);
    ASSERT_NE(shown<HDCustomerServicePopView>(), nullptr);
    shoot(window.get(), QStringLiteral("hd_customer_service_pop.png"));
}

// "在线咨询" hands only http(s) addresses to the system; the card stays open either way.
struct ConsultRow {
    // The address exactly as it stands in the configuration, before any parsing.
    const char *link;
    // Whether the catcher must receive the link; false means that nothing at all may arrive.
    bool opened;
};

// Joins the fixture and the parameter interface, so the TEST_P below has the URL handlers and
// loadHelp as well as its row.
class HelpPopConsult : public HelpPopViews, public ::testing::WithParamInterface<ConsultRow> {};

TEST_P(HelpPopConsult, TheLaunchersLinksReachTheSystem)
{
    const ConsultRow r = GetParam();
    loadHelp(Json::array({Json{{"type", 3}, {"content", "在线"}, {"after_vip_pc_url", r.link}}}));
    ASSERT_NE(HDCustomerServicePopView::show(), nullptr);
    settle(300);
    auto *view = shown<HDCustomerServicePopView>();
    ASSERT_NE(view, nullptr);
    click(view->consultButton());
    EXPECT_EQ(catcher.opened, r.opened ? QStringList{QUrl(QString::fromUtf8(r.link)).toString()} : QStringList{});
    EXPECT_EQ(shown<HDCustomerServicePopView>(), view);
    // Holds for refused rows as well: a link that is not handed on is dropped without a message.
    EXPECT_TRUE(toast().isEmpty());
}

// The scheme decides, whatever its case: http, https, tel, mailto and weixin pass, while
// javascript, file and an empty link do not. The last row shows that the link is not trimmed
// first, as surrounding spaces alone get an https address refused.
INSTANTIATE_TEST_SUITE_P(Links, HelpPopConsult,
                         ::testing::Values(ConsultRow{"https://kf.example.com/chat?id=1", true},
                                           ConsultRow{"http://kf.example.com/chat", true},
                                           ConsultRow{"tel:4000000000", true}, ConsultRow{"mailto:kf@example.com", true},
                                           ConsultRow{"weixin://dl/chat", true},
                                           ConsultRow{"javascript:alert(1)", false}, ConsultRow{"file:///etc/passwd", false},
                                           ConsultRow{"HTTPS://kf.example.com/chat", true}, ConsultRow{"", false},
                                           ConsultRow{" https://kf.example.com/chat ", false}));

// On a machine where the system opens nothing for the link (no browser), the clerk is told so;
// the card stays open for the hotline beside it.
TEST_F(HelpPopViews, ConsultTheSystemCannotOpenIsTold)
{
    // The launcher is static and would stay in place for later tests. A destructor puts it back
    // even when an ASSERT returns early.
    struct Restore {
        ~Restore() { IAdCenter::setLauncherForTest(nullptr); }
    } restore;
    QStringList asked;
    // What the system's opener answers without a browser: nothing opened, no reason given.
    IAdCenter::setLauncherForTest([&asked](const QString &link, QString *) {
        // Recorded before the refusal, so the test can tell a link that was tried and failed from
        // one that was never tried.
        asked << link;
        return false;
    });
    loadHelp(Json::array({Json{{"type", 3}, {"content", "在线"}, {"after_vip_pc_url", "https://kf.example.com/chat"}}}));
    ASSERT_NE(HDCustomerServicePopView::show(), nullptr);
    settle(300);
    auto *view = shown<HDCustomerServicePopView>();
    ASSERT_NE(view, nullptr);
    click(view->consultButton());
    EXPECT_EQ(asked, QStringList{QStringLiteral("https://kf.example.com/chat")});
    EXPECT_EQ(toast(), QStringLiteral("无法打开在线咨询，请确认电脑已安装浏览器"));
    EXPECT_EQ(shown<HDCustomerServicePopView>(), view);
}

// Covers the panel from its configuration entry to its closing: position, picture source, texts,
// and which taps close it.
TEST_F(HelpPopViews, GroupPanelIsCentredAndClosesFromItsCorner)
{
    // These bytes are no decodable PNG. The checks below rest on the picture's source and its
    // fixed size, not on what it shows.
    cloud.setFile("/files/group_qr.png", std::string("\x89PNG-not-really", 16));
    const std::string qr = cloud.baseUrl() + "/files/group_qr.png";
    loadHelp(Json::array({Json{{"type", 6}, {"is_show", "1"}, {"main_title", "加入用户交流群"}, {"main_sub_title", "和同行一起把生意做好"},
                               {"user_qrcode", qr}, {"sub_title1", "经营干货"}, {"sub_content1", "每周分享开店经验"},
                               {"sub_title2", "新功能抢先"}, {"sub_content2", "第一时间体验"}, {"sub_title3", "同行交流"},
                               {"sub_content3", "结识更多店主"}}}));
    bool closed = false;
    ASSERT_NE(HDCustomerInteractPopView::show([&closed] { closed = true; }), nullptr);
    settle(300);
    auto *view = shown<HDCustomerInteractPopView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->info().main_title, QStringLiteral("加入用户交流群"));
    const QRect panel(view->panel()->mapTo(window.get(), QPoint()), view->panel()->size());
    EXPECT_EQ(panel.width(), 640);
    EXPECT_EQ(panel.left(), (kWindow.width() - 640) / 2);
    // Compares the space above with the space below. An odd remainder cannot be halved: a panel
    // 500 high in a window of 801 leaves 150 and 151, hence the tolerance of 1.
    EXPECT_LE(std::abs(panel.top() - (kWindow.height() - (panel.bottom() + 1))), 1);
    // qrPicture() is an image view only when there is an address to show, so the cast is itself a
    // check.
    auto *qrView = qobject_cast<IImageView *>(view->qrPicture());
    ASSERT_NE(qrView, nullptr);
    EXPECT_EQ(qrView->source().path, QString::fromStdString(qr));
    EXPECT_EQ(view->qrPicture()->size(), QSize(130, 130));
    QStringList texts;
    for (const ICommonText *t : view->findChildren<ICommonText *>())
        texts << t->plainText();
    for (const char *t : {"和同行一起把生意做好", "经营干货", "每周分享开店经验", "新功能抢先", "结识更多店主"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // The desktop panel offers no way to save the picture.
    for (const ICustomButton *b : view->findChildren<ICustomButton *>())
        EXPECT_NE(b->label().text, QStringLiteral("保存至相册"));
    shoot(window.get(), QStringLiteral("hd_customer_interact_pop.png"));
    // A tap on the panel keeps it; the corner control closes it.
    click(view->panel(), QPoint(20, 300));
    EXPECT_EQ(shown<HDCustomerInteractPopView>(), view);
    click(view->closeButton());
    settle(300);
    EXPECT_TRUE(closed);
    EXPECT_EQ(shown<HDCustomerInteractPopView>(), nullptr);
    // Closing the pop-up must leave the navigator on the page it was opened over.
    EXPECT_EQ(topRoute(), QStringLiteral("/test_home"));
}

// An address beginning with "http" is a web picture; any other name is looked up only among the
// packaged pictures, never on the disk.
TEST_F(HelpPopViews, GroupPanelShowsAWebOrAPackagedPicture)
{
    using K = ImageSource::Kind;
    // The shown field says whether qrPicture() must be an image view. For the empty code it is not
    // one, and the row's kind is then never compared.
    struct Row {
        const char *qrcode;
        bool shown;
        K kind;
    };
    for (const Row &r : {Row{"icon_group_qr", true, K::raster}, Row{"../../etc/passwd", true, K::raster},
                         Row{"httpx://x/q.png", true, K::network}, Row{"", false, K::empty}}) {
        SCOPED_TRACE(r.qrcode);
        InteractGroupInfo info;
        info.user_qrcode = QString::fromUtf8(r.qrcode);
        // Built directly from an info object, without show, so neither a configuration load nor
        // the navigator takes part.
        HDCustomerInteractPopView view(new CustomerServiceHelper(), info);
        auto *picture = qobject_cast<IImageView *>(view.qrPicture());
        EXPECT_EQ(picture != nullptr, r.shown);
        if (picture) {
            EXPECT_EQ(picture->source().kind, r.kind);
            EXPECT_TRUE(picture->source().path.contains(info.user_qrcode));
            if (r.kind == K::raster) {
                EXPECT_TRUE(picture->source().path.startsWith(QStringLiteral(":/")));
            }
        }
        // An empty code still leaves a widget of the same 130 by 130, so the panel keeps its
        // layout.
        EXPECT_EQ(view.qrPicture()->size(), QSize(130, 130));
    }
}

} // namespace

#include "help_pop_view_test.moc"
