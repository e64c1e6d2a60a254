/*
 * Covers the general helpers: masking private text, joining and comparing lists, random ids,
 * delayed calls, opening links and leaving the program. The text and list helpers are checked by
 * their return values alone. The link and exit tests install process-wide handlers that record
 * what would have reached the system or the window, and take them off again at the end, because
 * they refer to local variables of the test.
 */
#include "common/helper_center/helper.h"

#include "common/utils/mine_log_util.h"
#include "test_support.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for the system's link opener. QDesktopServices calls the slot by its name, so it needs
// Q_OBJECT and the moc include at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

TEST(Helper, ContentWithStars)
{
    // Eleven digits keep three in front and four behind; card-length numbers keep six and four,
    // always with eight stars, so 16 and 19 digits do not show their length. Very short texts
    // still show a first and a last character, which may be the same one: "1" gives "1****1". A
    // mail address keeps its domain, but a leading @ does not make one. The last row shows that
    // characters are counted, not UTF-8 bytes.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"", ""},
        {"12345678901", "123****8901"},
        {"6222021234567890123", "622202********0123"},
        {"1234567890123456", "123456********3456"},
        {"12345678", "123****5678"},
        {"1234567", "1****67"},
        {"1234", "1****34"},
        {"123", "1****3"},
        {"1", "1****1"},
        {"ab@qq.com", "a****@qq.com"},
        {"abcdefg@qq.com", "abcd****@qq.com"},
        {"abcdefghij@163.com", "abcdef****@163.com"},
        {"ab@x@y.cn", "a****@y.cn"},
        {"@abcdefgh", "@ab****efgh"},
        {"138****0000", "138****0000"},
        {"收银台收银台收银台", "收银台****台收银台"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Helper::showContentWithStars(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    EXPECT_EQ(Helper::showStars(), "****");
    EXPECT_EQ(Helper::showStars(0), "");
    EXPECT_EQ(Helper::showStars(10), QString(10, '*'));
    // The number of stars is capped at ten.
    EXPECT_EQ(Helper::showStars(25), QString(10, '*'));
}

TEST(Helper, ListsAndTexts)
{
    // Entries are trimmed, empty and null ones dropped, and numbers turned into text; anything but
    // an array gives an empty string.
    EXPECT_EQ(Helper::joinFromList(Json::parse(R"([" a ", "", 3, null])")), "a,3");
    EXPECT_EQ(Helper::joinFromList(Json::parse(R"(["", null])")), "");
    EXPECT_EQ(Helper::joinFromList(Json::array()), "");
    EXPECT_EQ(Helper::joinFromList(Json::parse(R"({"a":1})")), "");

    // Gives what is in just one of the lists, without repeats, those of the first list before
    // those of the second: 3 is in both and goes, 2 and 4 appear once.
    EXPECT_EQ(Helper::findDifferSets(QList<int>{1, 2, 2, 3}, QList<int>{3, 4, 4, 5}), (QList<int>{1, 2, 4, 5}));
    EXPECT_EQ(Helper::findDifferSets(QStringList{"a"}, QStringList{"a"}), QStringList{});
    EXPECT_EQ(Helper::findDifferSets(QStringList{}, QStringList{"b", "a"}), (QStringList{"b", "a"}));

    QSet<QString> ids;
    for (int i = 0; i < 50; ++i) {
        const QString id = Helper::uuid();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch()) << id.toStdString();
        ids.insert(id);
        const int n = Helper::randomNumber();
        EXPECT_TRUE(n >= 0 && n <= 99999) << n;
    }
    EXPECT_EQ(ids.size(), 50);
    bool ok = false;
    const int n = Helper::randomNumberToString().toInt(&ok);
    EXPECT_TRUE(ok && n >= 0 && n <= 99999);
}

TEST(Helper, DelayedRunsOnceAfterTheDelay)
{
    int runs = 0;
    QElapsedTimer timer;
    timer.start();
    qint64 at = -1;
    // The delay is in seconds. The callback must not run inside the call itself, even though the
    // test checks right after it.
    Helper::delayed(CallContext::none(), [&] { ++runs; at = timer.elapsed(); }, 0.15);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(testkit::waitUntil([&] { return runs > 0; }, 2000));
    // Waits longer than the delay again, so a timer that repeats would show up as a second run.
    testkit::spin(200);
    EXPECT_EQ(runs, 1);
    // Five milliseconds of slack, as a Qt timer may fire slightly early.
    EXPECT_GE(at, 145);
}

TEST(Helper, LaunchesWebPhoneMailMapAndAppLinksOnly)
{
    UrlCatcher catcher;
    // The refused schemes get a handler too: if one slipped through, it would land in the catcher
    // and upset the count below instead of opening on the machine.
    for (const char *scheme : {"https", "http", "tel", "mailto", "weixin", "itms-apps", "baidumap", "amapuri", "qqmap", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    QStringList lines;
    MineLogUtil::setRecordSink([&](const QDateTime &, qint64, const QString &m) { lines << m; });

    // A refused scheme returns false with no error text and leaves a log line instead; an empty or
    // malformed address returns false with an error. The upper-case HTTP row shows that the case
    // of the scheme does not matter.
    const struct {
        const char *link;
        bool opened;
        bool error;
    } cases[] = {
        {"https://example.com/help?a=1", true, false},
        {"HTTP://example.com", true, false},
        {"tel:10086", true, false},
        {"mailto:shop@example.com", true, false},
        {"weixin://dl/business", true, false},
        {"itms-apps://apps.apple.com/app/id1", true, false},
        {"baidumap://map/direction?destination=x", true, false},
        {"amapuri://route/plan/?dname=x", true, false},
        {"qqmap://map/routeplan?to=x", true, false},
        // A link from a page or the cloud that would run something here never reaches the system.
        {"file:///tmp/receipt.pdf", false, false},
        {"javascript:alert(1)", false, false},
        {"", false, true},
        {"no address here", false, true},
        {"http://exa mple.com", false, true},
    };
    int handed = 0;
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(Helper::launchUrlCommon(QString::fromUtf8(c.link), &error), c.opened) << c.link;
        EXPECT_EQ(!error.isEmpty(), c.error) << c.link;
        if (c.opened)
            ++handed;
    }
    EXPECT_EQ(catcher.urls.size(), handed);
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("拒绝打开此类链接：file"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("拒绝打开此类链接：javascript")));

    // The sink writes to the local list, so it has to go before the test returns.
    MineLogUtil::setRecordSink({});
    for (const char *scheme : {"https", "http", "tel", "mailto", "weixin", "itms-apps", "baidumap", "amapuri", "qqmap", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(Helper, ExitClosesWhatMustCloseFirstThenTheWindow)
{
    QStringList steps;
    Helper::setCloseWindow([&steps] { steps << QStringLiteral("window"); });
    std::function<void()> held;
    // The hook receives a callback and decides when to call it. Keeping it here holds the exit
    // half-way, which makes the order visible.
    Helper::setBeforeExit([&](std::function<void()> finished) {
        steps << QStringLiteral("port");
        held = std::move(finished);
    });
    Helper::manualExit([&steps](bool started) { steps << (started ? QStringLiteral("done") : QStringLiteral("refused")); });
    // The window stays until what closes first has finished.
    EXPECT_EQ(steps, QStringList({QStringLiteral("port")}));
    // Calling an empty std::function would throw, so the test stops here if the hook was never
    // given one.
    ASSERT_TRUE(held);
    held();
    EXPECT_EQ(steps, QStringList({QStringLiteral("port"), QStringLiteral("window"), QStringLiteral("done")}));

    steps.clear();
    // With no hook set, the window closes at once, and manualExit also works without a callback.
    Helper::setBeforeExit({});
    Helper::manualExit();
    EXPECT_EQ(steps, QStringList({QStringLiteral("window")}));
    Helper::setCloseWindow({});
}

} // namespace

#include "helper_test.moc"
