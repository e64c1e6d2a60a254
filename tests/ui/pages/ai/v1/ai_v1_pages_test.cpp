// The first-generation AI recognition pages offscreen at 1366 x 768 on their real controllers and
// the sandbox's demo shop, reached by their routes; pictures go to <build>/pictures/.
#include "segment_shadow.h"
#include "common/utils/mono_clock.h"
#include "ai_v1_fixture.h"
#include "../../page_window.h"

#include "common/helper_center/global.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/pages/shared/ai_helper.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/pages/ai/recognition/v1/ai_edit_provider.h"
#include "ui/pages/ai/recognition/v1/ai_modify_info_alert_view.h"
#include "ui/pages/ai/recognition/v1/ai_product_list_dispatcher.h"
#include "ui/pages/ai/recognition/v1/ai_product_list_page.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_edit_page.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_result_page.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_pages.h"
#include "ui/pages/ai/recognition/v1/ai_result_dispatcher.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/ai/recognition/ai_tab_pager.h"
#include <QTest>

namespace {

using namespace aiv1test;

// Opens the text and picture entry page, the result table and the goods list through the real
// router, drives them with simulated clicks and typing, and checks widgets, stored rows and the
// requests sent to the fake cloud. A test first prepares settings or send data, then calls
// v1OpenWindow, takes the page with v1Top and looks up its children by object name. v1Settle has
// to run after a step that changes the page, before the widgets are read again. Page openings
// asked for through the AI ports land in aiOpened and v1PopCallbacks, so a test can also answer
// for a page that was not opened.
class AiV1Pages : public AiV1Fixture {
protected:
    // Also the base of the alert's width check, so a change here moves that expected value along
    // with the window.
    static constexpr QSize kV1Window{1366, 768};
    std::unique_ptr<QWidget> window;
    // Null until v1OpenWindow sets it; v1Top and v1Shoot work on this navigator, so both need an
    // opened window.
    Navigator *main = nullptr;

    void SetUp() override
    {
        AiV1Fixture::SetUp();
        // A failed ASSERT inside the base SetUp returns from that function alone, so the failure
        // has to be asked for here before going on.
        if (HasFatalFailure())
            return;
        // The window starts on a stand-in of another known route.
        IBuildPage::registerPage(QStringLiteral("/ai_recognition_edit_v2"), [](const SendArguments &) { return new QWidget(); });
    }
    // The pages of this generation open for real; the others are only recorded.
    void swapAiPorts(AIBillPorts &h) override
    {
        // Records the request before routing it, so that aiOpened and v1PopCallbacks keep the same
        // order and the same index belongs to the same opening. The callback is stored as well as
        // handed to the router, which lets a test call it itself.
        h.openPage = [this](const SendArguments &a, IRouter::PopCallback cb) {
            aiOpened << a;
            v1PopCallbacks << cb;
            if (a.routerKey == QLatin1String("/ai_product_list") || a.routerKey == QLatin1String("/ai_recognition_result"))
                return IRouter::jumpToNextPage(a, NestNavID::appMain, cb);
            // A page that is only recorded still reports success, so the caller carries on as if
            // it had opened.
            return true;
        };
    }
    void TearDown() override
    {
        // The window goes before the base teardown, so its pages are destroyed while the fixture
        // is still set up; settling then lets pending events run out before the loading toast is
        // dismissed.
        window.reset();
        v1Settle();
        LoadingManager::dismiss();
        AiV1Fixture::TearDown();
    }
    // Needs a void return type because ASSERT macros return from the function they stand in. For
    // the same reason a failure here ends this helper and not the calling test.
    void v1OpenWindow(const SendArguments &arguments)
    {
        QString error;
        main = pagetest::openPageWindow(window, QStringLiteral("/ai_recognition_edit_v2"), kV1Window, &error);
        ASSERT_NE(main, nullptr) << error.toStdString();
        // Qt gives keyboard focus to widgets of the active window, and the later hasFocus checks
        // and key clicks depend on that.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Goes straight to the router and past the openPage port, so the page under test is not
        // counted in aiOpened: the first entry there is the first page opened from it.
        ASSERT_TRUE(IRouter::jumpToNextPage(arguments));
        v1Settle();
    }
    static void v1Settle() { pagetest::settlePages(); }
    // Tests use a null result to tell that no page of type T is on top, as when they wait for the
    // goods list to replace the page before it.
    template <typename T>
    T *v1Top() const
    {
        return pagetest::topPage<T>(main);
    }
    // Searches all descendants, not just direct children, and returns null for a null root, a
    // missing name or a child of another type.
    template <typename T>
    T *v1Find(QWidget *root, const QString &name) const
    {
        return root ? root->findChild<T *>(name) : nullptr;
    }
    static QString v1Text(QWidget *root, const QString &name)
    {
        if (auto *l = root ? root->findChild<QLabel *>(name) : nullptr)
            return l->text();
        // A text of at most some lines, alone or in its tap cell.
        QWidget *w = root ? root->findChild<QWidget *>(name) : nullptr;
        auto *t = qobject_cast<ICommonText *>(w);
        if (!t && w)
            t = w->findChild<ICommonText *>();
        return t ? t->plainText() : QStringLiteral("<none>");
    }
    // Buttons and tap cells are debounced against the fixture clock: each tap comes later.
    void v1Tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        now = now.addSecs(2);
        MonoClock::advanceForTest(2000); // taps are debounced on the monotonic clock
        // The centre is in the widget's own coordinates, and the event goes to this widget even if
        // another one covers it on screen.
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        testkit::spin(20);
    }
    // Clears a field as a user would and commits the new text through the input method.
    static void v1Retype(QWidget *editor, const QString &text)
    {
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        // QTest::keyClicks narrows characters to Latin-1 and would lose 箱, so the text is
        // committed through input method events. One QChar goes at a time, which suits these texts
        // but would split a character made of a surrogate pair.
        for (const QChar ch : text) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QCoreApplication::sendEvent(editor, &commit);
        }
    }
    // At both window sizes: <name>_1366x768.png and <name>_1920x1080.png.
    void v1Shoot(const QString &name) { pagetest::shootBothSizes(window.get(), main, QString(name).remove(QStringLiteral(".png")), 200); }
    // Row 1 is the one the tests edit: its 2.5 tells apart the table's "2.5" and the editor's
    // "2.50". The 1234 of row 2 shows that no thousands separator is written.
    static QList<AIPictureModel> v1TableRows()
    {
        return {v1Row("矿泉水", 24, "瓶"), v1Row("可乐", 2.5, "罐"), v1Row("进口榴莲糖果礼盒装特大号", 1234, "袋")};
    }
};

// Walks through the three tabs that the normalToAddPur opener gives, then comes back to the text
// tab to start a recognition.
TEST_F(AiV1Pages, EditPageTabsTitleAndStartButtonFollowTheOpener)
{
    // Saved ahead of the opening, so the setting is already in place when the page is built.
    saveAiSetting(Json{{"ocr_free_to_use", true}});
    v1OpenWindow(v1Args("/ai_recognition_edit", FromWhere::normalToAddPur, IParams::empty(), ITransition::present));
    auto *page = v1Top<AIRecognitionEditPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->segment()->count(), 3);
    EXPECT_TRUE(testkit::thumbCastsItsShadow(page->segment()));
    EXPECT_EQ(page->tabPages()->count(), 3);
    EXPECT_EQ(v1Text(page, QStringLiteral("aiEditTitle")), QStringLiteral("AI入库"));
    EXPECT_EQ(v1Find<QWidget>(page, QStringLiteral("aiEditBadge")), nullptr);
    auto *start = v1Find<ICustomButton>(page, QStringLiteral("aiEditStart"));
    ASSERT_NE(start, nullptr);
    // With no text typed yet there is nothing to recognise, so the button starts disabled.
    EXPECT_FALSE(start->isEnable());
    v1Shoot(QStringLiteral("ai_v1_edit_text.png"));

    // The picture tab has the badge: the title says so.
    page->chooseTab(1);
    v1Settle();
    // The pager and the segment keep their own index; both have to follow chooseTab.
    EXPECT_EQ(page->tabPages()->currentIndex(), 1);
    EXPECT_EQ(page->segment()->selectedIndex(), 1);
    EXPECT_EQ(v1Text(page, QStringLiteral("aiEditTitle")), QStringLiteral("智能开单"));
    EXPECT_NE(v1Find<QWidget>(page, QStringLiteral("aiEditBadge")), nullptr);
    EXPECT_NE(v1Find<QWidget>(page, QStringLiteral("icon_ai_bill_example")), nullptr);
    v1Shoot(QStringLiteral("ai_v1_edit_picture.png"));

    page->chooseTab(2);
    v1Settle();
    // The title goes back once the picture tab is left, so it follows the current tab and not the
    // first one visited.
    EXPECT_EQ(v1Text(page, QStringLiteral("aiEditTitle")), QStringLiteral("AI入库"));
    v1Shoot(QStringLiteral("ai_v1_edit_scan.png"));
    page->chooseTab(0);
    v1Settle();

    // One blank enables "开始识别"; the tap sends the text to the editor's endpoint and the goods list opens.
    page->textField()->setPlainText(QStringLiteral(" "));
    v1Settle();
    // Looked up again, because the earlier pointer would dangle if the page had rebuilt its button
    // after the text changed.
    start = v1Find<ICustomButton>(page, QStringLiteral("aiEditStart"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isEnable());
    page->textField()->setPlainText(QStringLiteral("可乐3\n矿泉水 24瓶"));
    v1Settle();
    v1Tap(v1Find<ICustomButton>(page, QStringLiteral("aiEditStart")));
    // The answer arrives asynchronously, so the test waits for the page to change and does not
    // count on a single settle.
    ASSERT_TRUE(testkit::waitUntil([this] { return v1Top<AIProductListPage>() != nullptr; }));
    // The opener chooses the endpoint: with normalToAddPur one request goes to kV1TextPur and none
    // to kV1TextOther.
    EXPECT_EQ(cloud.requestCount(kV1TextPur), 1u);
    EXPECT_EQ(cloud.requestCount(kV1TextOther), 0u);
    EXPECT_EQ(v1Top<AIProductListPage>()->cells().size(), 2);
}

// With FromWhere::none the page has two tabs and another example picture. A picture sent from here
// goes to the handwriting endpoint, and the edit page stays on top.
TEST_F(AiV1Pages, EditPageElsewhereHasTwoTabsAndTheHandwritingPictureStays)
{
    v1OpenWindow(v1Args("/ai_recognition_edit", FromWhere::none));
    auto *page = v1Top<AIRecognitionEditPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->segment()->count(), 2);
    EXPECT_EQ(page->tabPages()->count(), 2);
    page->chooseTab(1);
    v1Settle();
    EXPECT_NE(v1Find<QWidget>(page, QStringLiteral("icon_ai_image_example")), nullptr);
    // Both paths are set before the tap, since the picking and cropping it starts need an answer
    // ready.
    v1Picked = v1PictureFile("list.jpg");
    v1Cropped = v1Picked;
    v1Tap(v1Find<ICustomButton>(page, QStringLiteral("aiEditGallery")));
    ASSERT_TRUE(waitCount(kV1HandPicture, 1));
    // The request being counted does not mean its answer was handled; the toast must be gone
    // before the page on top is checked.
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast().isEmpty(); }));
    EXPECT_EQ(v1Asked.first(), QStringLiteral("pick:gallery"));
    EXPECT_EQ(v1Top<AIRecognitionEditPage>(), page);
}

// Follows one table through its whole life: layout, a cancelled edit, an untouched confirm, a real
// edit, a refused edit, and then the request that carries the rows on to the goods list.
TEST_F(AiV1Pages, ResultTableEditsARowAndMatchesTheRows)
{
    auto send = std::make_shared<AIRecognitionResultSend>();
    send->ptext = v1TableRows();
    // Twelve characters repeated twelve times make 144, enough to need more than three lines in
    // the name cell.
    const QString longName = QStringLiteral("进口榴莲糖果礼盒装特大号").repeated(12);
    send->ptext.append(v1Row("", 1, "盒"));
    send->ptext.last().product_name = longName;
    v1OpenWindow(v1Args("/ai_recognition_result", FromWhere::normalToAddPur, send));
    auto *page = v1Top<AIRecognitionResultPage>();
    ASSERT_NE(page, nullptr);
    // A long name takes the cell's width, at most three lines.
    auto *nameCell = v1Find<QWidget>(page, QStringLiteral("aiResultName3"));
    ASSERT_NE(nameCell, nullptr);
    auto *nameText = nameCell->findChild<ICommonText *>();
    ASSERT_NE(nameText, nullptr);
    EXPECT_EQ(nameText->plainText(), longName);
    // The 20 pixels leave room for the cell's padding; a text that shrank to its content or a
    // fixed narrow width would fail.
    EXPECT_GT(nameText->width(), nameCell->width() - 20);
    // At a width of 100000 the whole name fits on one line, so this height is that of a single
    // line and serves as the unit below.
    const int oneLine = nameText->heightForWidth(100000);
    // The two checks hold the text between them: it is at least three lines high, and at its real
    // width it asks for no more than three. The 2 pixels absorb rounding.
    EXPECT_GE(nameText->height(), 3 * oneLine - 2);
    EXPECT_LE(nameText->heightForWidth(nameText->width()), 3 * oneLine + 2);
    EXPECT_EQ(v1Text(page, QStringLiteral("aiResultQty0")), QStringLiteral("24"));
    EXPECT_EQ(v1Text(page, QStringLiteral("aiResultQty1")), QStringLiteral("2.5"));
    EXPECT_EQ(v1Text(page, QStringLiteral("aiResultQty2")), QStringLiteral("1234"));
    EXPECT_EQ(v1Text(page, QStringLiteral("aiResultUnit1")), QStringLiteral("罐"));
    EXPECT_EQ(v1Text(page, QStringLiteral("aiResultName0")), QStringLiteral("矿泉水"));
    v1Shoot(QStringLiteral("ai_v1_result.png"));
    // The header row heads the table: its first row starts where the header ends.
    QWidget *head = v1Find<QWidget>(page, QStringLiteral("aiResultHeadName"))->parentWidget();
    QWidget *first = v1Find<QWidget>(page, QStringLiteral("aiResultName0"))->parentWidget();
    // Both edges are mapped into page coordinates, since the header and the row may have different
    // parents; equal values mean neither gap nor overlap.
    EXPECT_EQ(head->mapTo(page, QPoint(0, head->height())).y(), first->mapTo(page, QPoint(0, 0)).y());

    // The quantity cell opens the editor with the quantity focused, emptied by the number field's
    // own focus rule; cancel changes nothing.
    v1Tap(v1Find<QWidget>(page, QStringLiteral("aiResultQty1")));
    v1Settle();
    // Searched from the window and not from the page, as the alert need not be a child of the
    // page.
    auto *alert = window->findChild<AIModifyInfoAlertView *>();
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->qtyEditor(), nullptr);
    EXPECT_TRUE(testkit::waitUntil([alert] { return alert->qtyEditor()->hasFocus(); }));
    EXPECT_EQ(alert->qtyEditor()->text(), QString());
    // The emptied field has not touched the edited copy: the text is blank while the quantity is
    // still 2.5.
    EXPECT_EQ(alert->state().copy.qty, 2.5);
    v1Shoot(QStringLiteral("ai_v1_modify_row.png"));
    // The box stands 25 from the window's left and right edges.
    auto *box = v1Find<QWidget>(alert, QStringLiteral("aiModifyBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mapTo(window.get(), QPoint(0, 0)).x(), AIModifyInfoAlertView::kSideMargin);
    // With a margin of 25 on both sides the box is 1366 - 50 = 1316 wide.
    EXPECT_EQ(box->width(), kV1Window.width() - 2 * AIModifyInfoAlertView::kSideMargin);
    ASSERT_NE(alert->card(), nullptr);
    EXPECT_FALSE(alert->card()->isVisible()); // the alert draws its own box
    // 取消 is white with a border in the line colour, 确定 carries the AI gradient.
    auto *cancel = v1Find<ICustomButton>(alert, QStringLiteral("aiModifyCancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->resolvedBorderColor(), IColors::c_line());
    for (const QColor &c : cancel->fillColors())
        EXPECT_EQ(c, QColor(Qt::white));
    EXPECT_EQ(v1Find<ICustomButton>(alert, QStringLiteral("aiModifyConfirm"))->fillColors(), AIHelper::mainGradientColors());
    QTest::keyClicks(alert->qtyEditor(), QStringLiteral("2.555"));
    EXPECT_EQ(alert->qtyEditor()->text(), QStringLiteral("2.55")); // the third decimal is refused
    v1Tap(v1Find<QWidget>(alert, QStringLiteral("aiModifyCancel")));
    v1Settle();
    EXPECT_EQ(window->findChild<AIModifyInfoAlertView *>(), nullptr);
    // The alert edits a copy, so the typed 2.55 is dropped with it and the dispatcher's row keeps
    // 2.5.
    EXPECT_EQ(page->dispatcher()->rows[1].qty, 2.5);

    // A look at the quantity stores no 0: left untyped, the field takes its last text back written
    // with the quantity decimals (2.50), and a confirm while it is still focused and empty hands
    // back the quantity as it was.
    v1Tap(v1Find<QWidget>(page, QStringLiteral("aiResultQty1")));
    v1Settle();
    alert = window->findChild<AIModifyInfoAlertView *>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(testkit::waitUntil([alert] { return alert->qtyEditor()->hasFocus(); }));
    EXPECT_EQ(alert->qtyEditor()->text(), QString());
    alert->nameField()->editor()->setFocus();
    EXPECT_TRUE(testkit::waitUntil([alert] { return alert->qtyEditor()->text() == QStringLiteral("2.50"); }))
        << alert->qtyEditor()->text().toStdString();
    // Writing "2.50" back is formatting alone; the stored number does not change.
    EXPECT_EQ(alert->state().copy.qty, 2.5);
    alert->qtyEditor()->setFocus();
    EXPECT_TRUE(testkit::waitUntil([alert] { return alert->qtyEditor()->hasFocus() && alert->qtyEditor()->text().isEmpty(); }));
    v1Tap(v1Find<QWidget>(alert, QStringLiteral("aiModifyConfirm")));
    v1Settle();
    EXPECT_EQ(window->findChild<AIModifyInfoAlertView *>(), nullptr);
    EXPECT_EQ(page->dispatcher()->rows[1].qty, 2.5);
    EXPECT_EQ(v1Text(page, QStringLiteral("aiResultQty1")), QStringLiteral("2.5"));

    // The unit cell focuses the unit field; a confirmed edit shows at once in the same row.
    v1Tap(v1Find<QWidget>(page, QStringLiteral("aiResultUnit1")));
    v1Settle();
    alert = window->findChild<AIModifyInfoAlertView *>();
    ASSERT_NE(alert, nullptr);
    QWidget *unitEditor = alert->unitField()->editor();
    EXPECT_TRUE(testkit::waitUntil([unitEditor] { return unitEditor->hasFocus(); }));
    // The blanks around the unit are there to be trimmed: the row must end up with 箱 alone.
    v1Retype(unitEditor, QStringLiteral(" 箱 "));
    alert->qtyEditor()->setFocus();
    // Three Backspaces from the end remove "2.5" if the focus rule has not emptied the field yet,
    // and do nothing if it has. Either way the 6 stands alone and the row gets 6.0, shown as "6".
    QTest::keyClick(alert->qtyEditor(), Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(alert->qtyEditor(), Qt::Key_Backspace);
    QTest::keyClicks(alert->qtyEditor(), QStringLiteral("6"));
    v1Tap(v1Find<QWidget>(alert, QStringLiteral("aiModifyConfirm")));
    v1Settle();
    EXPECT_EQ(window->findChild<AIModifyInfoAlertView *>(), nullptr);
    // The edit has to reach both the dispatcher's row, which is what gets sent later, and the
    // cells on screen.
    EXPECT_EQ(page->dispatcher()->rows[1].unit_name, QStringLiteral("箱"));
    EXPECT_EQ(page->dispatcher()->rows[1].qty, 6.0);
    EXPECT_EQ(v1Text(page, QStringLiteral("aiResultUnit1")), QStringLiteral("箱"));
    EXPECT_EQ(v1Text(page, QStringLiteral("aiResultQty1")), QStringLiteral("6"));
    EXPECT_EQ(v1Text(page, QStringLiteral("aiResultName0")), QStringLiteral("矿泉水"));

    // An emptied name blocks the confirmation and keeps the alert.
    v1Tap(v1Find<QWidget>(page, QStringLiteral("aiResultName0")));
    v1Settle();
    alert = window->findChild<AIModifyInfoAlertView *>();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(testkit::waitUntil([alert] { return alert->nameField()->editor()->hasFocus(); }));
    // Three blanks count as an empty name, so the check works on the trimmed text.
    v1Retype(alert->nameField()->editor(), QStringLiteral("   "));
    v1Tap(v1Find<QWidget>(alert, QStringLiteral("aiModifyConfirm")));
    EXPECT_EQ(aiToast(), QStringLiteral("请输入商品名称"));
    EXPECT_NE(window->findChild<AIModifyInfoAlertView *>(), nullptr);
    // The alert is still open after the refusal and has to be closed before the page's own button
    // is tapped.
    v1Tap(v1Find<QWidget>(alert, QStringLiteral("aiModifyCancel")));
    v1Settle();

    v1Tap(v1Find<QWidget>(page, QStringLiteral("aiResultNext")));
    ASSERT_TRUE(testkit::waitUntil([this] { return v1Top<AIProductListPage>() != nullptr; }));
    const Json body = lastBody(kV1Text2Product);
    // Three table rows plus the long-named one are sent, and row 1 carries the confirmed unit, not
    // the one the page was opened with.
    ASSERT_EQ(body["ptext"].size(), 4u);
    EXPECT_EQ(body["ptext"][1]["unit_name"], "箱");
    // The opener is passed on to the goods list, so that page knows where the flow began.
    EXPECT_EQ(aiOpened.last().where, FromWhere::normalToAddPur);
}

// On a touch-only till the quantity field brings up the on-screen number keyboard.
TEST_F(AiV1Pages, OnATouchScreenTheQuantityTakesTheNumberKeyboard)
{
    // The flag is global to the process. Restoring it in a destructor also covers an ASSERT that
    // leaves the test early, so later tests do not run in touch mode.
    struct Restore {
        bool was = Global::instance().isTouchScreen;
        ~Restore() { Global::instance().isTouchScreen = was; }
    } restore;
    // Set before the page and the alert are built, so the quantity field finds the flag when it is
    // created.
    Global::instance().isTouchScreen = true;
    auto send = std::make_shared<AIRecognitionResultSend>();
    send->ptext = v1TableRows();
    v1OpenWindow(v1Args("/ai_recognition_result", FromWhere::normalToAddPur, send));
    auto *page = v1Top<AIRecognitionResultPage>();
    ASSERT_NE(page, nullptr);
    v1Tap(v1Find<QWidget>(page, QStringLiteral("aiResultQty1")));
    v1Settle();
    auto *alert = window->findChild<AIModifyInfoAlertView *>();
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->qtyField(), nullptr);
    EXPECT_TRUE(alert->qtyField()->usesCustomKeyboard());
}

// Shows one line of each kind: several similar goods, several specs, and no match. It then plays
// the replace page's answer by hand.
TEST_F(AiV1Pages, GoodsListShowsCountsCellsAndOpensTheReplacePage)
{
    AIProductModel matched = aiLine(3001, "矿泉水", 24, 0.9);
    matched.name = QStringLiteral("农夫山泉矿泉水550ml");
    // The "//" separates two spec names, and the cell shows them as two tags.
    matched.spec_detail_names = QStringLiteral("550ml//整箱");
    matched.multiple_product = true;
    AIProductModel spec = aiLine(3004, "可乐", 12, 1.7);
    spec.name = QStringLiteral("可口可乐");
    spec.multiple_spec = true;
    // The last argument marks the line as unmatched, which is why the page counts 2 recognised out
    // of 3.
    AIProductModel missing = aiLine(0, "进口榴莲糖", 5, 12, false);
    missing.picture1 = v1PictureFile("durian.jpg");
    auto send = std::make_shared<AIProductListSendPop>();
    send->products = {matched, spec, missing};
    v1OpenWindow(v1Args("/ai_product_list", FromWhere::none, send, ITransition::present));
    auto *page = v1Top<AIProductListPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(v1Text(page, QStringLiteral("aiListMatched")), QStringLiteral("识别成功：2"));
    EXPECT_EQ(v1Text(page, QStringLiteral("aiListTotal")), QStringLiteral("共3个商品"));
    const QList<AIProductCell *> cells = page->cells();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(v1Text(cells[0], QStringLiteral("aiListKeyword")), QStringLiteral("关键字：矿泉水  24瓶"));
    EXPECT_EQ(v1Text(cells[0], QStringLiteral("aiListName")), QStringLiteral("农夫山泉矿泉水550ml"));
    EXPECT_EQ(v1Text(cells[0], QStringLiteral("aiListQty")), QStringLiteral("24瓶"));
    EXPECT_EQ(cells[0]->findChildren<QLabel *>(QStringLiteral("aiListTag")).size(), 2);
    EXPECT_EQ(v1Text(cells[0], QStringLiteral("aiListReplaceText")), QStringLiteral("有多个类似商品"));
    EXPECT_EQ(v1Text(cells[1], QStringLiteral("aiListReplaceText")), QStringLiteral("有多个规格商品"));
    EXPECT_EQ(v1Text(cells[2], QStringLiteral("aiListNotice")), QStringLiteral("未识别到匹配商品不录单据"));
    // An unmatched line shows the notice in place of a product name, and its photo cell holds the
    // line's own picture.
    EXPECT_EQ(v1Find<QWidget>(cells[2], QStringLiteral("aiListName")), nullptr);
    EXPECT_EQ(v1Find<QLabel>(cells[2], QStringLiteral("aiListReplace")), nullptr);
    ASSERT_NE(v1Find<IBrowserPhotosCell>(cells[2], QStringLiteral("aiListPhotos")), nullptr);
    EXPECT_EQ(v1Find<IBrowserPhotosCell>(cells[2], QStringLiteral("aiListPhotos"))->paths(), QStringList{missing.picture1});
    v1Shoot(QStringLiteral("ai_v1_goods_list.png"));

    v1Tap(v1Find<QWidget>(cells[0], QStringLiteral("aiListReplace")));
    // The replace page is not among the routes opened for real, so the goods list stays on top and
    // the request is recorded.
    ASSERT_EQ(aiOpened.size(), 1);
    EXPECT_EQ(aiOpened.first().routerKey, QStringLiteral("/ai_replace_product"));
    AIProductModel chosen = aiLine(3002, "矿泉水", 24, 2.5);
    chosen.has_product = true;
    chosen.name = QStringLiteral("怡宝纯净水");
    // Calls the callback as the router would when the replace page closes with a chosen product.
    v1PopCallbacks.first()(PopArguments::make(std::make_shared<AIReplaceProductSendPop>(chosen)));
    v1Settle();
    // The cells are fetched again, because the list taken earlier may point to cells replaced by
    // the update.
    EXPECT_EQ(v1Text(page->cells()[0], QStringLiteral("aiListName")), QStringLiteral("怡宝纯净水"));
    // One matched product took the place of another, so the count stays at 2.
    EXPECT_EQ(v1Text(page, QStringLiteral("aiListMatched")), QStringLiteral("识别成功：2"));

    // "确定" leaves everything as it is.
    v1Tap(v1Find<QWidget>(page, QStringLiteral("aiListSure")));
    EXPECT_EQ(v1Top<AIProductListPage>(), page);
    // Still the one entry from the replace tap: the button opened no further page.
    EXPECT_EQ(aiOpened.size(), 1);
}

} // namespace
