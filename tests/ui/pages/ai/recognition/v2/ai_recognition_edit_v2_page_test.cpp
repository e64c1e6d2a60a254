// The second generation's recognition entry page offscreen on its real dispatcher against the
// sandbox: the title by opener and badge, the tabs, the text road to the goods list, the
// picture road to the recognised table, and leaving while the cloud still works.
#include "ai_recognition_v2_page_fixture.h"

#include "ui/component/button/i_custom_button.h"
#include "ui/pages/ai/recognition/ai_edit_v2_dispatcher.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_edit_v2_page.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_result_v2_page.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_v2_edit_pages.h"

#include <QFile>
#include <QLabel>
#include "animations.h"
#include "ui/pages/ai/recognition/ai_tab_pager.h"

#include <QTextBlock>
#include <QTextEdit>

namespace {

using namespace aibilltest;

// Opens the entry page on the fixture's recording ports, so navigation, toasts, progress and
// delayed steps land in lists the cases can read. Cloud answers come from the sandbox, and delayed
// steps run only when a case calls runAiSteps.
class AiEditV2Page : public AiV2PageFixture {
protected:
    // Returns once the dispatcher has found its company, which arrives after the page is shown. A
    // case that recognised text before then would send its matching request without the retail
    // customer it expects.
    HDAIRecognitionEditV2Page *editPageOpen(SendArguments arguments = SendArguments(QStringLiteral("/ai_recognition_edit_v2")))
    {
        auto *page = v2Show(new HDAIRecognitionEditV2Page(aiPorts, std::move(arguments)));
        EXPECT_TRUE(testkit::waitUntil([page] { return page->dispatcher()->request.company.has_value(); }));
        return page;
    }
    // A bold label is how the title row marks the current tab, so the cases read the selection
    // from the font.
    static bool editPageBold(QLabel *l) { return l->font().weight() == QFont::Bold; }
    static void editPageType(HDAIRecognitionEditV2Page *page, const QString &text) { v2Type(page->textField(), text); }
};

// The fixture registers the pages with its recorders: the routes build both pages, and their
// controllers pick pictures through the picker handed to the registration.
TEST_F(AiEditV2Page, RoutesBuildTheTwoPagesWithTheHandedPicker)
{
    const auto edit = IBuildPage::createFullPageBindings(SendArguments(QStringLiteral("/ai_recognition_edit_v2")));
    ASSERT_TRUE(edit.has_value());
    // The route hands out a bare page pointer, so the case has to own it and free it.
    std::unique_ptr<QWidget> editPage(edit->page());
    auto *editV2 = qobject_cast<HDAIRecognitionEditV2Page *>(editPage.get());
    ASSERT_NE(editV2, nullptr);
    const auto result = IBuildPage::createFullPageBindings(SendArguments(QStringLiteral("/ai_recognition_result_v2")));
    ASSERT_TRUE(result.has_value());
    std::unique_ptr<QWidget> resultPage(result->page());
    EXPECT_NE(qobject_cast<AIRecognitionResultV2Page *>(resultPage.get()), nullptr);
    // The picker's answer is changed after the page was built. Getting the new value back shows
    // that the port calls the handed picker at each use and holds no earlier result.
    pickedImages = QStringList{QStringLiteral("mine.png")};
    EXPECT_EQ(editV2->dispatcher()->ports().pickImages(), pickedImages);
}

TEST_F(AiEditV2Page, TitleFollowsTheOpenerAndTheBadgeOfTheShownTab)
{
    struct Case {
        const char *what;
        Json settings; // null: nothing stored
        std::shared_ptr<IParams> params;
        const char *title0, *title1;
        bool badge0, badge1;
    };
    auto editorSend = [](const char *flag) {
        auto send = std::make_shared<AIRecognitionEditV2Send>();
        send->flag = QString::fromLatin1(flag);
        return send;
    };
    // Each tab is judged by its own free flag. In the last case the picture tab is free, so it
    // shows the badge and AI入库 despite the return flag, while the text tab is not free and shows
    // AI退货 without a badge. With nothing stored no badge appears, and the opener's flag alone
    // gives the title.
    const Case cases[] = {
        {"the purchase editor's return lines", Json(), editorSend("f"), "AI退货", "AI退货", false, false},
        {"the purchase editor's stock-in lines", Json(), editorSend("z"), "AI入库", "AI入库", false, false},
        {"the AI home or the web page", Json(), nullptr, "AI入库", "AI入库", false, false},
        {"free pictures only, return", Json{{"ocr_free_to_use", true}, {"text_free_to_use", false}}, editorSend("f"), "AI入库",
         "AI退货", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The settings have to be in place before the page opens. The first cases remove the
        // entry, so that nothing stored earlier can show a badge.
        if (c.settings.is_null())
            Storage::remove(storeKey(AICfgKey::infoSetting).bound());
        else
            saveAiSetting(c.settings);
        auto *page = editPageOpen(v2Args(QStringLiteral("/ai_recognition_edit_v2"), c.params));
        EXPECT_EQ(page->barTitle()->text(), QString::fromUtf8(c.title0));
        EXPECT_EQ(page->barBadge()->isVisible(), c.badge0);
        v2Tap(page->tabLabels().value(1));
        EXPECT_EQ(page->barTitle()->text(), QString::fromUtf8(c.title1));
        EXPECT_EQ(page->barBadge()->isVisible(), c.badge1);
        // Each case needs a new page, because the opener's arguments are given at construction.
        delete page;
        // Steps still waiting from the deleted page must not be carried into the next case.
        aiSteps.clear();
    }
}

TEST_F(AiEditV2Page, TabsSlideThePagerAndTheTitleRowFollowsPictureTabLate)
{
    testkit::AnimationClock clock; // the slide moves only as the test steps it
    auto *page = editPageOpen();
    const QList<QLabel *> tabs = page->tabLabels();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0]->text(), QStringLiteral("图片识别"));
    EXPECT_EQ(tabs[1]->text(), QStringLiteral("文本识别"));
    EXPECT_TRUE(editPageBold(tabs[0]));
    EXPECT_FALSE(editPageBold(tabs[1]));
    EXPECT_EQ(page->pager()->currentIndex(), 0);
    EXPECT_TRUE(page->pickButton()->isVisible());

    v2Tap(tabs[1]);
    // The index names the target tab and changes with the tap, while position follows the
    // animation. The two differ until the slide has ended.
    EXPECT_EQ(page->pager()->currentIndex(), 1);
    EXPECT_TRUE(editPageBold(tabs[1])); // at once
    // Moving to the text tab queues no delayed step, in contrast to the way back.
    EXPECT_TRUE(aiSteps.empty());
    // The pager slides to the text tab in 250 ms.
    clock.step(125);
    // Halfway through the time only a position strictly between the tabs is required, so the
    // easing curve can change without breaking this.
    EXPECT_GT(page->pager()->position(), 0.0);
    EXPECT_LT(page->pager()->position(), 1.0);
    clock.step(125);
    EXPECT_DOUBLE_EQ(page->pager()->position(), 1.0);
    EXPECT_TRUE(page->textField()->isVisible());
    // After the slide the pick button has to be hidden as well, not just moved out of the way.
    EXPECT_FALSE(page->pickButton()->isVisible());

    v2Tap(tabs[0]);
    EXPECT_EQ(page->pager()->currentIndex(), 0);
    clock.step(250);
    EXPECT_DOUBLE_EQ(page->pager()->position(), 0.0);
    EXPECT_TRUE(editPageBold(tabs[1])); // the title row waits for the pager
    // Exactly one step may be waiting, the one that rebuilds the title row. Its delay is compared
    // with the page's own constant.
    ASSERT_EQ(aiSteps.size(), 1u);
    EXPECT_DOUBLE_EQ(aiSteps.front().seconds, HDAIRecognitionEditV2Page::kTabRebuildSeconds);
    // Once that step has run, the bold label and the pager agree again.
    runAiSteps(1, 0);
    EXPECT_TRUE(editPageBold(tabs[0]));
    EXPECT_FALSE(editPageBold(tabs[1]));
}

TEST_F(AiEditV2Page, TextIsRecognisedMatchedPolledAndOpensTheGoodsList)
{
    auto *page = editPageOpen();
    v2Tap(page->tabLabels().value(1));
    // An empty field leaves the button disabled, so an empty text can't be sent.
    EXPECT_FALSE(page->recognizeButton()->isEnable());
    EXPECT_TRUE(page->textField()->toPlainText().isEmpty());
    EXPECT_TRUE(page->textField()->placeholderText().startsWith(QStringLiteral("例子：蒙牛和伊利各5箱\n            可乐3")));

    // Blanks alone enable the button and go out as typed; the cloud finds no goods in them.
    editPageType(page, QStringLiteral("  "));
    ASSERT_TRUE(page->recognizeButton()->isEnable());
    MonoClock::holdForTest(); // the taps are as far apart as the case says, whatever the load
    // The delay keeps the request open long enough for the loading box to be seen. With an
    // immediate answer the box could be gone before it is checked.
    cloud.setDelay(kAiText, 150);
    v2Tap(page->recognizeButton());
    ASSERT_TRUE(testkit::waitUntil([] { return LoadingManager::currentBox().has_value(); }));
    EXPECT_EQ(aiToast(), QStringLiteral("AI识别中"));
    EXPECT_FALSE(LoadingManager::currentBox()->passThrough); // the page takes no taps meanwhile
    EXPECT_DOUBLE_EQ(LoadingManager::currentBox()->topStrip, 20);
    // The box's text is replaced by the message that nothing was found, which also tells the case
    // that the answer has been handled.
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("未识别到商品"); }));
    EXPECT_EQ(lastBody(kAiText)["text"], "  ");
    // A text without goods ends here: matching must not be asked with an empty list.
    EXPECT_EQ(cloud.requestCount(kAiMatch), 0u);

    // A second tap within the second is swallowed.
    v2Tap(page->recognizeButton());
    // Gives a request sent by mistake time to reach the sandbox. The held clock doesn't move
    // meanwhile, so the tap stays inside the second however slow the machine is.
    testkit::spin(50);
    EXPECT_EQ(cloud.requestCount(kAiText), 1u);

    cloud.setDelay(kAiText, 0);
    // Moves past the debounce time. Without it the next tap would be swallowed like the one
    // before.
    v2PassDebounce();
    editPageType(page, QStringLiteral("可乐3\n矿泉水 24瓶"));
    v2Tap(page->recognizeButton());
    ASSERT_TRUE(waitCount(kAiMatch, 1));
    // The matching answer queues the first poll, so the steps can be run only after it has come.
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiSteps.empty(); }));
    EXPECT_EQ(lastBody(kAiMatch)["company_id"], 1); // the retail customer the page found
    runAiSteps();
    EXPECT_EQ(progressShown, (QList<double>{0.0, 0.4, 0.4}));
    ASSERT_EQ(aiOpened.size(), 1);
    EXPECT_EQ(aiOpened[0].routerKey, QStringLiteral("/ai_product_list_v2"));
    EXPECT_EQ(aiOpened[0].transition, ITransition::present);
    const auto *list = aiOpened[0].paramsAs<AIProductListV2SendPop>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->products.size(), 2);
    // The quantity is a number split from its unit: 24瓶 arrives as 24.0.
    EXPECT_EQ(list->products[1].qty, 24.0);
    EXPECT_EQ(page->textField()->toPlainText(), QStringLiteral("可乐3\n矿泉水 24瓶")); // kept for another try
    // Every line of the order stands at one and a half times its height.
    for (QTextBlock b = page->textField()->document()->begin(); b.isValid(); b = b.next()) {
        EXPECT_EQ(b.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        EXPECT_DOUBLE_EQ(b.blockFormat().lineHeight(), 150.0);
    }
}

TEST_F(AiEditV2Page, PictureIsUploadedRecognisedAndOpensTheTable)
{
    auto *page = editPageOpen();
    // The picture has to be a real file because its content is uploaded. It merely begins like a
    // PNG, which is enough since the sandbox supplies the recognition.
    const QString file = storeDir.filePath(QStringLiteral("supplier_bill.png"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG\r\n\x1a\n bill");
    }
    pickedImages.clear(); // the picker cancelled
    v2Tap(page->pickButton());
    // Cancelling has no visible result to wait for, so the case lets the event loop run and then
    // checks that nothing was sent.
    testkit::spin(30);
    EXPECT_EQ(cloud.requestCount(kAiPicture), 0u);

    // The cancelled tap counts for the debounce too, so time has to pass before the button answers
    // again.
    v2PassDebounce();
    // Two paths are picked, and the first names a file that was not created. The file name checked
    // below shows that the last one is uploaded.
    pickedImages = QStringList{storeDir.filePath(QStringLiteral("first.jpg")), file};
    v2Tap(page->pickButton());
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiOpened.isEmpty(); }));
    const auto request = cloud.lastRequest(kAiPicture);
    ASSERT_TRUE(request.has_value());
    ASSERT_FALSE(request->parts.empty());
    EXPECT_EQ(request->parts.front().filename, "supplier_bill.png");
    ASSERT_TRUE(waitCount("/v1/object/get/signedupurl", 1)); // the copy for the merchant's album
    EXPECT_EQ(lastBody("/v1/object/get/signedupurl")["type"], 53);
    // The loading box must be closed by the time the table opens, or it would lie over the new
    // page.
    EXPECT_FALSE(LoadingManager::currentBox().has_value());
    EXPECT_EQ(aiOpened[0].routerKey, QStringLiteral("/ai_recognition_result_v2"));
    EXPECT_EQ(aiOpened[0].transition, ITransition::push);
    const auto *send = aiOpened[0].paramsAs<AIRecognitionResultV2Send>();
    ASSERT_NE(send, nullptr);
    // The company the entry page found travels along with the table, so the result page can weigh
    // it against the recognised one.
    ASSERT_TRUE(send->company.has_value());
    EXPECT_EQ(send->company->sys_name, QStringLiteral("零售客户"));
    EXPECT_EQ(send->productCommon.body.size(), 3);

    // A failed recognition toasts the server's message and stays.
    v2PassDebounce();
    // Emptied so that the last check speaks of the failed try alone. The picked files are
    // unchanged, so only the cloud's answer differs.
    aiOpened.clear();
    cloud.setEnvelope(kAiPicture, Json{{"code", "B0005"}, {"msg", "图片无法识别"}});
    v2Tap(page->pickButton());
    ASSERT_TRUE(testkit::waitUntil([this] { return aiToast() == QStringLiteral("图片无法识别"); }));
    EXPECT_TRUE(aiOpened.isEmpty());
}

TEST_F(AiEditV2Page, LeavingWhileTheTaskRunsClosesTheOverlayAndTheListStillOpens)
{
    // Opened as a presented page, the kind that is left through the lead button of its bar.
    auto *page = editPageOpen(v2Args(QStringLiteral("/ai_recognition_edit_v2"), nullptr, ITransition::present));
    QWidget *lead = page->findChild<QWidget *>(QStringLiteral("navLead"));
    ASSERT_NE(lead, nullptr);
    v2Tap(page->tabLabels().value(1));
    editPageType(page, QStringLiteral("可乐3"));
    v2Tap(page->recognizeButton());
    ASSERT_TRUE(testkit::waitUntil([this] { return !aiSteps.empty(); })); // the task runs
    // Only the starting value has been shown so far, so leaving happens before the first poll.
    ASSERT_EQ(progressShown, QList<double>{0.0});

    // The fixture records progress instead of drawing it, so the box that leaving has to close is
    // put up by hand.
    IToast::showProgressLoading(0.0); // what the real overlay would show now
    v2Tap(lead);
    EXPECT_EQ(aiNavigation, QStringList{QStringLiteral("pop")});
    EXPECT_FALSE(LoadingManager::currentBox().has_value());
    // The queued steps outlive the page. They run next with the page already destroyed, so the
    // task must hold what it needs itself and not reach back into the page.
    delete page; // the router drops the page
    runAiSteps();
    // Both polls still go out after leaving, and the second brings the result that opens the list.
    EXPECT_EQ(cloud.requestCount(kAiTask), 2u);
    ASSERT_EQ(aiOpened.size(), 1);
    EXPECT_EQ(aiOpened.first().routerKey, QStringLiteral("/ai_product_list_v2"));
}

TEST_F(AiEditV2Page, PicturesOfBothTabs)
{
    // Both free flags are set, so the badge belongs in the title of either picture.
    saveAiSetting(Json{{"ocr_free_to_use", true}, {"text_free_to_use", true}});
    auto *page = editPageOpen();
    v2SavePicture(page, QStringLiteral("ai_recognition_edit_v2_picture.png"));
    v2Tap(page->tabLabels().value(1));
    // Several lines are typed so that the wider line spacing can be seen in the second picture.
    editPageType(page, QStringLiteral("可乐3\n乐事5\n矿泉水 24瓶"));
    v2SavePicture(page, QStringLiteral("ai_recognition_edit_v2_text.png"));
}

} // namespace
