// Beginner tasks, the desktop guide entry and the cashier and product guide cards, with the real
// guide helper against the sandbox.
#include "../popup_fixture.h"
#include "animations.h"

#include "storage/bill_storage.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/mainstay/common_tab_logic.h"
#include "../../../mainstay/frame_ports.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_center.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_entry_view.h"
#include "ui/pages/other/newer_guide/newer_guide_alert_view.h"

#include <QLabel>
#include <QMovie>
#include <QVariantAnimation>

using namespace popuptest;

namespace {

const std::string kGuideQueryPath = "/v1/beginnertask/query/quick/start";
const std::string kGuideFinishPath = "/v1/beginnertask/finish/task";

// Builds one task as the cloud lists it. The tests tell tasks apart by type; the platform is the
// same for all of them.
Json guideTask(int64_t type, bool finished, const char *name = "任务")
{
    return Json{{"name", name}, {"desc", "说明"}, {"finish_status", finished}, {"type", type}, {"platform", 3}};
}

// Records the tracking events and serves the task list from the sandbox, so a test can compare
// what was reported with what was tapped.
class GuideHelper : public PopupFixture {
protected:
    QList<GrowingIOEvent> events;
    void SetUp() override
    {
        PopupFixture::SetUp();
        GrowingIOCenter::setListener([this](GrowingIOEvent e, const std::optional<Json> &) { events << e; });
    }
    void serveTasks(const Json &list) { cloud.setData(kGuideQueryPath, Json{{"quick_start_list", list}}); }
    // The task types named in the latest finish request, or a null Json when none was sent.
    Json lastFinishTypes() const
    {
        const auto r = cloud.lastRequest(kGuideFinishPath);
        return r ? r->json()["types"] : Json();
    }
};

TEST_F(GuideHelper, AllFinishedCheck)
{
    // One case: who is signed in, what is stored and served, and then the answer, the number of
    // list requests and the stored flag expected afterwards.
    struct Row {
        const char *name;
        bool owner;
        bool flagStored;
        // Without a value the path answers with status 500, which is not the same case as an empty
        // list.
        std::optional<Json> tasks; // none: the load fails
        bool answer;
        size_t requests;
        bool flagAfter;
    };
    // The answer and the flag are separate: an empty list and a failed load both answer true, yet
    // neither stores the flag, so a later check can ask the cloud again.
    const Row rows[] = {
        {"clerk: never the entry", false, false, Json::array({guideTask(1001, false)}), true, 0, false},
        {"flag stored: no request", true, true, Json::array({guideTask(1001, false)}), true, 0, true},
        {"one unfinished", true, false, Json::array({guideTask(1001, true), guideTask(1002, false)}), false, 1, false},
        {"all finished: flag stored", true, false, Json::array({guideTask(1001, true), guideTask(1009, true)}), true, 1, true},
        {"empty list: no flag", true, false, Json::array(), true, 1, false},
        {"failed load: empty, so finished, no flag", true, false, std::nullopt, true, 1, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The order matters: storage is emptied before the sign-in and the flag are written, and
        // the helper starts over after that, so no state of the row before is carried along.
        Storage::removeAll();
        signIn(r.owner);
        if (r.flagStored)
            GuideStorage::saveFinishAllBeginnerTask();
        IGuideHelper()._startOver();
        // Drops the answers set for the previous row, such as its failing status.
        cloud.clearBehaviours();
        if (r.tasks)
            serveTasks(*r.tasks);
        else
            cloud.setHttpStatus(kGuideQueryPath, 500);
        // Cleared last, so that the count below holds only what the check itself sends.
        cloud.clearRequests();
        // Tells a callback that has not come yet from one that answered false.
        std::optional<bool> answer;
        IGuideHelper().checkAllBeginnerTask([&](bool all) { answer = all; });
        ASSERT_TRUE(testkit::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, r.answer);
        EXPECT_EQ(count(kGuideQueryPath), r.requests);
        EXPECT_EQ(GuideStorage::isFinishAllBeginnerTask(), r.flagAfter);
        LoadingManager::dismiss();
    }
}

TEST_F(GuideHelper, FinishingAfterTheFlagSendsNothing)
{
    GuideStorage::saveFinishAllBeginnerTask();
    // Set to a running guide, so that the return to none at the end can be seen.
    IGuideHelper().guideType = GuideType::cashier;
    bool called = false;
    IGuideHelper().finishBeginnerTasks({GuideType::cashier}, true, [&](BackCode) { called = true; });
    // Nothing is expected to arrive, so there is no condition to wait for; the pause gives a late
    // request or callback time to show up.
    testkit::spin(200);
    EXPECT_FALSE(called);
    EXPECT_EQ(count(kGuideFinishPath), 0u);
    EXPECT_EQ(IGuideHelper().guideType, GuideType::none);
}

// The assistant moves on the guide screens as it does on the AI home page: the shipped GIF plays.
void expectMovingAssistant(const QWidget *in)
{
    // An ASSERT that fails here leaves only this function, and the calling test goes on.
    auto *figure = in->findChild<QLabel *>(QStringLiteral("guideAssistant"));
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->movie(), nullptr);
    EXPECT_TRUE(figure->movie()->fileName().endsWith(QStringLiteral("icon_ai_ip_stir.gif")));
    // A movie can have a file name and still be unreadable, so the file's validity is checked
    // apart from the running state.
    EXPECT_TRUE(figure->movie()->isValid());
    EXPECT_EQ(figure->movie()->state(), QMovie::Running);
}

TEST_F(GuideHelper, EntryListsThisPlatformsTasksAndStartsTheirGuides)
{
    // Type 1004 is served but must not be listed, and 1002 comes finished, which changes its
    // button's text.
    serveTasks(Json::array({guideTask(1001, false, "AI营销"), guideTask(1004, false, "别的"), guideTask(1002, true, "快速收银"),
                            guideTask(1003, false, "新增商品")}));
    bool loaded = false;
    // The list is loaded before the view is made, as the view builds its cells from what the
    // helper holds.
    IGuideHelper().loadBeginnerTask([&](BackCode, const Json &) { loaded = true; });
    ASSERT_TRUE(testkit::waitUntil([&] { return loaded; }));
    // Starting or skipping a guide switches the main tab, so a tab controller has to be
    // registered; its callback only notes the marks.
    auto *tab = DI::put(new CommonTabLogic(frametest::framePortsStandIn()));
    QList<MenuMark> switched;
    tab->tabBarOutsideOnTap = [&](const IMenu &m) { switched << m.mark; };

    HDNewerGuideEntryView view;
    view.resize(kWindow);
    view.show();
    QStringList cells;
    QStringList buttons;
    for (auto *b : view.findChildren<ICustomButton *>(QStringLiteral("guideTaskButton"))) {
        // The button's parent is the task's cell, and its object name carries the task's type.
        cells << b->parentWidget()->objectName();
        buttons << b->label().text;
    }
    EXPECT_EQ(cells, (QStringList{"guideTask_1001", "guideTask_1002", "guideTask_1003"}));
    EXPECT_EQ(buttons, (QStringList{"去了解", "已体验", "去了解"}));
    expectMovingAssistant(&view);

    // A finished task's button starts its guide too.
    tap(view.findChild<QWidget *>(QStringLiteral("guideTask_1002"))->findChild<ICustomButton *>());
    EXPECT_EQ(IGuideHelper().guideType, GuideType::cashier);
    EXPECT_EQ(IGuideHelper().cashierStep, 0);
    EXPECT_EQ(switched, QList<MenuMark>{MenuMark::cashier});
    EXPECT_EQ(events, QList<GrowingIOEvent>{GrowingIOEvent::padSalesOrderTutorialClick});

    // Emptied so that the comparisons below see only what the skip causes.
    events.clear();
    switched.clear();
    tap(view.findChild<ICustomButton *>(QStringLiteral("guideSkip")));
    ASSERT_TRUE(waitCount(kGuideFinishPath, 1));
    // Skipping reports the listed tasks together, including 1002, which was finished already. The
    // unlisted 1004 is left out.
    EXPECT_EQ(lastFinishTypes(), Json::array({1001, 1002, 1003}));
    EXPECT_EQ(switched, QList<MenuMark>{MenuMark::ai});
    EXPECT_EQ(events, QList<GrowingIOEvent>{GrowingIOEvent::padCloseTutorialClick});
    // After the finish the list is loaded again and the guide is over.
    ASSERT_TRUE(waitCount(kGuideQueryPath, 2));
    EXPECT_EQ(IGuideHelper().guideType, GuideType::none);
}

TEST_F(GuideHelper, PhoneSheetListsTheProductTaskButOnlyTheOthersStart)
{
    // The cache is filled directly, so this test needs no list request before the sheet opens.
    IGuideHelper().taskCache = Json::array({guideTask(1001, false), guideTask(1002, false), guideTask(1003, false)});
    IGuideHelper().showGuideAlertView();
    auto *sheet = waitTop<NewerGuideAlertView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(events, QList<GrowingIOEvent>{GrowingIOEvent::appNewUserTutorialView});
    expectMovingAssistant(sheet);
    // A tap beside the sheet only hides the keyboard.
    int hides = 0;
    FrameworkHooks::instance().hideKeyboard = [&hides] { ++hides; };
    // The sheet must have come to rest first; during its transition the point clicked could mean
    // something else.
    ASSERT_TRUE(testkit::waitTransitionsDone());
    QTest::mouseClick(topWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(top<NewerGuideAlertView>(), sheet);
    EXPECT_GT(hides, 0);
    // The counter lives in this test, so the hook is replaced before the variable goes out of
    // scope.
    FrameworkHooks::instance().hideKeyboard = [] {};
    QWidget *product = sheet->findChild<QWidget *>(QStringLiteral("guideSheetTask_1003"));
    ASSERT_NE(product, nullptr);
    tap(product);
    settle();
    // The same pointer on top means the sheet was neither closed nor opened anew.
    EXPECT_EQ(top<NewerGuideAlertView>(), sheet) << "the product task does nothing here";
    EXPECT_EQ(IGuideHelper().guideType, GuideType::none);

    tap(sheet->findChild<ICustomButton *>(QStringLiteral("guideSheetSkip")));
    testkit::spin(400);
    settle();
    EXPECT_EQ(top<NewerGuideAlertView>(), nullptr) << "closed at once";
    ASSERT_TRUE(waitCount(kGuideFinishPath, 1));
    // Only the two tasks that can be started here are reported; 1003 is shown in the sheet but
    // left out, unlike on the desktop entry.
    EXPECT_EQ(lastFinishTypes(), Json::array({1001, 1002}));
    // The list still holds the event from opening the sheet, so the check is for presence and not
    // for equality.
    EXPECT_TRUE(events.contains(GrowingIOEvent::appCloseTutorialClick));
}

// Puts a guide center on a bare page and takes over its scans and pauses. A test moves the cards
// on by calling finishScan and then the stored pause, so no step depends on real time.
class GuideCards : public GuideHelper {
protected:
    QWidget *page = nullptr;
    HDNewerGuideCenter *center = nullptr;
    HDNewerGuideOverlay *overlay = nullptr;
    QStringList scanned;
    std::function<void()> finishScan;

    void SetUp() override
    {
        GuideHelper::SetUp();
        page = new QWidget(topWidget());
        page->setGeometry(QRect(QPoint(0, 0), kWindow));
        page->show();
        center = new HDNewerGuideCenter(page);
        // Stands in for the cart's first row: 400 wide with its top at 300, the numbers from which
        // the added card's place follows.
        center->firstCartRowRect = [] { return QRect(0, 300, 400, 60); };
        // The cast gives null for another type of widget, so the first test checks the pointer
        // before using it.
        overlay = qobject_cast<HDNewerGuideOverlay *>(center->scanView(page));
        // Notes the sample code and keeps the callback that ends the scan. Until a test calls it,
        // the guide stays on the scanning card.
        auto capture = [this](const QString &code, std::function<void()> finish) {
            scanned << code;
            finishScan = std::move(finish);
        };
        // The sample codes are caught here, the AI home is not built; the cards' pauses wait for
        // the test, not for the machine's clock.
        AppGuidePorts guide;
        guide.saleBarcode = capture;
        guide.productFromCloud = capture;
        // Nothing is timed here: a step runs only when a test calls it from the list.
        guide.delay = [this](QObject *, double seconds, std::function<void()> step) { pauses.emplace_back(seconds, std::move(step)); };
        AppPopupCenter::install(guide, {});
    }
    // The pauses asked so far: (seconds, next step).
    std::vector<std::pair<double, std::function<void()>>> pauses;
    ICustomButton *cardButton(const QString &text) const
    {
        // The buttons are found by object name, which is their text. Null means that no card is
        // shown or that the card has no such button.
        return overlay->card() ? overlay->card()->findChild<ICustomButton *>(text) : nullptr;
    }

};

TEST_F(GuideCards, CashierGuideStepByStep)
{
    // No guide: nothing drawn, taps reach the page.
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    // childAt gives null when no child takes the point, so a tap there goes to the page.
    EXPECT_EQ(page->childAt(QPoint(250, 150)), nullptr);

    IGuideHelper().startGuide(GuideType::cashier);
    ASSERT_EQ(overlay->cardKind(), QStringLiteral("scan"));
    EXPECT_EQ(overlay->card()->geometry().topLeft(), QPoint(200, 100));
    EXPECT_EQ(overlay->card()->width(), 280);
    // The button for entering the goods by hand belongs to the product guide and must be absent
    // here.
    EXPECT_EQ(cardButton(QStringLiteral("不了,我自己录")), nullptr);
    // A press on the card lands on the card; one beside it on the page under the overlay.
    const QPoint onCard = overlay->card()->geometry().topLeft() + QPoint(10, 10);
    // childAt returns the innermost widget, which may be a label or button inside the card, so
    // descendants are accepted too.
    QWidget *hit = page->childAt(onCard);
    EXPECT_TRUE(hit == overlay->card() || overlay->card()->isAncestorOf(hit));
    EXPECT_EQ(page->childAt(QPoint(1000, 600)), nullptr) << "the page itself takes it";
    // Just beside the card, where its shadow lies, the press is the page's too.
    const QRect card = overlay->card()->geometry();
    // Points 6 outside the card's edges. With the card at 200, 100 the first is 194, 120.
    for (const QPoint beside : {card.topLeft() + QPoint(-6, 20), card.bottomRight() + QPoint(6, -20), card.bottomLeft() + QPoint(20, 6)})
        EXPECT_EQ(page->childAt(beside), nullptr) << beside.x() << "," << beside.y();

    tap(cardButton(QStringLiteral("模拟扫码")));
    EXPECT_EQ(scanned, QStringList{HDNewerGuideCenter::kCashierSampleCode});
    EXPECT_EQ(events.value(0), GrowingIOEvent::padSalesOrderTutorialScan);
    ASSERT_EQ(overlay->cardKind(), QStringLiteral("scanning"));
    EXPECT_EQ(overlay->card()->width(), 309);
    // Half of 1366 is 683; less 100 and half the card's width, 154.5, that leaves 428.5, which is
    // cut to 428.
    EXPECT_EQ(overlay->card()->x(), int(1366 / 2.0 - 100 - 309 / 2.0));
    // The scan is animated: the laser line sweeps the bars (top 36, bottom 84) and back, endlessly.
    auto *sweep = overlay->card()->findChild<QVariantAnimation *>(QStringLiteral("guideScanSweep"));
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->state(), QAbstractAnimation::Running);
    EXPECT_EQ(sweep->loopCount(), -1);
    const int sweepMs = sweep->duration();
    // Sets the animation to a given moment instead of waiting for it. The animated value is an
    // offset from 58: -22 gives 36 and 23 gives 81.
    auto laserAt = [sweep](int ms) {
        sweep->setCurrentTime(ms);
        return 58 + sweep->currentValue().toDouble(); // the line's own place in the picture is 58
    };
    EXPECT_DOUBLE_EQ(laserAt(0), 36.0);
    EXPECT_DOUBLE_EQ(laserAt(sweepMs / 2), 81.0); // its 3-unit height ends at the bars' bottom
    EXPECT_GT(laserAt(sweepMs / 4), 36.0);
    EXPECT_LT(laserAt(sweepMs / 4), 81.0);
    // In an endless animation the full duration is the start of the next round, so the line is at
    // the top again.
    EXPECT_DOUBLE_EQ(laserAt(sweepMs), 36.0);

    finishScan();
    settle();
    EXPECT_EQ(overlay->cardKind(), QStringLiteral("scanning")) << "the added card waits 0.75 s";
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_DOUBLE_EQ(pauses[0].first, 0.75);
    // Plays the end of the pause by hand, which brings on the next card.
    pauses[0].second();
    settle();
    ASSERT_EQ(overlay->cardKind(), QStringLiteral("added"));
    // The card's x is the row's width, 400, and its y is 240, which is 60 above the row's top at
    // 300.
    EXPECT_EQ(overlay->card()->geometry().topLeft(), QPoint(400, 240)) << "beside and above the first cart row";
    EXPECT_TRUE(overlay->card()->isVisible());

    tap(cardButton(QStringLiteral("完成")));
    ASSERT_TRUE(waitCount(kGuideFinishPath, 1));
    EXPECT_EQ(lastFinishTypes(), Json::array({1002}));
    // The completion event may follow the request, so it is awaited before the guide's end is
    // checked.
    ASSERT_TRUE(testkit::waitUntil([&] { return events.contains(GrowingIOEvent::padSalesOrderTutorialcomplete); }));
    EXPECT_EQ(IGuideHelper().guideType, GuideType::none);
    EXPECT_FALSE(overlay->isVisible());
}

// The cards stand over the page in its own numbers, wherever the page lies in the window (in the
// frame it starts right of the tab column and below the top bar): the added card takes the first
// row's width and top as they are, or 200, 100 without a row.
TEST_F(GuideCards, CashierCardsStandOverThePageWhereverItLies)
{
    // Moves the page away from the window's corner, so that a mix-up of page and window
    // coordinates would show in the numbers.
    page->setGeometry(QRect(QPoint(100, 60), kWindow - QSize(100, 60)));
    settle();
    struct Row {
        const char *name;
        QRect firstRow; // in window coordinates, as the cashier keeps it
        QPoint added;   // the added card's place on the page
    };
    const Row rows[] = {
        {"beside the first row", QRect(108, 300, 400, 60), QPoint(400, 240)},
        {"no row", QRect(), QPoint(200, 100)},
        {"an empty row", QRect(108, 300, 0, 60), QPoint(200, 100)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        center->firstCartRowRect = [r] { return r.firstRow; };
        IGuideHelper().guideType = GuideType::cashier;
        // Each row of the table starts again from the first card, whose place does not depend on
        // the cart.
        IGuideHelper().setGuideStep(GuideType::cashier, 0);
        ASSERT_EQ(overlay->cardKind(), QStringLiteral("scan"));
        EXPECT_EQ(overlay->card()->mapTo(page, QPoint(0, 0)), QPoint(200, 100));
        // Goes straight to the added card, without a scan or a pause.
        IGuideHelper().setGuideStep(GuideType::cashier, 2);
        ASSERT_EQ(overlay->cardKind(), QStringLiteral("added"));
        EXPECT_EQ(overlay->card()->mapTo(page, QPoint(0, 0)), r.added);
    }
}

TEST_F(GuideCards, ProductGuideCanBeLeftForManualEntry)
{
    int refreshed = 0;
    // The product guide draws on an overlay of its own. The callback given here counts the
    // refreshes asked for when the guide ends.
    auto *product = qobject_cast<HDNewerGuideOverlay *>(center->productView(page, [&] { ++refreshed; }));
    IGuideHelper().guideType = GuideType::product;
    IGuideHelper().setGuideStep(GuideType::product, 0);
    ASSERT_EQ(product->cardKind(), QStringLiteral("scan"));
    EXPECT_EQ(product->card()->geometry().topLeft(), QPoint(350, 20));
    EXPECT_FALSE(overlay->isVisible()) << "the cashier's overlay stays empty";
    tap(product->card()->findChild<ICustomButton *>(QStringLiteral("不了,我自己录")));
    ASSERT_TRUE(waitCount(kGuideFinishPath, 1));
    EXPECT_EQ(lastFinishTypes(), Json::array({1003}));
    EXPECT_EQ(events.value(0), GrowingIOEvent::padCreateItemTutorialNoscan);
    // The refresh and the end of the guide are awaited together, so the test does not rely on
    // which comes first.
    ASSERT_TRUE(testkit::waitUntil([&] { return refreshed > 0 && IGuideHelper().guideType == GuideType::none; }));
    EXPECT_FALSE(product->isVisible());
}

// The sample code reaches the form; while the form has not filled itself (no form open, or the
// cloud's lookup failed) the guide stays on the scan animation and says nothing of its own.
TEST_F(GuideCards, ProductGuideStaysOnTheScanUntilTheFormFilled)
{
    auto *product = qobject_cast<HDNewerGuideOverlay *>(center->productView(page, [] {}));
    IGuideHelper().guideType = GuideType::product;
    IGuideHelper().setGuideStep(GuideType::product, 0);
    tap(product->card()->findChild<ICustomButton *>(QStringLiteral("模拟扫码")));
    EXPECT_EQ(scanned, QStringList{HDNewerGuideCenter::kProductSampleCode});
    // Gives the guide time to move on by mistake before the card is checked.
    testkit::spin(100);
    EXPECT_EQ(product->cardKind(), QStringLiteral("scanning"));
    EXPECT_TRUE(toast().isEmpty());
    // No pause has been asked for yet: it is the form's callback, played by finishScan below, that
    // starts it.
    EXPECT_TRUE(pauses.empty());
    finishScan();
    ASSERT_EQ(pauses.size(), 1u);
    // The product guide waits 0.5 s before its save card, where the cashier's waits 0.75 s before
    // the added card.
    EXPECT_DOUBLE_EQ(pauses[0].first, 0.5);
    pauses[0].second();
    settle();
    EXPECT_EQ(product->cardKind(), QStringLiteral("save"));
}

} // namespace
