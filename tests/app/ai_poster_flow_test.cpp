// The AI home's poster road in the real frame against the sandbox: the AI chat page asks for the
// posters, the page closes and the AI home's poster chooser opens over the frame, as the owner
// sees it. The chat page's script is stood in for by its message, handed to the page's own
// controller; nothing else is swapped.
#include "frame_flow_fixture.h"

#include "storage/bill_storage.h"
#include "ui/pages/func_module/web/common_web_logic.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/home_ai/ai_choose_poster_type_views.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/pages/home_ai/hd_tab_ai_home_page.h"

#include <QDir>
#include "pictures.h"

namespace {

using frametest::FrameFlowFixture;

class AiPosterFlow : public FrameFlowFixture {
protected:
    CommonWebPorts webPorts; // the web page's, as the start-up hands them
    void adjustPorts(StartupPorts &ports) override
    {
        FrameFlowFixture::adjustPorts(ports);
        webPorts = ports.web;
    }
    void SetUp() override
    {
        FrameFlowFixture::SetUp();
        if (HasFatalFailure())
            return;
        AIStorage::saveAIDisablePackOrigin(QStringLiteral("ACCPET_ALL")); // the owner's AI tab
        // The chat page's address is on the sandbox (loopback): let the bridge answer there.
        CommonWebUrl::setLoopbackAllowed(true);
    }
    void TearDown() override
    {
        CommonWebUrl::setLoopbackAllowed(false);
        FrameFlowFixture::TearDown();
    }
};

TEST_F(AiPosterFlow, TheChatPagesPosterActionClosesItAndOpensTheChooser)
{
    openFrame();
    openMenu(QStringLiteral("AI"), MenuMark::ai);
    ASSERT_TRUE(testkit::waitUntil([&] { return shown<HDTabAIHomePage>() != nullptr && DI::find<AiCommonLogic>() != nullptr; }));
    settle();

    // The chat page's controller, opened on the chat entry as the AI home opens it.
    auto *chat = DI::put<CommonWebLogic>(new CommonWebLogic(webPorts));
    int closes = 0;
    QObject::connect(chat, &CommonWebLogic::closeRequested, chat, [&closes] { ++closes; });
    auto send = std::make_shared<CommonWebSend>(
        CommonWebUrl::_installWebEntranceSend(WebEntrance::aiChat, QString(), {}, std::nullopt));
    send->url = QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/aiservice/#/chat");
    ASSERT_TRUE(chat->open(SendArguments(QStringLiteral("/common_web"), ITransition::push, FromWhere::none, QString(), QString(), send)));
    chat->currentUrl = send->url;
    chat->onReceiveWebMessage(QStringLiteral("orvaneh5://aiChat/1?action=aiGotoPoster"));
    EXPECT_EQ(closes, 1);

    HDAiChoosePosterTypeView *chooser = nullptr;
    ASSERT_TRUE(testkit::waitUntil([&] { return (chooser = shown<HDAiChoosePosterTypeView>()) != nullptr; }, 5000)) << askedPaths();
    ASSERT_TRUE(testkit::waitUntil([&] { return !chooser->titleView()->typeButtons().isEmpty(); }));
    settle();
    testkit::spin(200);
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + QStringLiteral("/ai_poster_flow_chooser.png")));

    tap(chooser->findChild<QWidget *>(QStringLiteral("posterCancel")));
    EXPECT_TRUE(testkit::waitUntil([&] { return shown<HDAiChoosePosterTypeView>() == nullptr; }));
}

} // namespace
