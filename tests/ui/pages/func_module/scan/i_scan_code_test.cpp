/*
 * Tests scanning in three layers: the rules that decide when a sighted code is accepted, the
 * decoder that reads codes from pictures, and the page and view that join the two. The rule tests
 * replay timed detections against a clock variable, so no real waiting is involved. The page tests
 * go through IScanCodeDispatcher or build the view directly, then hand it generated barcode
 * pictures while moving their own clock forward. They follow the result to the callback, the beep,
 * the closing of the page and the camera entry kept by the router observer.
 */
#include "../func_module_fixture.h"
#include "ui/pages/func_module/scan/i_scan_code_view.h"
#include "ui/pages/func_module/scan/scan_code_decoder.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "router/i_router_observer.h"

#include <QLabel>

#include <QDir>
#include <QPainter>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include "pictures.h"

namespace {

using functest::FuncModuleFixture;

ScanDetectedCode scanCode(const char *text, ScanCodeFormat format = ScanCodeFormat::ean13)
{
    return ScanDetectedCode{QString::fromUtf8(text), format};
}

// One step of a detection stream: time (ms from the start) and the detection's codes.
struct ScanStep {
    // Relative to the moment the rules object is made, so a step at 10 falls inside the opening
    // gap of 100 ms.
    qint64 at;
    QList<ScanDetectedCode> codes;
    // Passed on to handleBarcode() with the codes. A paused step must not lead to an accepted
    // code.
    bool pause = false;
};

// Collects accepted codes in order, repeats included, and counts the notices. Other outcomes leave
// no trace here, so a row expecting nothing has an empty list and 0.
struct ScanRun {
    QStringList accepted;
    int notices = 0;
};

// Plays all steps through a single rules object, because its decisions depend on earlier
// sightings. The clock lambda reads now by reference, so now has to be set before each call to
// handleBarcode().
ScanRun scanRunRules(const QList<ScanStep> &steps)
{
    qint64 now = 1'000'000;
    const qint64 start = now;
    IScanCodeRules rules([&now] { return now; });
    ScanRun run;
    for (const ScanStep &s : steps) {
        now = start + s.at;
        const ScanCodeOutcome o = rules.handleBarcode(s.codes, s.pause);
        if (o.kind == ScanCodeOutcome::Kind::accepted)
            run.accepted << o.code;
        else if (o.kind == ScanCodeOutcome::Kind::refusedNotice)
            ++run.notices;
    }
    return run;
}

// A steady stream of one code every 50 ms in [from, to).
QList<ScanStep> scanHeld(const ScanDetectedCode &code, qint64 from, qint64 to, qint64 every = 50)
{
    // The end is not included: 200 to 400 gives detections at 200, 250, 300 and 350. That is one
    // more than the three sightings an acceptance takes.
    QList<ScanStep> steps;
    for (qint64 t = from; t < to; t += every)
        steps.append({t, {code}});
    return steps;
}

// Draws a barcode as black on white pixels for the decoder to read. The image takes its size from
// the matrix the writer returns, not from the w and h asked for.
QImage scanPicture(ZXing::BarcodeFormat format, const QString &text, int w, int h)
{
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(10);
    // The QR test writes Chinese characters, so the encoding is set for that format. The linear
    // codes used in these tests hold plain ASCII.
    if (format == ZXing::BarcodeFormat::QRCode)
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    const ZXing::BitMatrix bits = writer.encode(text.toStdWString(), w, h);
    QImage img(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            img.setPixel(x, y, bits.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return img;
}

TEST(IScanCodeRulesTest, SightingsGapAndHeldCodes)
{
    const ScanDetectedCode a = scanCode("6901234567892");
    const ScanDetectedCode b = scanCode("6909876543210");
    // Times worth tracing: in the row with the early start, the third sighting at 30 is still
    // within the first 100 ms, so the code passes at 150. Held from 200 to 3350, a code is
    // accepted at 300 and last seen at 3300, 3000 ms later, with one notice on the way. In the row
    // with the break, the sightings at 350 and 800 lie 450 ms apart, more than the 300 after which
    // the same code counts as new.
    const struct {
        const char *name;
        QList<ScanStep> steps;
        QStringList accepted;
        int notices;
    } rows[] = {
        {"twice is not enough", {{200, {a}}, {250, {a}}}, {}, 0},
        {"third sighting after the gap", {{200, {a}}, {250, {a}}, {300, {a}}}, {QStringLiteral("6901234567892")}, 0},
        {"no code within 100 ms of the start", {{10, {a}}, {20, {a}}, {30, {a}}, {150, {a}}}, {QStringLiteral("6901234567892")}, 0},
        {"held code is taken once", scanHeld(a, 200, 2000), {QStringLiteral("6901234567892")}, 0},
        {"held 3 s brings the notice", scanHeld(a, 200, 3350), {QStringLiteral("6901234567892")}, 1},
        {"away over 300 ms and back", scanHeld(a, 200, 400) + scanHeld(a, 800, 1000),
         {QStringLiteral("6901234567892"), QStringLiteral("6901234567892")}, 0},
        {"two codes in turn", scanHeld(a, 200, 400) + scanHeld(b, 400, 600),
         {QStringLiteral("6901234567892"), QStringLiteral("6909876543210")}, 0},
        {"paused: nothing, but the pause still counts",
         {{200, {a}, true}, {250, {a}, true}, {300, {a}, true}, {350, {a}, true}}, {}, 0},
        {"empty detections are ignored", {{200, {}}, {250, {}}, {300, {}}}, {}, 0},
        {"a code without text never passes",
         {{200, {ScanDetectedCode{std::nullopt, ScanCodeFormat::ean13}}},
          {250, {ScanDetectedCode{std::nullopt, ScanCodeFormat::ean13}}},
          {300, {ScanDetectedCode{std::nullopt, ScanCodeFormat::ean13}}}},
         {}, 0},
    };
    for (const auto &r : rows) {
        const ScanRun run = scanRunRules(r.steps);
        // The row's name is added to the message because all rows share these two lines.
        EXPECT_EQ(run.accepted, r.accepted) << r.name;
        EXPECT_EQ(run.notices, r.notices) << r.name;
    }
}

TEST(IScanCodeRulesTest, LinearCodesWinOverQrCodesHeldWithThem)
{
    const ScanDetectedCode qr = scanCode("https://shop.example/p/1", ScanCodeFormat::qrCode);
    const ScanDetectedCode ean = scanCode("6901234567892");
    // The linear code is seen once and the QR code three times, yet the linear one is accepted.
    // The second run shows that the QR code passes by itself when no linear code is seen with it.
    const ScanRun mixed = scanRunRules({{200, {qr}}, {250, {ean}}, {300, {qr}}, {350, {qr}}});
    EXPECT_EQ(mixed.accepted, QStringList{QStringLiteral("6901234567892")});
    const ScanRun onlyQr = scanRunRules({{200, {qr}}, {250, {qr}}, {300, {qr}}});
    EXPECT_EQ(onlyQr.accepted, QStringList{QStringLiteral("https://shop.example/p/1")});
}

TEST(IScanCodeRulesTest, RewritesOfAcceptedTexts)
{
    const QString digits32 = QStringLiteral("12345678901234567890123456789012");
    // The prefix ]C1 is removed for Code 128 and kept for a QR code. A QR link ending in c= and 32
    // digits is reduced to the first 11 of them, with the scheme in capitals accepted too. With 31
    // digits the link stays whole, and 32 bare digits in a Code 128 stay as they are.
    const struct {
        QString text;
        ScanCodeFormat format;
        QString expected;
    } rows[] = {
        {QStringLiteral("]C1ABC123"), ScanCodeFormat::code128, QStringLiteral("ABC123")},
        {QStringLiteral("]C1ABC123"), ScanCodeFormat::qrCode, QStringLiteral("]C1ABC123")},
        {QStringLiteral("HTTPS://pay.example/?c=") + digits32, ScanCodeFormat::qrCode, QStringLiteral("12345678901")},
        {QStringLiteral("https://pay.example/?c=") + digits32.left(31), ScanCodeFormat::qrCode,
         QStringLiteral("https://pay.example/?c=") + digits32.left(31)},
        {digits32, ScanCodeFormat::code128, digits32},
    };
    for (const auto &r : rows)
        EXPECT_EQ(IScanCodeRules::rewrite(r.text, r.format), r.expected) << r.text.toStdString();
}

TEST(ScanCodeDecoderTest, ReadsWrittenEan13AndQrPictures)
{
    // The text is optional in a detected code. value_or() turns a missing one into an empty
    // string, so the comparison fails with a message instead of an exception.
    const QList<ScanDetectedCode> ean = ScanCodeDecoder::decode(scanPicture(ZXing::BarcodeFormat::EAN13, QStringLiteral("6901234567892"), 400, 160));
    ASSERT_EQ(ean.size(), 1);
    EXPECT_EQ(ean[0].text.value_or(QString()), QStringLiteral("6901234567892"));
    EXPECT_EQ(ean[0].format, ScanCodeFormat::ean13);
    const QList<ScanDetectedCode> qr = ScanCodeDecoder::decode(scanPicture(ZXing::BarcodeFormat::QRCode, QStringLiteral("会员码:M-1001"), 240, 240));
    ASSERT_EQ(qr.size(), 1);
    EXPECT_EQ(qr[0].text.value_or(QString()), QStringLiteral("会员码:M-1001"));
    EXPECT_EQ(qr[0].format, ScanCodeFormat::qrCode);
    QImage blank(320, 240, QImage::Format_RGB32);
    blank.fill(Qt::white); // a new image holds whatever memory it got
    EXPECT_TRUE(ScanCodeDecoder::decode(blank).isEmpty());
}

// Replaces the view's clock and feedback and shortens the dispatcher's opening delay. All three
// are static settings that outlive a test, so TearDown puts them back.
class IScanCodePageTest : public FuncModuleFixture {
protected:
    // Milliseconds, moved forward by feed() alone. However slowly a test runs, the rules see the
    // same times.
    qint64 clock = 5'000'000;
    int beeps = 0;
    void SetUp() override
    {
        FuncModuleFixture::SetUp();
        IScanCodePage::registerPage();
        IScanCodeView::setClockForTest([this] { return clock; });
        IScanCodeView::setFeedbackForTest([this] { ++beeps; });
        IScanCodeDispatcher::setOpenDelayForTest(0.01);
    }
    void TearDown() override
    {
        // The lambdas set in SetUp capture this fixture, so they are removed before it is
        // destroyed.
        IScanCodeView::setClockForTest({});
        IScanCodeView::setFeedbackForTest({});
        IScanCodeDispatcher::setOpenDelayForTest(IScanCodeDispatcher::kOpenDelaySeconds);
        FuncModuleFixture::TearDown();
    }
    // Returns null when no scan page has come to the top within 3 seconds, so callers assert on
    // the result before using it.
    IScanCodePage *waitPage()
    {
        testkit::waitUntil([this] { return qobject_cast<IScanCodePage *>(topWidget()) != nullptr; }, 3000);
        return qobject_cast<IScanCodePage *>(topWidget());
    }
    // Moves the clock 60 ms before each frame. For a view made at the current clock, three frames
    // arrive at 60, 120 and 180 ms: the third is both the third sighting and past the opening gap
    // of 100 ms.
    void feed(IScanCodeView *view, const QImage &frame, int times)
    {
        for (int i = 0; i < times; ++i) {
            clock += 60;
            view->handleFrame(frame);
        }
    }
};

TEST_F(IScanCodePageTest, ScanCodeReturnsTheFirstPictureCodeOnce)
{
    QStringList got;
    IScanCodeDispatcher::scanCode([&got](const QString &code) { got << code; });
    IScanCodePage *page = waitPage();
    ASSERT_TRUE(page);
    IScanCodeView *view = page->scanView();
    EXPECT_TRUE(view->backButton());
    EXPECT_TRUE(view->torchButton());
    const QImage ean = scanPicture(ZXing::BarcodeFormat::EAN13, QStringLiteral("6901234567892"), 640, 240);
    // Two frames stay below the three sightings needed, so the callback must not have run. The
    // single frame fed afterwards completes them.
    feed(view, ean, 2);
    EXPECT_TRUE(got.isEmpty());
    feed(view, ean, 1);
    // Waits for both effects, the callback and the page leaving the top, without depending on
    // which of them comes first.
    ASSERT_TRUE(testkit::waitUntil([&] { return !got.isEmpty() && !qobject_cast<IScanCodePage *>(topWidget()); }, 3000));
    EXPECT_EQ(got, QStringList{QStringLiteral("6901234567892")});
    EXPECT_EQ(beeps, 1);
}

TEST_F(IScanCodePageTest, BackPopsWithoutACode)
{
    bool called = false;
    IScanCodeDispatcher::scanCode([&called](const QString &) { called = true; });
    IScanCodePage *page = waitPage();
    ASSERT_TRUE(page);
    QTest::mouseClick(page->scanView()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([&] { return !qobject_cast<IScanCodePage *>(topWidget()); }, 3000));
    // Gives a late callback time to arrive, since it could come after the page has gone.
    testkit::spin(30);
    EXPECT_FALSE(called);
}

// The scan page's camera is kept under its own route: a dialog over the page stops it, closing
// the dialog starts it again, and the page's pop removes the entry.
TEST_F(IScanCodePageTest, CameraBelongsToTheScanRoute)
{
    // The main navigator's one observer, as start-up gives it.
    routerObserver().reset();
    // The observer is shared by the whole program, so the test resets it, attaches it here and at
    // the end detaches and resets it again.
    main->addObserver(&routerObserver());
    QStringList logs;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&logs](const QString &line) { logs << line; });
    // True when exactly one collected line contains the text. An event logged twice fails just as
    // a missing one does.
    const auto logged = [&logs](const QString &text) { return logs.filter(text).size() == 1; };
    IScanCodeDispatcher::scanCode([](const QString &) {});
    ASSERT_TRUE(waitPage());
    // The camera entry may be registered after the page appears, so it is waited for. The dialog
    // below can pause a camera only once its entry exists.
    ASSERT_TRUE(testkit::waitUntil([] { return routerObserver()._getMobileScannerController(QStringLiteral("/scan_code")) != nullptr; }));
    EXPECT_EQ(routerObserver().scannerControllers().size(), 1u);
    EXPECT_TRUE(logged(QStringLiteral("IRouterObserver 注册扫码相关页面 _mobileScannerRoute =/scan_code")));

    Route *dialog = main->showDialog(new QLabel(QStringLiteral("covering")), {});
    EXPECT_TRUE(logged(QStringLiteral("IRouterObserver 暂停相机 routeName: /scan_code")));
    ASSERT_TRUE(dialog);
    // The first pop closes the dialog and leaves the scan page on top, which must start the camera
    // again. The second pop further down closes the page itself.
    IRouter::pop();
    ASSERT_TRUE(testkit::waitUntil([&logged] { return logged(QStringLiteral("IRouterObserver 开始相机 routeName: /scan_code")); }));

    IRouter::pop();
    ASSERT_TRUE(testkit::waitUntil([this] { return !qobject_cast<IScanCodePage *>(topWidget()); }, 3000));
    EXPECT_TRUE(logged(QStringLiteral("IRouterObserver 移除扫码相关页面 /scan_code")));
    EXPECT_TRUE(routerObserver().scannerControllers().empty());
    // The sink writes into the local logs list by reference and has to be removed before that list
    // goes out of scope.
    MineLogUtil::setConsoleSink({});
    main->removeObserver(&routerObserver());
    routerObserver().reset();
}

TEST_F(IScanCodePageTest, AnEmbeddedViewKeepsReportingAndFlashes)
{
    QStringList got;
    // Built directly, without the dispatcher or a route. Here an accepted code closes nothing, so
    // the same view can be fed a second one.
    auto *view = new IScanCodeView({.scanCallback = [&got](const QString &c) { got << c; }}, topWidget());
    view->resize(400, 300);
    view->show();
    const QImage a = scanPicture(ZXing::BarcodeFormat::EAN13, QStringLiteral("6901234567892"), 640, 240);
    const QImage b = scanPicture(ZXing::BarcodeFormat::Code128, QStringLiteral("A-1001"), 640, 240);
    feed(view, a, 3);
    // The veil becoming visible is the sign of the flash after an accepted code. It is waited for
    // because it need not show at once.
    EXPECT_TRUE(testkit::waitUntil([view] { return view->veilOpacity() > 0; }, 1000));
    feed(view, b, 3);
    // Both codes are expected in order and once each, so the first acceptance neither stops the
    // view nor blocks a different code.
    EXPECT_EQ(got, (QStringList{QStringLiteral("6901234567892"), QStringLiteral("A-1001")}));
    EXPECT_EQ(view->rules().lastCode(), QStringLiteral("A-1001"));
    delete view;
}

TEST_F(IScanCodePageTest, PictureOfTheScanner)
{
    IScanCodeDispatcher::scanCode([](const QString &) {});
    IScanCodePage *page = waitPage();
    ASSERT_TRUE(page);
    testkit::spin(400); // the page's slide-in
    // Without a camera the preview shows the last picture handed in.
    QImage frame(720, 1280, QImage::Format_RGB32);
    frame.fill(QColor(0xdd, 0xe4, 0xe8));
    QPainter p(&frame);
    p.drawImage(QPoint(40, 520), scanPicture(ZXing::BarcodeFormat::EAN13, QStringLiteral("6901234567892"), 640, 240));
    // The painter has to be finished before the image is handed on, as it is still drawing into it
    // until then.
    p.end();
    page->scanView()->handleFrame(frame);
    testkit::spin(50);
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(pictures);
    EXPECT_TRUE(testkit::savePicture(window->grab(), pictures + QStringLiteral("/scanner.png")));
}

} // namespace
