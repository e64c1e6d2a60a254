// Which failures leave a create open, and what the next post does then.
#include "ui/base/maybe_saved_guard.h"

#include "storage/storage.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

TEST(MaybeSavedGuardTest, OpenOnlyWithoutADecisiveAnswer)
{
    const struct {
        BackCode code;
        bool open;
    } rows[] = {{BackCode::timeout, true}, {BackCode::fail, false}, {BackCode::a0307, false}, {BackCode::a0625, false}};
    for (const auto &r : rows) {
        MaybeSavedGuard g(QStringLiteral("退货单"), QStringLiteral("订单"));
        EXPECT_EQ(g.failed(r.code), r.open) << enumName(r.code).toStdString();
        EXPECT_EQ(g.isOpen(), r.open);
    }
}

TEST(MaybeSavedGuardTest, AnOpenCreateIsPostedAgainOnlyOnYes)
{
    MaybeSavedGuard g(QStringLiteral("退货单"), QStringLiteral("订单"));
    int posts = 0, asks = 0;
    std::function<void()> yes;
    const MaybeSavedGuard::Ask ask = [&](const QString &title, const QString &message, std::function<void()> y) {
        ++asks;
        EXPECT_EQ(title, QStringLiteral("可能已保存"));
        EXPECT_TRUE(message.contains(QStringLiteral("「订单」"))) << message.toStdString();
        yes = std::move(y);
    };
    g.post(ask, [&posts] { ++posts; });
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(asks, 0);
    g.failed(BackCode::timeout);
    EXPECT_EQ(g.text(), QStringLiteral("未收到云端应答，退货单可能已保存，请先到「订单」中查看"));
    g.post(ask, [&posts] { ++posts; });
    EXPECT_EQ(posts, 1);
    ASSERT_EQ(asks, 1);
    yes();
    EXPECT_EQ(posts, 2);
    g.post(nullptr, [&posts] { ++posts; }); // no way to ask: nothing goes
    EXPECT_EQ(posts, 2);
    g.clear();
    g.post(nullptr, [&posts] { ++posts; });
    EXPECT_EQ(posts, 3);
}

// The open outcome as it is kept on disk: written before the post goes, removed only by a
// decisive answer, found again by the next run of the program (the store read from its file).

class MaybeSavedStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        Storage::resetForTest();
        Storage::setFolderForTest(_dir.path());
        Storage::init();
        signInTo(7);
    }
    void TearDown() override
    {
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    static void signInTo(int64_t shop) { Storage::setMap(QStringLiteral("baseCorpInfo"), Json{{"corp_id", shop}}); }
    // The next run: everything in memory is gone, the file is read again.
    static void restart()
    {
        Storage::resetForTest();
        Storage::init();
    }
    static MaybeSavedGuard sales() { return MaybeSavedGuard(QStringLiteral("单据"), QStringLiteral("订单"), QStringLiteral("sale")); }
    QByteArray onDisk() const
    {
        QFile f(Storage::filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir _dir;
};

// What the next run finds after each ending of a post: open unless the cloud answered decisively.
TEST_F(MaybeSavedStoreTest, TheNextRunFindsWhatGotNoDecisiveAnswer)
{
    enum class End { none, success, timeout, refused, notFound };
    const struct {
        const char *name;
        End end;
        bool openAfterRestart;
    } rows[] = {
        {"killed while the answer was under way", End::none, true},
        {"the cloud accepted it", End::success, false},
        {"no answer (time-out, dropped, 502/504)", End::timeout, true},
        {"the cloud refused it", End::refused, false},
        {"another refusal code", End::notFound, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        {
            MaybeSavedGuard g = sales();
            g.clear();
            g.sending();
            EXPECT_FALSE(g.isOpen()) << "a post under way is the save slot's business, not a question";
            switch (r.end) {
            case End::none: break;
            case End::success: g.clear(); break;
            case End::timeout: EXPECT_TRUE(g.failed(BackCode::timeout)); break;
            case End::refused: EXPECT_FALSE(g.failed(BackCode::fail)); break;
            case End::notFound: EXPECT_FALSE(g.failed(BackCode::a0307)); break;
            }
        }
        restart();
        MaybeSavedGuard next = sales();
        EXPECT_EQ(next.isOpen(), r.openAfterRestart);
        EXPECT_EQ(next.isLeftFromEarlierRun(), r.openAfterRestart);
        int posts = 0, asks = 0;
        next.post([&asks](const QString &, const QString &, std::function<void()>) { ++asks; }, [&posts] { ++posts; });
        EXPECT_EQ(asks, r.openAfterRestart ? 1 : 0);
        EXPECT_EQ(posts, r.openAfterRestart ? 0 : 1);
    }
}

// On disk the moment the post is handed over, not a flush later: a power cut right after the
// request left still finds it.
TEST_F(MaybeSavedStoreTest, WrittenToDiskBeforeThePostGoes)
{
    MaybeSavedGuard g = sales();
    const QByteArray key = MaybeSavedGuard::storeKey(QStringLiteral("sale")).toUtf8();
    EXPECT_EQ(key, QByteArray("7.maybeSaved.sale"));
    EXPECT_FALSE(onDisk().contains(key));
    g.sending();
    EXPECT_TRUE(onDisk().contains(key)) << onDisk().toStdString();
    g.clear();
    Storage::flush();
    EXPECT_FALSE(onDisk().contains(key));
}

// One outcome per shop, per kind, and per subject where a page names one; an answer of one
// leaves the others open.
TEST_F(MaybeSavedStoreTest, KeyedByShopKindAndSubject)
{
    {
        MaybeSavedGuard g = sales();
        g.sending();
        g.failed(BackCode::timeout);
        MaybeSavedGuard r(QStringLiteral("退货单"), QStringLiteral("订单"), QStringLiteral("saleReturn"));
        r.useSubject(QStringLiteral("41"));
        r.sending();
    }
    restart();
    EXPECT_TRUE(sales().isOpen());
    MaybeSavedGuard purchase(QStringLiteral("进货单"), QStringLiteral("进货"), QStringLiteral("purchase"));
    EXPECT_FALSE(purchase.isOpen()) << "another kind";
    MaybeSavedGuard r(QStringLiteral("退货单"), QStringLiteral("订单"), QStringLiteral("saleReturn"));
    EXPECT_FALSE(r.isOpen()) << "no subject named yet";
    r.useSubject(QStringLiteral("42"));
    EXPECT_FALSE(r.isOpen()) << "the return of another sold bill";
    r.useSubject(QStringLiteral("41"));
    EXPECT_TRUE(r.isOpen());
    r.useSubject(QStringLiteral("42"));
    r.sending();
    r.clear(); // 42 returned
    r.useSubject(QStringLiteral("41"));
    EXPECT_TRUE(r.isOpen()) << "41 is still undecided";

    signInTo(8);
    EXPECT_FALSE(sales().isOpen()) << "another shop cannot look it up";
    signInTo(7);
    MaybeSavedGuard g = sales();
    EXPECT_TRUE(g.isOpen());
    // Asked, answered yes, posted again: that post's answer decides.
    g.clear();
    g.sending();
    g.clear();
    restart();
    EXPECT_FALSE(sales().isOpen());
}

// A post that another guard of this run still waits for (a closed sheet's controller living on
// with its request) is under way, not an earlier run's: a second guard is neither told nor asked.
// Once that guard goes without an answer, or its post got none, the outcome is open as usual.
TEST_F(MaybeSavedStoreTest, APostAnotherGuardOfThisRunWaitsForIsUnderWay)
{
    auto recharge = [] { return std::make_unique<MaybeSavedGuard>(QStringLiteral("充值"), QStringLiteral("储值记录"), QStringLiteral("recharge")); };
    for (const bool timesOut : {false, true}) {
        SCOPED_TRACE(timesOut ? "no answer" : "the holder went");
        auto first = recharge();
        first->useSubject(QStringLiteral("101"));
        first->sending();
        auto second = recharge();
        second->useSubject(QStringLiteral("101"));
        EXPECT_FALSE(second->isOpen());
        EXPECT_FALSE(second->isLeftFromEarlierRun());
        auto other = recharge();
        other->useSubject(QStringLiteral("102"));
        EXPECT_FALSE(other->isOpen()) << "another member";
        if (timesOut)
            EXPECT_TRUE(first->failed(BackCode::timeout));
        else
            first.reset(); // gone while its post was under way: nobody hears its answer
        EXPECT_TRUE(second->isOpen());
        second->clear();
    }
}

// A guard without a store name lives in memory only, as before: nothing is written.
TEST_F(MaybeSavedStoreTest, WithoutAStoreNameNothingIsKept)
{
    {
        MaybeSavedGuard g(QStringLiteral("单据"), QStringLiteral("订单"));
        g.sending();
        g.failed(BackCode::timeout);
        EXPECT_TRUE(g.isOpen());
    }
    restart();
    EXPECT_FALSE(MaybeSavedGuard(QStringLiteral("单据"), QStringLiteral("订单")).isOpen());
    EXPECT_FALSE(onDisk().contains("maybeSaved"));
}
