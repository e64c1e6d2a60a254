#include "ui/pages/func_module/tts/tts_speak.h"

#include "test_support.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// No speech engine on the machine: the text is still handed over, nothing reaches the clerk.
TEST(TtsSpeakEngine, NoEngineIsOnlyLogged)
{
    QStringList heard;
    TtsSpeak::setSpokenObserver([&heard](const QString &t) { heard << t; });
    TtsSpeak::setEngine(QStringLiteral("no-such-engine"));
    std::optional<bool> answered;
    // The callers word the text; it is handed over as given, long amounts and blanks too.
    TtsSpeak::speak(QStringLiteral("现金收款0.30000000000000004元"), [&answered](bool spoken) { answered = spoken; });
    ASSERT_TRUE(testkit::waitUntil([&] { return answered.has_value(); }, 3000));
    EXPECT_FALSE(*answered);
    EXPECT_EQ(heard, QStringList{QStringLiteral("现金收款0.30000000000000004元")});
    EXPECT_FALSE(LoadingManager::currentBox().has_value()); // no toast
    // A second call makes its own engine and fails the same quiet way.
    answered.reset();
    TtsSpeak::speak(QStringLiteral("请确认顾客支付是否成功"), [&answered](bool spoken) { answered = spoken; });
    ASSERT_TRUE(testkit::waitUntil([&] { return answered.has_value(); }, 3000));
    answered.reset();
    TtsSpeak::speak(QStringLiteral(" "), [&answered](bool spoken) { answered = spoken; });
    ASSERT_TRUE(testkit::waitUntil([&] { return answered.has_value(); }, 3000));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("现金收款0.30000000000000004元"), QStringLiteral("请确认顾客支付是否成功"),
                                  QStringLiteral(" ")}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
