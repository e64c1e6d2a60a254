#include "ui/pages/func_module/tts/tts_speak.h"

#include "test_support.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

TEST(TtsSpeakText, AmountsAreSpokenWithAtMostTwoDecimals)
{
    struct Row {
        double amount;
        const char *spoken;
    } rows[] = {
        {0.1 + 0.2, "0.3"}, {12.5, "12.5"}, {3.0, "3"}, {1.005, "1.01"}, {0.004, "0"}, {-0.001, "0"}, {-2.345, "-2.35"},
        {1234567.891, "1234567.89"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.spoken);
        EXPECT_EQ(TtsSpeak::amountText(r.amount), QString::fromUtf8(r.spoken));
    }
}

TEST(TtsSpeakText, NumbersInsideTheTextAreCut)
{
    struct Row {
        const char *given;
        const char *spoken;
    } rows[] = {
        {"现金收款0.30000000000000004元", "现金收款0.3元"},
        {"扫码收款12.50元", "扫码收款12.5元"},
        {"现金收款100元", "现金收款100元"},
        {"组合收款3.00元，现金1.999元", "组合收款3元，现金2元"},
        {"请确认顾客支付是否成功", "请确认顾客支付是否成功"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.given);
        EXPECT_EQ(TtsSpeak::spokenText(QString::fromUtf8(r.given)), QString::fromUtf8(r.spoken));
    }
}

// No speech engine on the machine: the text is still handed over, nothing reaches the clerk.
TEST(TtsSpeakEngine, NoEngineIsOnlyLogged)
{
    QStringList heard;
    TtsSpeak::setSpokenObserver([&heard](const QString &t) { heard << t; });
    TtsSpeak::setEngine(QStringLiteral("no-such-engine"));
    std::optional<bool> answered;
    TtsSpeak::speak(QStringLiteral("现金收款") + TtsSpeak::amountText(0.1 + 0.2) + QStringLiteral("元"),
                    [&answered](bool spoken) { answered = spoken; });
    ASSERT_TRUE(testkit::waitUntil([&] { return answered.has_value(); }, 3000));
    EXPECT_FALSE(*answered);
    EXPECT_EQ(heard, QStringList{QStringLiteral("现金收款0.3元")});
    EXPECT_FALSE(LoadingManager::currentBox().has_value()); // no toast
    // A second call makes its own engine and fails the same quiet way.
    answered.reset();
    TtsSpeak::speak(QStringLiteral("请确认顾客支付是否成功"), [&answered](bool spoken) { answered = spoken; });
    ASSERT_TRUE(testkit::waitUntil([&] { return answered.has_value(); }, 3000));
    EXPECT_EQ(heard.size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What would be heard, spoken by espeak-ng into a file (where the machine has it): the cut amount
// is a short utterance, the raw double a long one.
TEST(TtsSpeakEngine, TheCapturedTextSpeaksAsAShortAmount)
{
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (espeak.isEmpty())
        GTEST_SKIP() << "espeak-ng is not installed";
    QStringList heard;
    TtsSpeak::setSpokenObserver([&heard](const QString &t) { heard << t; });
    TtsSpeak::setEngine(QStringLiteral("no-such-engine"));
    TtsSpeak::speak(QStringLiteral("现金收款") + QString::number(0.1 + 0.2, 'g', 17) + QStringLiteral("元"));
    ASSERT_EQ(heard.size(), 1);
    const QString outDir = QDir(QCoreApplication::applicationDirPath() + "/../speech").absolutePath();
    QDir().mkpath(outDir);
    auto render = [&](const QString &text, const QString &file) -> qint64 {
        const QString path = QDir(outDir).filePath(file);
        QProcess p;
        p.start(espeak, {QStringLiteral("-v"), QStringLiteral("cmn"), QStringLiteral("-w"), path, text});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return -1;
        return QFileInfo(path).size();
    };
    const qint64 cut = render(heard.first(), QStringLiteral("cash_0_3.wav"));
    const qint64 raw = render(QStringLiteral("现金收款0.30000000000000004元"), QStringLiteral("cash_raw_double.wav"));
    ASSERT_GT(cut, 44) << "no sound written"; // more than a WAV header
    EXPECT_LT(cut * 2, raw) << "the cut amount should take well under half as long";
}

} // namespace
