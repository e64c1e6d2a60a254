// The customer-facing page built offscreen from the main window's messages, the message record
// and the main window's holder; pictures under <build>/pictures/second_screen_*.png.
#include "storage/setting_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "test_support.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/pages/func_module/second_screen/iview/cashier_info_view.h"
#include "ui/pages/func_module/second_screen/iview/cashier_product_list.h"
#include "ui/pages/func_module/second_screen/second_screen_data.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"
#include "ui/pages/func_module/second_screen/second_screen_page.h"
#include "ui/base/size_adapt.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/view/base/screen_size_adapter.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include "pictures.h"

namespace {

// Builds a sale whose lines all have the same figures, 5 x 1.5 = 7.5, and differ by name; the
// first line alone has a spec, so that text can be looked for once. The totals are fixed and do
// not add up from the lines: 1234.5 is large enough to show the thousands comma, and zero lines
// still carry it.
Sale screenSale(int lines)
{
    Sale sale;
    // Digits for prices and for quantities. Prices are padded to them, 5 becoming "￥5.00", while a
    // quantity drops its trailing zeros: 1.5 with three digits still shows as "1.5 kg".
    sale.base.price_float_num = 2;
    sale.base.qty_float_num = 3;
    sale.base.total_amt = 1234.5;
    sale.base.express_amt = 6;
    for (int i = 0; i < lines; ++i) {
        SaleItem item;
        item.product_name = i == 0 ? QStringLiteral("红富士苹果") : QStringLiteral("商品%1").arg(i);
        item.unit_name = QStringLiteral("kg");
        item.prc = 5;
        item.qty = 1.5;
        item.amt = 7.5;
        item.spec_detail_names = i == 0 ? QStringLiteral("大果") : QString();
        sale.items << item;
    }
    return sale;
}

// Goes through the record's own toJson, so the tests send the keys and forms the record writes.
// The sale has two lines, 100 is paid and 3 is the discount. A positive diffAmt means change to
// give back, and a non-empty customize puts pictures beside the cart.
Json screenMessage(const QString &type, double diffAmt = 0, const QStringList &tips = {}, const QString &customize = {})
{
    SecondScreenData d;
    d.secondScreenType = type;
    d.sale = screenSale(2);
    d.payAmt = 100;
    d.diffAmt = diffAmt;
    d.freeAmt = 3;
    d.activityTip = tips;
    d.imageSet.customize = customize;
    return d.toJson();
}

// Fixture for the tests that build a page. The read delay and the text scale are static, shared by
// the whole process, so they are put back after each test; otherwise one test's delay or window
// size would leak into the next.
class SecondScreenPageTest : public ::testing::Test {
protected:
    // With no delay a delivered message is read as soon as the event loop runs. Tests about bursts
    // set 50 ms themselves, after this.
    void SetUp() override { SecondScreenPage::readDelayMs = 0; }
    void TearDown() override
    {
        SecondScreenPage::readDelayMs = 100;
        // Showing the page inside its size adapter changes the text scale, and the last size tried
        // there is 2560 wide; text measured by a later test would come out larger without this.
        SizeAdapt::setTextScale(1);
    }

    // Delivers a message and waits for the page to read it.
    void deliver(SecondScreenPage &page, const Json &map)
    {
        // Taken before receive, so a read that happens at once still counts as new.
        const int before = page.shownCount();
        page.receive(map);
        // A failed ASSERT in a helper leaves the helper, not the test: after a timeout the caller
        // goes on and its own checks run against the old contents.
        ASSERT_TRUE(testkit::waitUntil([&] { return page.shownCount() > before; }, 2000));
        testkit::spin(1);
    }

    // One picture at each window size: name.png at 1366 x 768, name_1920.png at 1920 x 1080.
    static void savePicture(SecondScreenPage &page, const QString &name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
        QDir().mkpath(dir);
        // Cuts the four characters of ".png", so name must end in them:
        // "second_screen_welcome.png" gives "second_screen_welcome_1920.png" for the large size.
        const QString stem = name.chopped(4);
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            page.resize(size);
            page.show();
            testkit::spin(20);
            const QString file = size.width() == 1366 ? name : stem + QStringLiteral("_1920.png");
            // An EXPECT, so a picture that cannot be saved at one size does not keep the other
            // from being tried.
            EXPECT_TRUE(testkit::savePicture(page.grab(), dir + "/" + file));
        }
    }
};

// The page gets an empty object and no message afterwards, so this checks what the constructor
// alone sets up: slides instead of a cart, one default picture and the default duration of 5
// seconds.
TEST_F(SecondScreenPageTest, EmptyMessageShowsTheShippedWelcomePicture)
{
    SecondScreenPage page(Json::object());
    ASSERT_NE(page.slides(), nullptr);
    EXPECT_FALSE(page.showsCart());
    const QList<ImageSource> sources = page.slides()->sources();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].path, QStringLiteral(":/assets/image/other/img_vice_def.png"));
    // QImage loads a missing or unreadable resource as a null image without an error, so a right
    // path alone would not prove that the picture can be shown.
    EXPECT_FALSE(QImage(sources[0].path).isNull()) << "the default picture ships with the program";
    EXPECT_EQ(page.slides()->durationSeconds(), 5);
    savePicture(page, QStringLiteral("second_screen_welcome.png"));
}

// The shipped picture covers the slide show's slot at any window size: at 1920 x 1080 and in the
// 0.618 panel its corners are the picture's corners, no white beside or under it.
TEST_F(SecondScreenPageTest, TheShippedPictureCoversItsSlot)
{
    // Both images are brought to RGB32, so the pixels are compared in one format and differences
    // of alpha or palette do not count.
    const QImage picture = QImage(QStringLiteral(":/assets/image/other/img_vice_def.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    // Scaling blends neighbouring pixels, so colours may differ by up to 24 in each channel. A
    // white border would still stand out wherever the picture's corner is clearly darker.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 && std::abs(qBlue(a) - qBlue(b)) <= 24;
    };
    // The middle size is the panel: 1366 x 0.618 is about 844 and 768 x 0.618 about 475.
    for (const QSize slot : {QSize(1920, 1080), QSize(844, 475), QSize(1366, 768)}) {
        SCOPED_TRACE(slot.width());
        SecondScreenSlides slides({QStringLiteral("img_vice_def")}, 5);
        slides.resize(slot);
        slides.show();
        testkit::spin(20);
        const QImage shown = slides.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // grab() works in device pixels, so the sizes agree only at a device pixel ratio of 1. The
        // corner points below are read with slot coordinates and depend on that.
        ASSERT_EQ(shown.size(), slot);
        const int inset = 6; // away from the smoothing at the edges
        const QPoint corners[] = {{inset, inset}, {slot.width() - 1 - inset, inset}, {inset, slot.height() - 1 - inset},
                                  {slot.width() - 1 - inset, slot.height() - 1 - inset}};
        for (const QPoint at : corners) {
            // Finds the picture's pixel by proportion, which fits a picture stretched over the
            // whole slot. With a picture 960 wide in a slot of 1920, x = 6 reads 3 and x = 1913
            // reads 956.
            const QPoint in(at.x() * picture.width() / slot.width(), at.y() * picture.height() / slot.height());
            EXPECT_TRUE(near(shown.pixel(at), picture.pixel(in)))
                << at.x() << "," << at.y() << ": " << QColor(shown.pixel(at)).name().toStdString() << " against "
                << QColor(picture.pixel(in)).name().toStdString();
        }
    }
}

// First checks how one text becomes an image source, then how the page splits a list of such texts
// and steps through them.
TEST_F(SecondScreenPageTest, PictureTextsNameOnlyWebAddressesOrShippedPictures)
{
    struct Row {
        const char *text;
        ImageSource::Kind kind;
        const char *path;
    };
    // Three outcomes: a text beginning with "http" is kept as the address, an empty text gives an
    // empty source, and all others here are put unchanged between the resource folder and ".png".
    // Nothing is trimmed or normalised, so the blank and the "../" stay in the path.
    const Row rows[] = {
        {"img_vice_def", ImageSource::Kind::raster, ":/assets/image/other/img_vice_def.png"},
        {"https://cdn.example.com/a.png", ImageSource::Kind::network, "https://cdn.example.com/a.png"},
        {"shop_1", ImageSource::Kind::raster, ":/assets/image/other/shop_1.png"},
        // ".png" is appended to any other name, one that has it already too; only the built-in
        // pictures are named so, never a file on the disk.
        {"shop.png", ImageSource::Kind::raster, ":/assets/image/other/shop.png.png"},
        {"../x", ImageSource::Kind::raster, ":/assets/image/other/../x.png"},
        {"", ImageSource::Kind::empty, ""},
        // The text as stored: a blank before "http" makes it a name.
        {" http://cdn.example.com/b.png", ImageSource::Kind::raster, ":/assets/image/other/ http://cdn.example.com/b.png.png"},
        {" shop_1", ImageSource::Kind::raster, ":/assets/image/other/ shop_1.png"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        const ImageSource s = SecondScreenPictures::sourceOf(QString::fromUtf8(r.text));
        EXPECT_EQ(s.kind, r.kind);
        EXPECT_EQ(s.path, QString::fromUtf8(r.path));
    }

    SecondScreenPage page(Json::object());
    // customize holds several pictures in one text, separated by commas; this one must split into
    // two slides in the order written.
    deliver(page, screenMessage(QStringLiteral("welcome"), 0, {}, QStringLiteral("shop_1,https://cdn.example.com/a.png")));
    ASSERT_NE(page.slides(), nullptr);
    EXPECT_EQ(page.slides()->pictures(), (QStringList{"shop_1", "https://cdn.example.com/a.png"}));
    EXPECT_EQ(page.slides()->currentIndex(), 0);
    // Stepped by hand, so the test does not have to wait out the 5 seconds between slides. With
    // two pictures the index goes 0, 1, 0.
    page.slides()->advance();
    EXPECT_EQ(page.slides()->currentIndex(), 1);
    page.slides()->advance();
    EXPECT_EQ(page.slides()->currentIndex(), 0) << "after the last picture comes the first";
}

// Builds the same slide show twice and watches the decode counter, which is static and therefore
// compared as a difference. The second show must paint the same images without adding to it, which
// holds only if decoded pictures outlive the widget that first needed them.
TEST_F(SecondScreenPageTest, SlidesDecodeEachPictureOncePerProcess)
{
    const QStringList pictures{QStringLiteral("img_vice_def"), QStringLiteral("icon_place_holder")};
    QList<QImage> firstPaints;
    for (int round = 0; round < 2; ++round) {
        const int before = DecodedPictures::decodes();
        SecondScreenSlides slides(pictures, 5);
        slides.resize(640, 360);
        EXPECT_EQ(DecodedPictures::decodes(), before) << "building the slides reads no pixels";
        // Two rounds through two pictures give four paints in the order 0, 1, 0, 1. The return to
        // a picture is covered as well as its first showing, and the count still may not rise
        // above two.
        for (int shown = 0; shown < 2 * int(pictures.size()); ++shown) {
            // grab() makes the widget paint, and painting is when a picture's pixels are first
            // needed.
            const QImage painted = slides.grab().toImage();
            if (round == 0)
                firstPaints << painted;
            else
                EXPECT_EQ(painted, firstPaints.at(shown)) << "slide " << slides.currentIndex();
            slides.advance();
        }
        EXPECT_NE(firstPaints.at(0), firstPaints.at(1)) << "each slide shows its own picture";
        // Another test may have shown these pictures first.
        if (round == 0)
            EXPECT_LE(DecodedPictures::decodes() - before, int(pictures.size()));
        else
            EXPECT_EQ(DecodedPictures::decodes(), before) << "slides built again paint from the decoded pictures";
    }
}

// Checks which of the two labels the pay panel picks and how it rounds. One page serves all rows,
// so each message must also replace the text of the row before it.
TEST_F(SecondScreenPageTest, PayPanelShowsChangeOrStillDue)
{
    struct Row {
        double diff;
        const char *text;
    };
    // Only a real surplus counts as change: 3.5 shows "找零". Zero and below show "待收" with the sign
    // dropped, so -12 reads 12.00. Negative zero must not print a minus, and a rounding rest of
    // 0.00000001 must not be announced as change of 0.00.
    const Row rows[] = {
        {3.5, "找零：￥ 3.50"}, {-12, "待收：￥ 12.00"}, {0, "待收：￥ 0.00"}, {-0.0, "待收：￥ 0.00"}, {0.00000001, "待收：￥ 0.00"},
    };
    SecondScreenPage page(Json::object());
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        deliver(page, screenMessage(QStringLiteral("cashier"), r.diff));
        ASSERT_NE(page.infoView(), nullptr);
        EXPECT_TRUE(page.infoView()->showsPayPanel());
        // contains on a string list compares whole entries, so the label, the spacing and both
        // decimals must match exactly.
        EXPECT_TRUE(page.shownTexts().contains(QString::fromUtf8(r.text))) << page.shownTexts().join("|").toStdString();
    }
}

// Sends one full cart and checks its texts, the photo cells of its lines, the styles of the two
// amounts and the split of the activity hints.
TEST_F(SecondScreenPageTest, CartShowsLinesTotalsAndActivityHints)
{
    SecondScreenPage page(Json::object());
    // A hint is a badge and a text split at "/": "已享/满100减10" gives 已享 and 满100减10. The list also
    // has an empty entry, one with a part too many and one without a slash, so each odd form
    // passes through the same message.
    deliver(page, screenMessage(QStringLiteral("cashier"), 3.5,
                                {QStringLiteral("已享/满100减10"), QString(), QStringLiteral("再加20元，可享/满200减30/多余"),
                                 QStringLiteral("无规则")}));
    ASSERT_TRUE(page.showsCart());
    const QStringList texts = page.shownTexts();
    // The number of goods counts lines and not quantities: two lines of 1.5 kg are "共2种商品". The
    // other fee comes from express_amt, and the total shows its comma and two decimals.
    for (const char *want : {"VelmoraAI零售", "红富士苹果", "大果", "￥5.00 x 1.5 kg", "￥7.50", "共2种商品", "已享", "满100减10",
                             "再加20元，可享", "多余", "其他费用：￥  6.00",
                             "待付金额", "1,234.50", "实收：￥ 100.00", "找零：￥ 3.50"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want << " in " << texts.join("|").toStdString();
    }
    // Each label and its amount are one text, two line breaks apart.
    const QChar br = QChar::LineSeparator;
    for (const QString &want : {QStringLiteral("优惠：") + br + br + QStringLiteral("￥ 3.00"),
                                QStringLiteral("待付金额：") + br + br + QStringLiteral("￥  1,234.50")})
        EXPECT_TRUE(texts.contains(want)) << want.toStdString();
    // Each line's picture is a read-only 56 x 56 photo cell of its first picture.
    const second_screen::CashierProductList *lines = page.infoView()->productList();
    // Stops here on an empty list, since the loop below would then pass without checking anything.
    ASSERT_GT(lines->count(), 0);
    for (int i = 0; i < lines->count(); ++i) {
        IBrowserPhotosCell *photo = lines->photo(i);
        ASSERT_NE(photo, nullptr) << i;
        EXPECT_EQ(photo->size(), QSize(56, 56));
        EXPECT_EQ(photo->paths(), QStringList{lines->row(i).picture()});
        // Mouse events go through the photo to the widget beneath it, so a click cannot act on the
        // cell.
        EXPECT_TRUE(photo->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    // Only the discount is orange; the amount due is a plain text of size 24 beside its label.
    const auto amountOf = [&](const char *name) {
        // Looked up by object name, so renaming the widget breaks this test. When it is missing
        // the empty list returned makes the size checks below end the test before a span is read
        // by index.
        const auto *text = page.findChild<ICommonText *>(QString::fromLatin1(name));
        EXPECT_NE(text, nullptr) << name;
        return text ? text->spans() : QList<TextSpan>();
    };
    const QList<TextSpan> free = amountOf("SecondScreenFreeAmt"), due = amountOf("SecondScreenDueAmt");
    // Span 0 is the label and span 1 the amount; the checks that follow index both, so there must
    // be exactly two.
    ASSERT_EQ(free.size(), 2);
    ASSERT_EQ(due.size(), 2);
    EXPECT_EQ(free[1].style.color, QColor(0xFF, 0x68, 0x24));
    EXPECT_EQ(due[1].style.color, due[0].style.color);
    EXPECT_EQ(due[1].style.fontWeight, due[0].style.fontWeight);
    EXPECT_EQ(due[1].style.fontSize, 24);
    // A hint without "/" is both the text and the badge; the one with two "/" drops its middle part.
    EXPECT_EQ(texts.count(QStringLiteral("无规则")), 2);
    EXPECT_FALSE(texts.contains(QStringLiteral("满200减30")));
    savePicture(page, QStringLiteral("second_screen_cashier.png"));
}

// The second window as its instance builds it: texts scale by the window's width against the design
// size, also on a display wider than 16:9, where its height alone would scale them less.
TEST_F(SecondScreenPageTest, TheWindowScalesItsTextsByItsWidthAndLaysOutAgain)
{
    // The unique_ptr owns the whole window. The adapter is the same object seen through its own
    // type and the page is borrowed from it, so neither may be deleted here.
    std::unique_ptr<QWidget> root(WinSecondScreen::runSecondWindow(Json::object()));
    auto *adapter = qobject_cast<ScreenSizeAdapter *>(root.get());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->designSize(), QSize(1366, 768));
    auto *page = qobject_cast<SecondScreenPage *>(adapter->child());
    ASSERT_NE(page, nullptr);
    deliver(*page, screenMessage(QStringLiteral("cashier"), 3.5));
    // Searches again at each size, because a new layout may replace the text widgets and a kept
    // pointer could go stale. Hidden ones are skipped. The cast on the null pointer gives both
    // returns one type, which the lambda's deduced return type needs.
    auto titleOf = [&] {
        for (ICommonText *t : page->findChildren<ICommonText *>())
            if (t->isVisible() && t->plainText() == QStringLiteral("VelmoraAI零售"))
                return t;
        return static_cast<ICommonText *>(nullptr);
    };
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    QMap<int, int> titleHeight;
    // The last size tells the two ways of scaling apart: 2560 / 1366 is about 1.87 by width, but
    // 1080 / 768 is about 1.41 by height, the same as at 1920 x 1080.
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080), QSize(1024, 600), QSize(2560, 1080)}) {
        root->resize(size);
        root->show();
        testkit::spin(20);
        EXPECT_DOUBLE_EQ(SizeAdapt::scaleText(), size.width() / 1366.0) << size.width();
        // The page fills the window at its real size: the layout is done again for that size, not
        // drawn at 1366 x 768 and stretched.
        EXPECT_EQ(page->size(), size);
        ICommonText *title = titleOf();
        ASSERT_NE(title, nullptr) << size.width();
        titleHeight[size.width()] = title->sizeHint().height();
        EXPECT_TRUE(page->showsCart()) << "the message shown stays through the new layout";
        EXPECT_TRUE(page->shownTexts().contains(QStringLiteral("找零：￥ 3.50")));
        if (size.width() != 1024) {
            const QString file = size.width() == 1366 ? "/second_screen_window.png"
                                                      : QStringLiteral("/second_screen_window_%1.png").arg(size.width());
            EXPECT_TRUE(testkit::savePicture(root->grab(), dir + file));
        }
    }
    // 22 at the design width, 31 at 1920, 16 at 1024 and 41 at 2560 (1080 high: 31 by its height).
    EXPECT_GT(titleHeight[1920], titleHeight[1366] * 1.25);
    // The limits leave room for fonts rounding to whole pixels: 31 / 22 is about 1.41 against
    // 1.25, 16 / 22 about 0.73 against 0.85, and 41 / 31 about 1.32 against 1.2. Scaling by height
    // would make the last ratio 1 and fail.
    EXPECT_LT(titleHeight[1024], titleHeight[1366] * 0.85);
    EXPECT_GT(titleHeight[2560], titleHeight[1920] * 1.2);
}

// With customize set, the cashier page shows cart and slides together and leaves out the pay
// panel. A difference of 0 would otherwise read "待收：￥ 0.00", so the absence of that text shows
// that the panel is really gone.
TEST_F(SecondScreenPageTest, CustomPicturesSitBesideTheCartWithoutThePayPanel)
{
    SecondScreenPage page(Json::object());
    deliver(page, screenMessage(QStringLiteral("cashier"), 0, {}, QStringLiteral("img_vice_def")));
    ASSERT_NE(page.infoView(), nullptr);
    ASSERT_NE(page.slides(), nullptr);
    EXPECT_FALSE(page.infoView()->showsPayPanel());
    EXPECT_FALSE(page.shownTexts().contains(QStringLiteral("待收：￥ 0.00")));
    savePicture(page, QStringLiteral("second_screen_cashier_pictures.png"));
}

// The first half sends three messages before the page can read one; the second shows that type
// "none" hides the cart but keeps the amounts that came with it.
TEST_F(SecondScreenPageTest, BurstSettlesOnTheLastMessageAndNoneKeepsTheCartFields)
{
    // receive only schedules a read here, so the three calls below return before the first read is
    // due. Without a delay the order would rest on chance.
    SecondScreenPage::readDelayMs = 50;
    SecondScreenPage page(Json::object());
    // Building the page may already have counted as a showing, so the three reads are measured
    // from here.
    const int before = page.shownCount();
    page.receive(screenMessage(QStringLiteral("cashier"), 1));
    page.receive(screenMessage(QStringLiteral("cashier"), 2));
    page.receive(screenMessage(QStringLiteral("cashier"), 7.25));
    // Each message has its own read; every read takes the newest message kept by then.
    ASSERT_TRUE(testkit::waitUntil([&] { return page.shownCount() >= before + 3; }, 2000));
    // Longer than the 50 ms delay, so a surplus fourth read would have happened by now and would
    // break the exact count below.
    testkit::spin(80);
    EXPECT_EQ(page.shownCount(), before + 3);
    EXPECT_TRUE(page.shownTexts().contains(QStringLiteral("找零：￥ 7.25")));
    EXPECT_DOUBLE_EQ(page.data()["diffAmt"].get<double>(), 7.25);

    Json none = screenMessage(QStringLiteral("none"), 7.25);
    // Changed in the JSON itself: the slides must take their duration from the message, not from
    // the default of 5.
    none["imageSet"]["duration"] = 10;
    deliver(page, none);
    EXPECT_FALSE(page.showsCart());
    ASSERT_NE(page.slides(), nullptr);
    EXPECT_EQ(page.slides()->durationSeconds(), 10);
    EXPECT_DOUBLE_EQ(page.screenData().diffAmt, 7.25);
}

// A change of the cart is shown in place: only the lines that look different get a new cell, and
// the page then shows exactly what a page built from that message alone shows.
TEST_F(SecondScreenPageTest, CartChangesTouchOnlyTheLinesThatChanged)
{
    // Leaves the picture set at its default, so no message from here changes the layout and the
    // page has no reason to build itself again.
    const auto cart = [](const Sale &sale, double diff = 0) {
        SecondScreenData d;
        d.secondScreenType = QStringLiteral("cashier");
        d.sale = sale;
        d.payAmt = 100;
        d.diffAmt = diff;
        d.activityTip = {QStringLiteral("已享/满100减10")};
        return d.toJson();
    };
    Sale sale = screenSale(40);
    SecondScreenPage page(Json::object());
    deliver(page, cart(sale));
    ASSERT_NE(page.infoView(), nullptr);
    const int builds = page.buildCount();
    const CashierInfoView *view = page.infoView();

    // cellsMade is the number of line cells the step may create, the measure of how much of the
    // list was redone.
    struct Step {
        const char *what;
        std::function<void(Sale &)> change;
        int cellsMade;
    };
    const Step steps[] = {
        {"one more of the last line", [](Sale &s) { s.items.last().qty += 1; s.items.last().amt += 5; }, 1},
        {"a new line", [](Sale &s) { SaleItem i = s.items.first(); i.product_name = QStringLiteral("新到香蕉"); s.items << i; }, 1},
        {"the first line's spec", [](Sale &s) { s.items.first().spec_detail_names = QStringLiteral("小果"); }, 1},
        {"two lines removed", [](Sale &s) { s.items.removeLast(); s.items.removeAt(3); }, 36},
        {"only the totals", [](Sale &s) { s.base.total_amt = 99.5; s.base.express_amt = 2; }, 0},
        {"the price digits of every line", [](Sale &s) { s.base.price_float_num = 3; }, 39},
        {"an empty cart", [](Sale &s) { s.items.clear(); }, 0},
        {"lines again", [](Sale &s) { s = screenSale(3); }, 3},
    };
    double diff = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change(sale);
        // The change due grows with each step, so the pay panel has to be updated too, even when
        // no line differs.
        diff += 0.5;
        // The view counts cells over its whole life, so a step's share is the difference. It is
        // read before the message goes out.
        const int made = view->cellsMade();
        deliver(page, cart(sale, diff));
        ASSERT_EQ(page.infoView(), view) << "the same cart view shows the change";
        EXPECT_EQ(page.buildCount(), builds);
        EXPECT_EQ(view->cellsMade() - made, step.cellsMade);
        // A page that has seen nothing but this message is the reference: leftovers of earlier
        // steps in the long-lived page would show as a difference in the texts.
        SecondScreenPage fresh(Json::object());
        deliver(fresh, cart(sale, diff));
        EXPECT_EQ(page.shownTexts(), fresh.shownTexts());
    }
    savePicture(page, QStringLiteral("second_screen_cart_changed.png"));

    // From here the cart view is asked from the page again, since building a new layout may put
    // another one in place of the pointer kept above.
    deliver(page, screenMessage(QStringLiteral("cashier"), 0, {}, QStringLiteral("img_vice_def")));
    EXPECT_EQ(page.buildCount(), builds + 1) << "pictures beside the cart change the layout";
    EXPECT_FALSE(page.infoView()->showsPayPanel());
}

// Every field the window shows, changed on the main window's record, reaches the window in the
// whole next message, in which only the lines it changed are written anew: the window then holds
// that message and shows what a window built from it alone shows. A field not shown writes its
// line again too: the window holds the record whole.
TEST_F(SecondScreenPageTest, EveryFieldChangeOfTheRecordReachesTheWindow)
{
    SecondScreenData d;
    d.secondScreenType = QStringLiteral("cashier");
    d.sale = screenSale(12);
    d.payAmt = 100;
    d.activityTip = {QStringLiteral("再加5元，可享/满50减5")};
    // Gives each line two units and a promotion with two products, so later steps can change the
    // second entry of a nested list, a spot that a shallow comparison of lines would miss.
    for (SaleItem &line : d.sale.items) {
        Unit unit;
        unit.name = QStringLiteral("kg");
        line.units = {unit, unit};
        MarketingProductDetail activity;
        activity.in_activity = true;
        activity.activity_info = Marketing();
        activity.activity_info->activity_products = {ActivityProducts(), ActivityProducts()};
        line.activity = activity;
    }
    SecondScreenPage page(Json::object());
    page.resize(1024, 720);
    page.show();
    // One writer serves all steps because it compares with what it wrote last; a new one would
    // have nothing to compare with and would have to write all lines.
    SecondScreenMessageWriter writer;
    deliver(page, parseJson(writer.write(d)).value());

    struct Step {
        const char *what;
        std::function<void(SecondScreenData &)> change;
        // How many lines the writer turns into JSON anew for this step. The message itself still
        // carries all lines.
        int linesSent;
        const char *shows = nullptr; // a text the window shows after it
    };
    // Steps add up, and lines are matched by position. After one line is added and the last taken
    // off there are 12; removing the first shifts the 11 left, so all 11 are written. An amount
    // going from 0 to -0.0 also counts as changed, although the two numbers compare equal.
    const Step steps[] = {
        {"a line's price",
         [](SecondScreenData &x) {
             // Price and amount move together, 6.5 x 1.5 = 9.75, yet the line is written once.
             x.sale.items[3].prc = 6.5;
             x.sale.items[3].amt = 9.75;
         },
         1, "￥6.50 x 1.5 kg"},
        {"a line's quantity", [](SecondScreenData &x) { x.sale.items[11].qty = 2.25; }, 1, "￥5.00 x 2.25 kg"},
        {"a line's amount", [](SecondScreenData &x) { x.sale.items[0].amt = 8.1; }, 1, "￥8.10"},
        {"a line's name", [](SecondScreenData &x) { x.sale.items[5].product_name = QStringLiteral("有机菠菜"); }, 1, "有机菠菜"},
        {"a line's discount",
         [](SecondScreenData &x) {
             // Discount applied to the price: 5 x 0.8 = 4, and 4 x 1.5 = 6.
             x.sale.items[6].disc = 0.8;
             x.sale.items[6].prc = 4;
             x.sale.items[6].amt = 6;
         },
         1, "￥4.00 x 1.5 kg"},
        {"a line's spec", [](SecondScreenData &x) { x.sale.items[7].spec_detail_names = QStringLiteral("小果"); }, 1, "小果"},
        {"a line's unit", [](SecondScreenData &x) { x.sale.items[8].unit_name = QStringLiteral("箱"); }, 1, "￥5.00 x 1.5 箱"},
        {"a line's picture", [](SecondScreenData &x) { x.sale.items[9].picture1 = QStringLiteral("https://img.example/a.png"); },
         1},
        {"a field not shown", [](SecondScreenData &x) { x.sale.items[1].remark = QStringLiteral("不显示的备注"); }, 1},
        {"a line's promotion, deep inside",
         [](SecondScreenData &x) { x.sale.items[2].activity->activity_info->activity_products[1].prc = 2; }, 1},
        {"a line's unit rate", [](SecondScreenData &x) { x.sale.items[4].units[1].ratio_forward = 12; }, 1},
        {"an amount from 0 to -0", [](SecondScreenData &x) { x.sale.items[10].amt = 0; }, 1},
        {"", [](SecondScreenData &x) { x.sale.items[10].amt = -0.0; }, 1},
        {"the member, with member prices on every line",
         [](SecondScreenData &x) {
             x.sale.base.company_id = 88;
             x.sale.base.company_name = QStringLiteral("王女士");
             // The member's own fields are in the head of the sale and write no line; it is this
             // change to each line that makes it 12. The amount is 4.5 x 1.5 = 6.75.
             for (SaleItem &line : x.sale.items) {
                 line.is_use_member_prc = true;
                 line.prc = 4.5;
                 line.amt = 6.75;
             }
         },
         12, "￥6.75"},
        {"the totals",
         [](SecondScreenData &x) {
             // Fields of the sale's head do not touch the lines, so none is written. The same goes
             // for the price digits further down, although they change how each line looks.
             x.sale.base.total_amt = 88.8;
             x.sale.base.express_amt = 2;
         },
         0, "其他费用：￥  2.00"},
        {"the discount of the sale", [](SecondScreenData &x) { x.freeAmt = 7.5; }, 0},
        {"the activity hints", [](SecondScreenData &x) { x.activityTip = {QStringLiteral("已享/满100减10")}; }, 0, "满100减10"},
        {"the pay state",
         [](SecondScreenData &x) {
             // The paid amount stays at 100; moving the difference from 0 to 11.2 is what turns
             // the panel from still due to change.
             x.payAmt = 100;
             x.diffAmt = 11.2;
         },
         0, "找零：￥ 11.20"},
        {"the price digits", [](SecondScreenData &x) { x.sale.base.price_float_num = 3; }, 0, "￥4.500 x 1.5 kg"},
        {"a line added", [](SecondScreenData &x) { x.sale.items << x.sale.items.first(); }, 1},
        {"the last line taken off", [](SecondScreenData &x) { x.sale.items.removeLast(); }, 0},
        {"the first line taken off", [](SecondScreenData &x) { x.sale.items.removeFirst(); }, 11},
        {"nothing", [](SecondScreenData &) {}, 0},
        {"the cart emptied", [](SecondScreenData &x) { x.sale.items.clear(); }, 0, "共0种商品"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change(d);
        // Starts at a count that cannot occur, so a writer that forgets to fill it cannot pass in
        // the steps that expect 0.
        int linesWritten = -1;
        const QByteArray &message = writer.write(d, &linesWritten);
        EXPECT_EQ(linesWritten, step.linesSent);
        // Compares the text, so the order of keys and the way numbers are written must agree as
        // well as the values. A stale piece kept for an unchanged line would show here.
        EXPECT_EQ(message.toStdString(), jsonText(d.toJson()).toStdString()) << "the message is the whole record";
        const int shown = page.shownCount();
        page.receive(parseJson(message).value());
        // Written out instead of calling deliver, so that a timeout ends this test and not just a
        // helper.
        ASSERT_TRUE(testkit::waitUntil([&] { return page.shownCount() > shown; }, 2000));
        EXPECT_EQ(jsonText(page.data()).toStdString(), jsonText(d.toJson()).toStdString())
            << "the window holds the whole next message";
        SecondScreenPage fresh(Json::object());
        fresh.resize(page.size());
        deliver(fresh, d.toJson());
        EXPECT_EQ(page.shownTexts(), fresh.shownTexts());
        if (step.shows) {
            EXPECT_TRUE(page.shownTexts().contains(QString::fromUtf8(step.shows))) << page.shownTexts().join(" | ").toStdString();
        }
    }
}

// Messages that arrive before the page reads are read together: every line any of them changed
// is shown, and the lines none changed keep their rows.
TEST_F(SecondScreenPageTest, ChangesReadTogetherShowEveryLineTheyChanged)
{
    // Long enough for the four messages below to arrive before the first of them is read.
    SecondScreenPage::readDelayMs = 50;
    const auto cart = [](const Sale &sale) {
        SecondScreenData d;
        d.secondScreenType = QStringLiteral("cashier");
        d.sale = sale;
        return d.toJson();
    };
    Sale sale = screenSale(30);
    SecondScreenPage page(Json::object());
    Json last = cart(sale);
    deliver(page, last);
    ASSERT_NE(page.infoView(), nullptr);
    const int made = page.infoView()->cellsMade();
    const int shown = page.shownCount();
    // Keeps the message sent last, so the final comparison uses exactly what the page should hold.
    const auto send = [&] {
        last = cart(sale);
        page.receive(last);
    };
    sale.items[4].qty = 9;
    send();
    sale.items[20].product_name = QStringLiteral("新到香蕉");
    send();
    sale.items << sale.items[0]; // a new line, then back to the last line changed before it
    send();
    sale.items[20].qty = 3;
    send();
    ASSERT_TRUE(testkit::waitUntil([&] { return page.shownCount() >= shown + 4; }, 2000));
    // Gives a late read the chance to make further cells before they are counted.
    testkit::spin(80);
    EXPECT_EQ(page.infoView()->cellsMade() - made, 3);
    SecondScreenPage fresh(Json::object());
    deliver(fresh, last);
    EXPECT_EQ(page.shownTexts(), fresh.shownTexts());
    EXPECT_EQ(page.data(), last);
}

// Each message replaces the one the window holds, whole: a line the new one leaves out is gone,
// a window that missed messages shows the newest cart whole, and a message after one whose sale
// could not be read is read whole.
TEST_F(SecondScreenPageTest, EachMessageReplacesTheOneHeldWhole)
{
    const auto cart = [](const Sale &sale, double diff) {
        SecondScreenData d;
        d.secondScreenType = QStringLiteral("cashier");
        d.sale = sale;
        d.diffAmt = diff;
        return d.toJson();
    };
    // Checks both what is shown and what is held against a page that got this one message. It
    // captures this because deliver belongs to the fixture.
    const auto showsAsBuiltFrom = [this](SecondScreenPage &page, const Json &message) {
        SecondScreenPage fresh(Json::object());
        fresh.resize(page.size());
        deliver(fresh, message);
        EXPECT_EQ(page.shownTexts(), fresh.shownTexts());
        EXPECT_EQ(page.data(), message);
    };
    Sale sale = screenSale(20);
    // Gives each line a name of its own, so a removed line can be told by its missing text.
    for (int i = 0; i < sale.items.size(); ++i)
        sale.items[i].product_name = QStringLiteral("第%1行货").arg(i);
    SecondScreenPage page(Json::object());
    page.resize(1024, 720);
    deliver(page, cart(sale, 1));

    // Removes 第7行货 and, as the last one, 第19行货, leaving 18 lines. The lines after the gap move up
    // by one place.
    sale.items.removeAt(7);
    sale.items.removeLast();
    sale.items[2].qty = 4;
    const Json shorter = cart(sale, 2);
    deliver(page, shorter);
    EXPECT_FALSE(page.shownTexts().contains(QStringLiteral("第7行货")));
    EXPECT_FALSE(page.shownTexts().contains(QStringLiteral("第19行货")));
    showsAsBuiltFrom(page, shorter);

    // Three messages the window never got, then the newest.
    sale.items[0].product_name = QStringLiteral("有机菠菜");
    sale.items << sale.items[3];
    sale.items.removeAt(10);
    sale.items.last().qty = 9;
    sale.base.total_amt = 77;
    const Json newest = cart(sale, 4);
    deliver(page, newest);
    EXPECT_TRUE(page.shownTexts().contains(QStringLiteral("有机菠菜")));
    EXPECT_FALSE(page.shownTexts().contains(QStringLiteral("第11行货")));
    showsAsBuiltFrom(page, newest);

    Json damaged = newest;
    // Puts a number where a line object belongs. One such line makes the whole sale unreadable:
    // none of the other lines is shown either, rather than a cart with a line silently left out.
    damaged["sale"]["items"][4] = 7;
    deliver(page, damaged);
    EXPECT_TRUE(page.screenData().sale.items.isEmpty()) << "a sale that does not read shows no lines";
    deliver(page, newest);
    showsAsBuiltFrom(page, newest);
}

// The lines are painted rows: after a change in place the window must show, pixel for pixel, what
// a window built from that message alone shows (the changed row repainted, the rows under a row of
// another height moved), with the newest line in view at the bottom.
TEST_F(SecondScreenPageTest, ChangedCartPaintsAsAWindowBuiltFromThatMessage)
{
    const auto cart = [](const Sale &sale) {
        SecondScreenData d;
        d.secondScreenType = QStringLiteral("cashier");
        d.sale = sale;
        d.payAmt = 100;
        return d.toJson();
    };
    // What reached the window, not a fresh rendering of its widgets.
    const auto onScreen = [](SecondScreenPage &page) {
        // Reads from the screen by window id, so the page must be shown; a page that is merely
        // built has nothing there to grab.
        return page.screen()->grabWindow(page.winId(), 0, 0, page.width(), page.height()).toImage();
    };
    Sale sale = screenSale(40);
    SecondScreenPage page(Json::object());
    page.resize(1024, 720);
    page.show();
    deliver(page, cart(sale));

    struct Step {
        const char *what;
        std::function<void(Sale &)> change;
    };
    // Each step aims at another way of repainting: a row in view, one scrolled out of sight, one
    // added, a last row that becomes taller, a row above that pushes down those below it, rows
    // removed, and the list going to empty and back.
    const Step steps[] = {
        {"one more of the last line", [](Sale &s) { s.items.last().qty += 1; s.items.last().amt += 5; }},
        {"a line out of sight", [](Sale &s) { s.items[2].qty = 9; s.items[2].amt = 45; }},
        {"a new line", [](Sale &s) { SaleItem i = s.items.first(); i.product_name = QStringLiteral("新到香蕉"); s.items << i; }},
        {"the last line's spec wraps", [](Sale &s) { s.items.last().spec_detail_names = QString(40, QChar(0x89C4)); }},
        {"a line above grows, the rows under it move",
         [](Sale &s) { s.items[30].product_name = QString(120, QChar(0x957F)); s.items[30].amt = 1234.5; }},
        {"lines removed", [](Sale &s) { s.items.removeLast(); s.items.removeAt(5); }},
        {"an empty cart", [](Sale &s) { s.items.clear(); }},
        {"a few lines again", [](Sale &s) { s = screenSale(3); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change(sale);
        deliver(page, cart(sale));
        SecondScreenPage fresh(Json::object());
        fresh.resize(page.size());
        fresh.show();
        deliver(fresh, cart(sale));
        // Painting and scrolling come some time after the message is read, so the two windows are
        // compared again and again until they agree or the wait runs out.
        EXPECT_TRUE(testkit::waitUntil([&] {
            const QImage shown = onScreen(page);
            // Two null images compare equal, so without the first test a grab that failed for both
            // windows would pass as a match.
            return !shown.isNull() && shown == onScreen(fresh);
        }));
        const second_screen::CashierProductList *list = page.infoView()->productList();
        // Only a list longer than its view has an end to scroll to. This also keeps the empty cart
        // out, for which the row asked for would be -1.
        if (list->verticalScrollBar()->maximum() > 0) {
            // Each build scrolls to the end after its frame.
            EXPECT_TRUE(testkit::waitUntil(
                [list] { return list->rowRect(list->count() - 1).bottom() == list->viewport()->rect().bottom(); }));
        }
    }
}

// Reads a message with a wrong value under each key, then checks that a good one survives being
// read and written again.
TEST(SecondScreenDataTest, ReadsDamagedMessagesAsEmptyParts)
{
    // Each damaged part falls back alone: the sale to no lines, the hints to none, a duration of 0
    // to 5, an infinite or undefined amount to 0. An amount sent as text is still usable, so
    // "12.5" reads as 12.5.
    const Json damaged = {{"secondScreenType", 5},
                          {"sale", {{"base", "x"}, {"items", {1, 2}}}},
                          {"payAmt", "12.5"},
                          {"freeAmt", std::numeric_limits<double>::infinity()},
                          {"diffAmt", std::numeric_limits<double>::quiet_NaN()},
                          {"activityTip", "not a list"},
                          {"imageSet", {{"duration", 0}}}};
    SecondScreenData d;
    ASSERT_NO_THROW(d = SecondScreenData::fromJson(damaged));
    EXPECT_TRUE(d.sale.items.isEmpty());
    EXPECT_DOUBLE_EQ(d.payAmt, 12.5);
    EXPECT_DOUBLE_EQ(d.freeAmt, 0) << "an amount that is not finite is never shown";
    EXPECT_DOUBLE_EQ(d.diffAmt, 0);
    EXPECT_TRUE(d.activityTip.isEmpty());
    EXPECT_EQ(d.imageSet.duration, 5);

    const Json written = SecondScreenData::fromJson(screenMessage(QStringLiteral("cashier"), 3)).toJson();
    QStringList keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys << QString::fromStdString(it.key());
    // The names are not in alphabetical order, so this also requires that the JSON object keeps
    // its keys in the order they were added.
    EXPECT_EQ(keys, (QStringList{"secondScreenType", "sale", "payAmt", "diffAmt", "freeAmt", "activityTip", "imageSet"}));
    EXPECT_EQ(SecondScreenData::fromJson(written).sale.items.size(), 2);
}

// Follows the sender's record from cashier to welcome and back. Switching to welcome empties the
// cart for good: going back to cashier does not bring it back until the home page sends it again.
TEST(SecondScreenDataTest, WelcomeDropsTheCartUntilTheCashierFillsItAgain)
{
    QTemporaryDir storeDir;
    // The folder is set before the storage is reset and opened, so what this test saves goes to
    // the temporary folder.
    Storage::setFolderForTest(storeDir.path());
    Storage::resetForTest();
    Storage::init();
    UserStorage::saveUserInfo(Json{{"uid", 501}});
    UserStorage::saveBaseCorpInfo(Json{{"corp_id", 77}});
    // Differs from the defaults in both fields. Neither update call passes it on, so finding it in
    // the record shows that installSendData takes it from the settings.
    ViceImageSet stored;
    stored.duration = 10;
    stored.customize = QStringLiteral("shop_1");
    SettingStorage::saveViceSet(stored);

    SendDataController::updateCashierHomeData(screenSale(3), {QStringLiteral("已享/满100减10")}, 4);
    SendDataController::updateCashierCollectViewData(50, -2);
    // The record is written and read back, so the checks see what a window would get from it.
    SecondScreenData sent = SecondScreenData::fromJson(SendDataController::installSendData(SecondScreenType::cashier).toJson());
    EXPECT_EQ(sent.secondScreenType, QStringLiteral("cashier"));
    EXPECT_EQ(sent.sale.items.size(), 3);
    EXPECT_DOUBLE_EQ(sent.freeAmt, 4);
    EXPECT_DOUBLE_EQ(sent.diffAmt, -2);
    EXPECT_EQ(sent.imageSet, stored);

    sent = SecondScreenData::fromJson(SendDataController::installSendData(SecondScreenType::welcome).toJson());
    EXPECT_EQ(sent.secondScreenType, QStringLiteral("welcome"));
    EXPECT_TRUE(sent.sale.items.isEmpty());
    EXPECT_EQ(sent.imageSet, stored);
    // No update call comes between this and the welcome message, so lines, hints and paid amount
    // must all still be empty.
    sent = SecondScreenData::fromJson(SendDataController::installSendData(SecondScreenType::cashier).toJson());
    EXPECT_TRUE(sent.sale.items.isEmpty());
    EXPECT_TRUE(sent.activityTip.isEmpty());
    EXPECT_DOUBLE_EQ(sent.payAmt, 0);
}

} // namespace

// A message read beside the one shown (only the lines not written as there read again) reads as
// the same message read alone.
TEST(SecondScreenDataTest, ReadingBesideTheShownMessageReadsAsReadingAlone)
{
    // Read and written once more, so the shown message and the record read from it agree before a
    // case changes anything.
    const Json shownMap = SecondScreenData::fromJson(screenMessage(QStringLiteral("cashier"))).toJson();
    const SecondScreenData shown = SecondScreenData::fromJson(shownMap);
    // Edits a copy of the shown message. The total changes in each case, so even with the same
    // lines there is something outside them that has to be read.
    const auto withItems = [&](const std::function<void(Json &items)> &edit) {
        Json next = shownMap;
        edit(next["sale"]["items"]);
        next["sale"]["base"]["total_amt"] = 99.5;
        return next;
    };
    // changed lists positions in the new message. Removing the first of two lines moves the second
    // to position 0, so the answer is 0; an added line is 2. An empty list means that all lines
    // can be kept, while no list at all means they cannot be compared.
    const struct {
        const char *name;
        Json next;
        std::optional<QList<int>> changed; // none: read whole
    } cases[] = {
        {"same lines", withItems([](Json &) {}), QList<int>{}},
        {"one line changed", withItems([](Json &items) { items[1]["qty"] = 4.0; }), QList<int>{1}},
        {"an amount written otherwise", withItems([](Json &items) { items[0]["amt"] = 7; }), QList<int>{0}},
        {"line added", withItems([](Json &items) { items.push_back(items[0]); }), QList<int>{2}},
        {"line removed", withItems([](Json &items) { items.erase(items.begin()); }), QList<int>{0}},
        {"damaged line", withItems([](Json &items) { items[1] = 7; }), QList<int>{1}},
        {"lines not a list", withItems([](Json &items) { items = "x"; }), std::nullopt},
        {"no sale", Json{{"secondScreenType", "cashier"}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QList<int>> changed = SecondScreenData::changedLines(shownMap, c.next);
        EXPECT_EQ(changed, c.changed);
        const SecondScreenData alone = SecondScreenData::fromJson(c.next);
        // A copy of the shown record is handed over, because its lines may be taken into the
        // result and the next case needs the original. For a damaged line the outcome must still
        // be the same as reading alone.
        const SecondScreenData beside =
            changed ? SecondScreenData::fromJson(c.next, *changed, SecondScreenData(shown)) : SecondScreenData::fromJson(c.next);
        EXPECT_EQ(jsonText(beside.toJson()).toStdString(), jsonText(alone.toJson()).toStdString());
    }
}

// The cashier's message carries its sale as the sale record writes it, every key of every line.
TEST_F(SecondScreenPageTest, TheSentSaleIsTheWholeRecord)
{
    QTemporaryDir storeDir;
    Storage::setFolderForTest(storeDir.path());
    Storage::resetForTest();
    Storage::init();
    Sale sale = screenSale(3);
    // Two fields the page does not show, on two different lines; a sender that passed on just what
    // is displayed would lose them.
    sale.items[2].flag = QStringLiteral("f");
    sale.items[1].remark = QStringLiteral("不显示的备注");
    SendDataController::updateCashierHomeData(sale, {QStringLiteral("再加5元，可享/满50减5")}, 2);
    SendDataController::updateCashierCollectViewData(80, 3);
    const SecondScreenData &record = SendDataController::installSendData(SecondScreenType::cashier);
    // Compares addresses: installSendData returns the controller's own record and not a copy, so
    // the reference follows later updates and must not be used after a reset.
    EXPECT_EQ(&record, &SendDataController::sendData());
    const Json sent = record.toJson();
    // Compared as JSON values over the whole sale; the two lines below name the hidden fields, so
    // a failure there points to them directly.
    EXPECT_EQ(sent["sale"], sale.toJson());
    EXPECT_EQ(sent["sale"]["items"][1]["remark"], "不显示的备注");
    EXPECT_EQ(sent["sale"]["items"][2]["flag"], "f");

    SecondScreenPage page(Json::object());
    page.resize(1024, 720);
    page.show();
    deliver(page, sent);
    EXPECT_TRUE(page.shownTexts().contains(sale.items[0].product_name));
    // The controller's record is static and would carry this sale into later tests. The storage is
    // reset and moved off the temporary folder here, before storeDir goes out of scope and deletes
    // it.
    SendDataController::reset();
    Storage::resetForTest();
    Storage::setFolderForTest(QString());
}
