// The account pages beside the sign-in view: the phone sign-up page, the phone industry page,
// the customer-service account page and the shift-record page, on the real route table.
#include "sign_in_fixture.h"
#include "../page_window.h"

#include "rebuilds.h"

#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/picker/address/index_code_list.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/user_center/user/login_register/hd/hd_login_view.h"
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_record_page.h"
#include "ui/pages/user_center/user/corp/choose_industry_logic.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/pages/user_center/user/corp/mobile_choose_industry_page.h"
#include "ui/pages/user_center/user/login_register/common/ke_fu_login_logic.h"
#include "ui/pages/user_center/user/login_register/common/page/forget_pwd_page.h"
#include "ui/pages/user_center/user/login_register/common/view/login_text_field.h"
#include "ui/pages/user_center/user/login_register/mobile/mobile_register_page.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include "animations.h"
#include "pictures.h"

using namespace signintest;

namespace {

// Shared helpers for the cases below: storing an account, opening a page by its route, letting
// layouts finish and saving pictures.
class AccountPages : public SignInFixture {
protected:
    // Looked up anew on each call, so a case does not hold on to a controller that has since been
    // replaced.
    LoginRegisterLogic *logic() { return DI::find<LoginRegisterLogic>(); }
    // A stored user and merchant, as after a sign-in.
    static void accountSignedIn()
    {
        UserStorage::saveUserInfo(Json{{"uid", 10001}, {"access_token", "demo-user-token"}});
        UserStorage::saveBaseCorpInfo(Json{{"corp_id", 2001}, {"is_owner", 1}, {"access_token", "demo-corp-token"}});
    }
    // Returns null both when the route does not arrive and when the widget on top is not a P, so
    // callers check the result before using it.
    template <typename P>
    P *openPage(const SendArguments &arguments)
    {
        IRouter::jumpToNextPage(arguments);
        if (!waitRoute(arguments.routerKey))
            return nullptr;
        settle();
        return qobject_cast<P *>(topWidget());
    }
    // The grid built again a turn after its industries came, and its layout gone through: the
    // cells, the grid's body and the scroll area's bars each take a posted request of their own,
    // which a busy machine may not have reached within a short spin.
    static void layoutsSettled()
    {
        // An ASSERT in a helper leaves just the helper. The failure is recorded, but the calling
        // case carries on with its next line.
        ASSERT_TRUE(testkit::waitRebuildsDone());
        // The null receiver delivers the pending layout requests of all widgets, not of one.
        // Handling a request can post another for an enclosing widget, hence the repeated passes.
        for (int hop = 0; hop < 4; ++hop)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // The window at both sizes, saved as build/pictures/<name>_<w>x<h>.png; back at the first after.
    void pictures(const QString &name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            // The main widget gets its geometry by hand along with the window, and both are set
            // back at the end so that later steps of a case see the usual size.
            window->resize(size);
            main->setGeometry(QRect(QPoint(0, 0), size));
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            testkit::spin(100);
            EXPECT_TRUE(testkit::waitTransitionsDone()); // a dialog still fading in shows the page under it
            const QImage shot = window->grab().toImage();
            // grab() yields device pixels, so this equality expects a device pixel ratio of 1.
            EXPECT_EQ(shot.size(), size);
            EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
        }
        window->resize(kWindow);
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        settle();
    }
};

// Pages are built straight from the route table without navigating, which catches a route whose
// entry is missing or still leads to the placeholder page.
TEST_F(AccountPages, RoutesBuildTheirRealPages)
{
    for (const char *key : {"/login_register", "/hd_login", "/hd_register", "/hd_wx_login_register", "/hd_forget_pwd",
                            "/hd_kf_login", "/mobile_kf_login", "/mobile_forget_pwd", "/mobile_register", "/choose_ccode",
                            "/choose_corp", "/mobile_choose_industry", "/hd_change_shifts_record"}) {
        const auto pb = IBuildPage::createFullPageBindings(SendArguments(QString::fromUtf8(key)));
        // The ASSERT has to precede the dereference of pb below; an unknown key gives an empty
        // optional.
        ASSERT_TRUE(pb.has_value()) << key;
        // The page has no parent widget here, so the unique_ptr deletes it before the next key is
        // built.
        std::unique_ptr<QWidget> page(pb->page());
        EXPECT_EQ(qobject_cast<RoutePlaceholderPage *>(page.get()), nullptr) << key << " still shows its placeholder";
    }
}

// Follows one phone sign-up: the number typed for the code sign-in is carried over, the country
// code is picked on a separate page, and the link leads back to the sign-in.
TEST_F(AccountPages, PhoneSignUpPageTakesThePhoneAndChoosesTheCodeOnAPage)
{
    LoginCenter &c = LoginCenter::instance();
    // The phone is put into the code sign-in's form and the password into the sign-up's, so the
    // case can tell what the page takes over from what it leaves alone.
    c.vCodeLoginSend.userAcct.phone = QStringLiteral("13900000012");
    c.registerSend.userAcct.password = QStringLiteral("kept-1234");
    auto *page = openPage<MobileRegisterPage>(SendArguments(QStringLiteral("/mobile_register")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->phoneField()->edit()->text(), QStringLiteral("13900000012"));
    EXPECT_EQ(c.registerSend.userAcct.password, QStringLiteral("kept-1234")); // not emptied on the phone page
    EXPECT_EQ(page->findChild<QPushButton *>(QStringLiteral("wxRegister")), nullptr);

    // The prefix opens the chooser as a page of its own; the chosen code reaches every form.
    tap(page->phoneField()->prefix());
    ASSERT_TRUE(waitRoute(QStringLiteral("/choose_ccode")));
    auto *chooser = qobject_cast<ChooseCCodePage *>(topWidget());
    ASSERT_NE(chooser, nullptr);
    auto *codes = DI::find<ChooseCCodeLogic>();
    ASSERT_NE(codes, nullptr);
    // The codes arrive later than the page, and searching an empty list would find nothing.
    ASSERT_TRUE(testkit::waitUntil([&] { return !codes->showCCodes().isEmpty(); }));
    chooser->search()->field()->setText(QStringLiteral("852"));
    int row = -1;
    // The search may leave more than one row, so the exact code is looked up. List entries carry
    // the plus sign, while the stored code and the forms hold the bare digits "852".
    for (int i = 0; i < codes->showCCodes().size() && row < 0; ++i)
        if (codes->showCCodes()[i].code == QStringLiteral("+852"))
            row = i;
    ASSERT_GE(row, 0);
    // The index found in the controller's filtered list is what chooseRow expects, so the list
    // must not be filtered again in between.
    chooser->chooseRow(row);
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_register"))) << topRoute().toStdString();
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->ccode() == QStringLiteral("852"); })); // after the pop's slide
    EXPECT_EQ(UserStorage::getCCode(), QStringLiteral("852"));
    EXPECT_EQ(c.registerSend.userAcct.ccode, QStringLiteral("852"));
    // Only the first four characters are compared, which leaves room for whatever the prefix shows
    // after the code.
    EXPECT_EQ(page->phoneField()->prefix()->text().left(4), QStringLiteral("+852"));

    tap(page->findChild<QPushButton *>(QStringLiteral("toLogin")));
    EXPECT_TRUE(waitRoute(QStringLiteral("/login_register")));
}

// Changing the industry of an existing shop: the page starts from the industry sent to it, saves
// the new one to the cloud and then pops with both the industry and the updated corporation.
TEST_F(AccountPages, PhoneIndustryPageChangesTheIndustryAndPopsTheResult)
{
    accountSignedIn();
    // The stored record supplies the corporation that the update sends back with its industry
    // replaced.
    UserStorage::saveFullCorpInfo(Json{{"corp_id", 2001}, {"name", "VelmoraAI演示店"}, {"industry_id", 1}, {"industry", "便利店"}});
    cloud.setData("/v1/corporation/update", Json::object());
    // The same type carries the arguments in and the result out. Here it holds just the current
    // industry, and the corporation is filled in on the way back.
    auto sent = std::make_shared<ChooseIndustrySendPop>();
    sent->industry.id = 1;
    sent->industry.name = QStringLiteral("便利店");
    std::optional<PopArguments> result;
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_industry"), ITransition::present, FromWhere::none,
                                          QString(), QString(), sent),
                            NestNavID::appMain, [&](const PopArguments &r) { result = r; });
    ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_choose_industry")));
    auto *page = qobject_cast<MobileChooseIndustryPage *>(topWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->logic()->chosenIndustry().name, QStringLiteral("便利店"));
    // The list loads on its own time; the entry at index 1 is read below, so all six have to be
    // there first.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->logic()->industries().size() == 6; }));
    settle();
    page->logic()->choose(page->logic()->industries()[1]);
    tap(page->findChild<QPushButton *>(QStringLiteral("sure")));
    // The callback runs when the page has been popped, so by now the update has been sent and can
    // be inspected.
    ASSERT_TRUE(testkit::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(cloud.requestCount("/v1/corporation/update"), 1u);
    const Json sentRecord = cloud.lastRequest("/v1/corporation/update")->json();
    EXPECT_EQ(sentRecord["industry"], "生鲜果蔬");
    // The shop is stored under corp_id but goes to the cloud as id.
    EXPECT_EQ(sentRecord["id"], 2001);
    ASSERT_FALSE(result->isEmpty);
    const auto *pop = result->paramsAs<ChooseIndustrySendPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->industry.name, QStringLiteral("生鲜果蔬"));
    // The picture path is left empty in the result, so a receiver cannot count on it for showing
    // the industry.
    EXPECT_TRUE(pop->industry.industry_pic_path.isEmpty());
    ASSERT_TRUE(pop->corporation.has_value());
    EXPECT_EQ(pop->corporation->corp_id, 2001);
}

// A second phone chooser over the first finds the registered controller: the choice made there
// stays, the industry the new route sends does not replace it.
TEST_F(AccountPages, PhoneIndustryPageKeepsTheChoiceOfTheChooserAlreadyOpen)
{
    // Each call makes a fresh argument object, so the second page really is sent industry 1 again
    // and does not see an object changed by the first.
    auto sendIndustry = [](int64_t id, const char *name) {
        auto sent = std::make_shared<ChooseIndustrySendPop>();
        sent->industry.id = id;
        sent->industry.name = QString::fromUtf8(name);
        return SendArguments(QStringLiteral("/mobile_choose_industry"), ITransition::push, FromWhere::none, QString(), QString(), sent);
    };
    auto *first = openPage<MobileChooseIndustryPage>(sendIndustry(1, "便利店"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->logic()->chosenIndustry().name, QStringLiteral("便利店"));
    ASSERT_TRUE(testkit::waitUntil([&] { return first->logic()->industries().size() == 6; }));
    settle();
    // The cells stand in the order of the list, so the second one is the second industry.
    tap(first->findChildren<QPushButton *>(QStringLiteral("industryCell")).value(1));
    EXPECT_EQ(first->logic()->chosenIndustry().name, QStringLiteral("生鲜果蔬"));

    IRouter::jumpToNextPage(sendIndustry(1, "便利店"));
    // Both pages share one route key, so waiting for the route would succeed at once with the
    // first page. A different top widget of the same type is the sign that the second has opened.
    ASSERT_TRUE(testkit::waitUntil([&] { return topWidget() != first && qobject_cast<MobileChooseIndustryPage *>(topWidget()); }));
    auto *second = qobject_cast<MobileChooseIndustryPage *>(topWidget());
    // One controller behind both pages is the reason the choice survives.
    EXPECT_EQ(second->logic(), first->logic());
    EXPECT_EQ(second->logic()->chosenIndustry().name, QStringLiteral("生鲜果蔬"));
}

// The cloud offers thirteen industries from the start: the sign-in view loads the list for the
// process as it opens, before a case's body could change the answer.
class ThirteenIndustries : public AccountPages {
protected:
    // Thirteen is one more than two full rows of six, which forces a third row with a single cell.
    void seedCloud() override
    {
        Json list = Json::array();
        for (int i = 1; i <= 13; ++i)
            list.push_back(Json{{"id", i}, {"name", "行业" + std::to_string(i)}, {"industry_pic_path", ""}});
        cloud.setData("/v1/corporation/industry/list", Json{{"list", list}});
    }
};

// Thirteen industries: six equal columns whose circles are the smaller of 80 and the cell's
// width, and a third row that scrolls inside the grid instead of running into "确定".
TEST_F(ThirteenIndustries, IndustryGridFitsItsCellsAndScrollsItsRows)
{
    HDChooseIndustryView::show({}, std::nullopt, FromWhere::none);
    HDChooseIndustryView *view = nullptr;
    // The assignment inside the condition keeps the pointer once the dialog is found, so no second
    // search is needed.
    ASSERT_TRUE(testkit::waitUntil([&] { return (view = window->findChild<HDChooseIndustryView *>()) != nullptr; }));
    ASSERT_TRUE(testkit::waitUntil([&] { return view->logic()->industries().size() == 13; }));
    layoutsSettled();
    const auto cells = view->findChildren<QPushButton *>(QStringLiteral("industryCell"));
    ASSERT_EQ(cells.size(), 13);
    for (QPushButton *c : cells) {
        EXPECT_EQ(c->width(), cells[0]->width());
        // The circle is capped at 80 and the rest of the cell takes 46: a cell 100 wide is 126
        // high, one 60 wide is 106 high.
        EXPECT_EQ(c->height(), std::min(80, c->width()) + 46);
    }
    auto *scroll = view->findChild<QScrollArea *>(QStringLiteral("industryScroll"));
    ASSERT_NE(scroll, nullptr);
    // A maximum above 0 means the content is taller than the viewport, so the third row is reached
    // by scrolling.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    const QRect sure = view->findChild<QPushButton *>(QStringLiteral("sure"))->geometry();
    const QRect grid(scroll->mapTo(view, QPoint(0, 0)), scroll->size());
    // geometry() is relative to the button's own parent, so just its size is used. The position is
    // mapped to the view, as the grid's is, because rectangles from different coordinate systems
    // cannot be compared.
    EXPECT_FALSE(grid.intersects(QRect(view->findChild<QPushButton *>(QStringLiteral("sure"))->mapTo(view, QPoint(0, 0)), sure.size())));
    pictures("industry_chooser_13");

    // A phone-wide grid: cells narrower than 80 get circles as wide as they are.
    IndustryGridView narrow(view->logic());
    // Six columns in 360 leave at most 60 for each cell, well under the cap of 80.
    narrow.resize(360, 600);
    narrow.show();
    layoutsSettled();
    const auto small = narrow.findChildren<QPushButton *>(QStringLiteral("industryCell"));
    ASSERT_EQ(small.size(), 13);
    EXPECT_LT(small[0]->width(), 80);
    EXPECT_EQ(small[0]->height(), small[0]->width() + 46);
    // Indexes 0 to 5 form the first row, so this compares neighbours side by side and leaves out
    // the step to the next row.
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(small[i]->geometry().intersects(small[i - 1]->geometry())) << i;
}

// The desktop dialog's bar is the shared navigation bar, white, without title or leading icon; its
// close item (tag "close") takes the dialog away without an answer, except in the first-run mode,
// which has none.
TEST_F(AccountPages, IndustryDialogBarClosesExceptAtTheFirstRun)
{
    // One way of opening the dialog, with the label for failure messages and whether the bar
    // should offer a close item.
    struct Case {
        FromWhere from;
        const char *name;
        bool closeItem;
    };
    for (const Case &c : {Case{FromWhere::none, "change", true}, Case{FromWhere::createCorporation, "create", true},
                          Case{FromWhere::demoLogin, "demo", true}, Case{FromWhere::hdHomeUpdateIndustry, "first run", false}}) {
        SCOPED_TRACE(c.name);
        // Counts the answers given through the dialog's callback; closing must leave it at 0.
        int answered = 0;
        Route *route = HDChooseIndustryView::show([&answered](const Industry &, const Corporation &) { ++answered; },
                                                  std::nullopt, c.from);
        ASSERT_NE(route, nullptr);
        HDChooseIndustryView *view = nullptr;
        ASSERT_TRUE(testkit::waitUntil([&] { return (view = window->findChild<HDChooseIndustryView *>()) != nullptr; }));
        // The demo shop's industries, loaded once for the process.
        ASSERT_TRUE(testkit::waitUntil([&] { return !view->logic()->industries().isEmpty(); }));
        layoutsSettled();
        auto *bar = view->findChild<QWidget *>(QStringLiteral("appBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->height(), int(IAppBar::winNavBarHeight));
        // The pixel at the centre is white only if the background is white and no title is drawn
        // over it.
        EXPECT_EQ(bar->grab().toImage().pixelColor(bar->width() / 2, bar->height() / 2), QColor(Qt::white));
        auto *title = bar->findChild<ICommonText *>(QStringLiteral("navTitle"));
        // A bar may leave the title widget out or keep an empty one; both count as no title.
        EXPECT_TRUE(!title || title->plainText().isEmpty());
        QWidget *lead = bar->findChild<QWidget *>(QStringLiteral("navLead"));
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->property("leadIconStyle").toString(), QStringLiteral("none"));
        QWidget *close = bar->findChild<QWidget *>(QStringLiteral("navTail_close"));
        if (c.from == FromWhere::none)
            pictures(QStringLiteral("industry_dialog"));
        if (!c.closeItem) {
            EXPECT_EQ(close, nullptr);
            // In the first-run mode the leading area must not act as a hidden way out, so it is
            // tapped to prove that nothing happens.
            tap(lead);
            settle();
            EXPECT_EQ(window->findChild<HDChooseIndustryView *>(), view) << "the first-run prompt stays";
            // With no close item the dialog has to be popped from code, otherwise it would stay
            // open over the rest of the case.
            IRouter::popPageOf(view);
            ASSERT_TRUE(testkit::waitUntil([&] {
            settle(); // the popped dialog goes with the deferred deletes
            return window->findChild<HDChooseIndustryView *>() == nullptr;
        }));
            continue;
        }
        ASSERT_NE(close, nullptr);
        // The item sits at the bar's right end.
        const QRect item(close->mapTo(bar, QPoint()), close->size());
        // The item's right edge may fall short of the bar's by about one bar height plus 4, so the
        // check fixes the side without tying it to an exact margin.
        EXPECT_GE(item.right(), bar->width() - int(IAppBar::winNavBarHeight) - 4);
        tap(close);
        // findChild keeps finding the dialog until it is really deleted. Waiting for that also
        // keeps the next round from picking up the old dialog as its own.
        ASSERT_TRUE(testkit::waitUntil([&] {
            settle(); // the popped dialog goes with the deferred deletes
            return window->findChild<HDChooseIndustryView *>() == nullptr;
        }));
        EXPECT_EQ(answered, 0);
        // The count runs over all rounds so far, so none of the dialogs closed up to here has
        // saved an industry.
        EXPECT_EQ(cloud.requestCount("/v1/corporation/update"), 0u);
    }
}

// The phone page's bar is the shared white one without title: presented it leads with a close
// mark, pushed with the back arrow, opened without a transition with nothing to tap. Either mark
// takes the page away with the router's empty result.
TEST_F(AccountPages, PhoneIndustryBarLeadsAsItsTransition)
{
    // Pairs the transition a page is opened with and the leading mark it should get, and tells
    // whether tapping there takes the page away.
    struct Case {
        ITransition transition;
        const char *lead;
        bool leaves;
    };
    for (const Case &c : {Case{ITransition::present, "close", true}, Case{ITransition::push, "back", true},
                          Case{ITransition::none, "none", false}}) {
        SCOPED_TRACE(c.lead);
        std::optional<PopArguments> result;
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_industry"), c.transition), NestNavID::appMain,
                                [&](const PopArguments &r) { result = r; });
        ASSERT_TRUE(waitRoute(QStringLiteral("/mobile_choose_industry")));
        settle();
        auto *page = qobject_cast<MobileChooseIndustryPage *>(topWidget());
        ASSERT_NE(page, nullptr);
        auto *bar = page->findChild<QWidget *>(QStringLiteral("appBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->grab().toImage().pixelColor(bar->width() / 2, bar->height() - 5), QColor(Qt::white));
        auto *title = bar->findChild<QLabel *>(QStringLiteral("navTitle"));
        EXPECT_TRUE(!title || title->text().isEmpty());
        QWidget *lead = page->findChild<QWidget *>(QStringLiteral("navLead"));
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->property("leadIconStyle").toString(), QString::fromLatin1(c.lead));
        // The phone-size picture is needed once, so one round takes it and puts the window back
        // before the tap below.
        if (c.transition == ITransition::present) {
            window->resize(390, 844);
            main->setGeometry(0, 0, 390, 844);
            // The new width rebuilds the grid, so its cells must be in place before the picture is
            // taken.
            layoutsSettled();
            pagetest::shootWindow(window.get(), QStringLiteral("industry_phone_page_390x844.png"), QSize(390, 844));
            window->resize(kWindow);
            main->setGeometry(QRect(QPoint(0, 0), kWindow));
            settle();
        }
        tap(lead);
        settle();
        if (c.leaves) {
            // Leaving through the bar still calls the result callback, with isEmpty set. A caller
            // can therefore tell a closed page from a chosen industry.
            ASSERT_TRUE(testkit::waitUntil([&] { return result.has_value(); }));
            EXPECT_TRUE(result->isEmpty);
            EXPECT_NE(topRoute(), QStringLiteral("/mobile_choose_industry"));
        } else {
            // Without a mark the tap does nothing: the page stays on top and its callback has not
            // run.
            EXPECT_EQ(topWidget(), page);
            EXPECT_FALSE(result.has_value());
            // This page cannot be left by its bar, so the case pops it itself.
            main->pop();
            settle();
        }
    }
}

// Confirming with nothing chosen has to stop at the page with a message, before any corporation is
// created.
TEST_F(AccountPages, PhoneIndustryPageWantsAChoice)
{
    // No industry is sent along, so the controller starts without a choice.
    auto *page = openPage<MobileChooseIndustryPage>(
        SendArguments(QStringLiteral("/mobile_choose_industry"), ITransition::push, FromWhere::createCorporation));
    ASSERT_NE(page, nullptr);
    tap(page->findChild<QPushButton *>(QStringLiteral("sure")));
    EXPECT_EQ(toast(), QStringLiteral("请先选择行业"));
    EXPECT_EQ(cloud.requestCount("/v1/corporation/create"), 0u);
}

// The controller can outlive a page and still hold the rows of an earlier visit. The new page has
// to drop them at once, so that old shifts are not shown while the request is under way.
TEST_F(AccountPages, ShiftRecordPageEmptiesTheOldListBeforeItRefreshes)
{
    accountSignedIn();
    cloud.setData("/v1/system/operator/shift/record/query/list",
                  Json{{"total", 1},
                       {"list", Json::array({Json{{"id", 5}, {"operator_name", "店长小林"}, {"start_time", "2026-12-15 08:00:00"},
                                                  {"end_time", "2026-12-15 20:00:00"}, {"sale_amt", 1234.5},
                                                  {"recharge_amt", 200}, {"cash_amt", 300}}})}});
    // Obtained before the page exists, so the page finds this controller, with its leftover row,
    // and does not make a fresh one.
    ChangeShiftsLogic *old = ChangeShiftsLogic::obtain();
    ChangeShifts stale;
    stale.operator_name = QStringLiteral("上一次的");
    old->items = QList<ChangeShifts>{stale};
    auto *page = new HDChangeShiftsRecordPage;
    std::unique_ptr<QWidget> holder(page);
    EXPECT_EQ(page->logic(), old);
    // Checked right after construction with no wait in between, so the list must have been emptied
    // by the constructor itself and not by the arriving answer.
    EXPECT_TRUE(old->items().isEmpty());
    EXPECT_EQ(page->table()->refresher()->itemCount(), 0);
    // The single row of the stubbed answer replaces the emptied list once the event loop runs.
    ASSERT_TRUE(testkit::waitUntil([&] { return page->table()->refresher()->itemCount() == 1; }));
    EXPECT_EQ(page->table()->rows()->row(0).items[0].text, QStringLiteral("店长小林"));
    // The amount 1234.5 is shown with two decimals, as "1234.50".
    EXPECT_EQ(page->table()->rows()->row(0).items[3].text, QStringLiteral("1234.50"));
    // Opening the page asks for the first page of records, and pages count from 1.
    EXPECT_EQ(cloud.lastRequest("/v1/system/operator/shift/record/query/list")->json()["page_num"], 1);
}

// On the desktop the chooser opens inside the window and not as a route. The case drives it as a
// user would, with typed keys and a mouse click on the painted row.
TEST_F(AccountPages, DesktopCodeChooserSearchesAndHandsBackTheTappedRow)
{
    // The starting code differs from the one chosen later, so a change to 852 can come only from
    // the click.
    UserStorage::saveCCode(QStringLiteral("86"));
    auto *login = window->findChild<HDLoginView *>();
    ASSERT_NE(login, nullptr);
    tap(login->phoneField()->prefix());
    ChooseCCodePage *chooser = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (chooser = window->findChild<ChooseCCodePage *>()) != nullptr; }));
    auto *codes = DI::find<ChooseCCodeLogic>();
    ASSERT_NE(codes, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return !chooser->list()->rows().isEmpty(); }));
    EXPECT_TRUE(chooser->list()->showsCodes());
    EXPECT_NE(chooser->findChild<ISearchBar *>(), nullptr);
    testkit::spin(400); // the panel's slide ends
    pictures(QStringLiteral("choose_ccode"));

    // A search without a match shows the empty text; digits find the code.
    chooser->search()->field()->setFocus();
    // keyClicks sends real key events one character at a time, so the search runs on each partial
    // text as it does for a user.
    QTest::keyClicks(chooser->search()->field(), QStringLiteral("qqqq"));
    // isVisibleTo asks whether the widget would show if the chooser did, so the answer does not
    // depend on the state of the window around it.
    ASSERT_TRUE(testkit::waitUntil([&] { return chooser->emptyText()->isVisibleTo(chooser); }));
    EXPECT_FALSE(chooser->list()->isVisibleTo(chooser));
    chooser->search()->field()->clear();
    QTest::keyClicks(chooser->search()->field(), QStringLiteral("852"));
    // Both conditions are needed: the list must be back in place of the empty text and must
    // already hold the rows of the new search.
    ASSERT_TRUE(testkit::waitUntil([&] { return chooser->list()->isVisibleTo(chooser) && !chooser->list()->rows().isEmpty(); }));
    int row = -1;
    for (int i = 0; i < chooser->list()->rows().size() && row < 0; ++i)
        if (chooser->list()->rows()[i].code == QStringLiteral("+852"))
            row = i;
    ASSERT_GE(row, 0);
    // The click goes to the middle of the row in viewport coordinates. A row that opens a section
    // has its header above it, which is skipped, and the scroll offset is taken off. With a top of
    // 200, a header of 30, a row of 50 and a scroll of 100, y would be 200 + 30 + 25 - 100 = 155.
    const int y = chooser->list()->rowTop(row) + (chooser->list()->rows()[row].opensSection ? IndexCodeList::kHeader : 0) +
                  IndexCodeList::kRow / 2 - chooser->list()->verticalScrollBar()->value();
    // A scroll area receives its mouse events on the viewport, so the click is sent there and not
    // to the list itself.
    QTest::mouseClick(chooser->list()->viewport(), Qt::LeftButton, {}, QPoint(60, y));
    ASSERT_TRUE(testkit::waitUntil([&] { return logic()->ccode() == QStringLiteral("852"); }));
    EXPECT_EQ(UserStorage::getCCode(), QStringLiteral("852"));
    // The chooser's controller goes away with its panel, a little after the choice is handed over,
    // so this waits for it.
    EXPECT_TRUE(testkit::waitUntil([] { return !DI::isRegistered<ChooseCCodeLogic>(); }));
}

// The customer-service form keeps its country code to itself: neither the stored code nor the one
// of the ordinary sign-in may follow it.
TEST_F(AccountPages, CustomerServiceCodeIsNotStoredForTheNextStart)
{
    UserStorage::saveCCode(QStringLiteral("86"));
    KeFuLoginLogic *kf = KeFuLoginLogic::obtain();
    kf->updateCCode(QStringLiteral("853"));
    EXPECT_EQ(LoginCenter::instance().keFuSend.userAcct.ccode, QStringLiteral("853"));
    EXPECT_EQ(UserStorage::getCCode(), QStringLiteral("86"));
    EXPECT_EQ(logic()->ccode(), QStringLiteral("86")); // the login view keeps its own code
    // The forms live in a shared instance, so the phone is cleared here to make sure the check for
    // an empty number is the one that answers.
    LoginCenter::instance().keFuSend.userAcct.phone.clear();
    kf->_nextToFetchCropList();
    EXPECT_EQ(toast(), QStringLiteral("手机号码不能为空"));
}

} // namespace
