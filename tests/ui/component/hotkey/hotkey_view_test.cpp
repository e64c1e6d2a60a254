#include "ui/component/hotkey/hotkey_view.h"

#include "../dialog/dialog_fixture.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"
#include "test_support.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>
#include <QImage>
#include <QDir>
#include <gtest/gtest.h>
#include "pictures.h"

namespace {

QRect inPanel(const QWidget *panel, const QWidget *w)
{
    return QRect(w->mapTo(panel, QPoint(0, 0)), w->size());
}

QWidget *rowOf(const QWidget *panel, Hotkey key)
{
    return panel->findChild<QWidget *>(QStringLiteral("hotkeyRow_") + enumName(key));
}

TEST(HotkeyView, EveryTextInThePresetFamily)
{
    HotkeyView panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    TextStyle preset;
    preset.fontFamily = TextSet::textFontFamily();
    const QString family = QFontInfo(preset.font()).family();
    const auto labels = panel.findChildren<ICommonText *>();
    ASSERT_GT(labels.size(), 12);
    for (const ICommonText *label : labels)
        EXPECT_EQ(QFontInfo(label->spans().first().style.font()).family(), family) << label->plainText().toStdString();
}

TEST(HotkeyView, Layout)
{
    HotkeyView panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.size(), QSize(670, 420));

    const auto *title = panel.findChild<ICommonText *>("hotkeyTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->plainText(), "收银快捷键");
    EXPECT_EQ(title->spans().first().style.fontSize, 18);
    EXPECT_EQ(title->spans().first().style.fontWeight, TextSet::toTextStyleFromTextSet(TextSet::medium()).fontWeight);
    EXPECT_NEAR(inPanel(&panel, title).center().x(), 335, 1);
    const auto *close = panel.findChild<QWidget *>("hotkeyClose");
    EXPECT_EQ(close->size(), QSize(20, 20));
    EXPECT_EQ(inPanel(&panel, close).right(), 670 - 1); // at the right edge: the panel has no inner margin
    // The program's close icon fills the 20 x 20 button.
    auto *icon = close->findChild<IImageView *>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size(), QSize(20, 20));
    QImage closeShot(20, 20, QImage::Format_ARGB32);
    closeShot.fill(Qt::white);
    icon->render(&closeShot);
    int inked = 0;
    for (int y = 0; y < closeShot.height(); ++y)
        for (int x = 0; x < closeShot.width(); ++x)
            inked += closeShot.pixelColor(x, y).lightness() < 200;
    EXPECT_GT(inked, 20) << "the close icon draws hardly anything";

    const QRect box = inPanel(&panel, panel.findChild<QWidget *>("hotkeyBox"));
    EXPECT_EQ(box.left(), 28);
    EXPECT_EQ(box.right(), 670 - 28 - 1);
    EXPECT_EQ(box.bottom(), 420 - 25 - 1);
    // The title row is as high as its title or its icon, at the panel's top; the gap of 16 below it.
    const QRect titleRow = inPanel(&panel, panel.findChild<QWidget *>("hotkeyTitleRow"));
    EXPECT_EQ(titleRow.top(), 0);
    EXPECT_EQ(titleRow.height(), std::max(title->sizeHint().height(), 20));
    EXPECT_EQ(box.top(), titleRow.height() + 16);

    // The background picture covers the panel: the ground above the white box is tinted by it.
    ASSERT_TRUE(panel.background().isValid());
    const QImage shot = panel.grab().toImage();
    EXPECT_NE(shot.pixelColor(335, 4).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(shot.pixelColor(box.center()).rgb(), QColor(Qt::white).rgb());

    const Hotkey left[] = {Hotkey::f1, Hotkey::f3, Hotkey::f5, Hotkey::f7, Hotkey::enter, Hotkey::ctrlQ};
    const Hotkey right[] = {Hotkey::f2, Hotkey::f4, Hotkey::f6, Hotkey::f8, Hotkey::ctrlB, Hotkey::ctrlY};
    int leftWidth = 0;
    int rightWidth = 0;
    for (int i = 0; i < 6; ++i) {
        const QRect l = inPanel(&panel, rowOf(&panel, left[i]));
        const QRect r = inPanel(&panel, rowOf(&panel, right[i]));
        EXPECT_EQ(l.top(), box.top() + 25 + i * l.height()) << i;
        EXPECT_EQ(l.top(), r.top()) << i;
        EXPECT_LT(l.right(), r.left()) << i;
        leftWidth = std::max(leftWidth, l.width());
        rightWidth = std::max(rightWidth, r.width());
        EXPECT_GE(l.height(), 35 + 10);
    }
    // Evenly spread: the same room before, between and after the two columns.
    const int before = inPanel(&panel, rowOf(&panel, Hotkey::f1)).left() - box.left();
    const int between = inPanel(&panel, rowOf(&panel, Hotkey::f2)).left() - (box.left() + before + leftWidth);
    const int after = box.right() + 1 - (inPanel(&panel, rowOf(&panel, Hotkey::f2)).left() + rightWidth);
    EXPECT_NEAR(before, between, 1);
    EXPECT_NEAR(after, between, 1);

    // A chord reads "Ctrl" + "B"; a cap has its two faces.
    const auto caps = rowOf(&panel, Hotkey::ctrlB)->findChildren<ICommonText *>("hotkeyCapName");
    ASSERT_EQ(caps.size(), 2);
    EXPECT_EQ(caps[0]->plainText(), "Ctrl");
    EXPECT_EQ(caps[1]->plainText(), "B");
    // A key name is one line of size 18 at line height 1.0.
    EXPECT_EQ(caps[1]->spans().first().style.fontSize, 18);
    EXPECT_EQ(caps[1]->sizeHint().height(), 18);
    // Drawn in a box that holds the whole glyph, descender included ("Ctrl" + "Q" must not read "O").
    const auto quit = rowOf(&panel, Hotkey::ctrlQ)->findChildren<ICommonText *>("hotkeyCapName");
    ASSERT_EQ(quit.size(), 2);
    const QFontMetrics qm(quit[1]->spans().first().style.font());
    EXPECT_GE(quit[1]->height(), qm.ascent() + qm.descent());
    const auto *cap = rowOf(&panel, Hotkey::f5)->findChild<QWidget *>("hotkeyCap");
    EXPECT_GE(cap->width(), 35);
    EXPECT_GE(cap->height(), 35);
    const QImage image = panel.grab().toImage();
    testkit::savePicture(image, QCoreApplication::applicationDirPath() + "/hotkey_view.png"); // for a person to look at
    const QPoint capOrigin = inPanel(&panel, cap).topLeft();
    const int midY = capOrigin.y() + cap->height() / 2;
    EXPECT_EQ(image.pixelColor(capOrigin.x() + 2, midY).name(), "#d6d3d3");
    EXPECT_EQ(image.pixelColor(capOrigin.x() + 6, midY).name(), "#fdfdfd");
    EXPECT_EQ(rowOf(&panel, Hotkey::f5)->findChildren<ICommonText *>().last()->plainText(), "优惠");
}

// The panel opened as the cashier opens it: a common alert on the main navigator, its own key
// scope in front. The key dispatcher's clock is the test's, so two keys are never one scan.
class ShownPanel : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        IKeyEventHandlerBinding::resetForTest();
        IKeyEventHandlerBinding::setClockForTest([this] { return keyClock; });
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The page under the panel listens for its own keys until the panel opens.
        IKeyEventHandlerBinding::addHandler(KeyEventHandlerType::waitSale, [this](Hotkey k) { underneath << k; }, {},
                                            window.get());
        IKeyEventHandlerBinding::setCurrentHandlerType(KeyEventHandlerType::waitSale);
        IHotkey::showHotkeyView();
        layout();
        ASSERT_TRUE(testkit::waitUntil([] { return IKeyEventHandlerBinding::currentType() == KeyEventHandlerType::common; }));
    }
    void TearDown() override
    {
        IKeyEventHandlerBinding::setClockForTest({});
        IKeyEventHandlerBinding::resetForTest();
        DialogFixture::TearDown();
    }
    HotkeyView *panel() const
    {
        settle();
        return window->findChild<HotkeyView *>();
    }
    void press(int k)
    {
        keyClock += 1000; // a key pressed by hand, well apart from the one before
        key(k);
    }
    qint64 keyClock = 1'000'000;
    QList<Hotkey> underneath;
};

TEST_F(ShownPanel, EscClosesEnterDoesNothing)
{
    QStringList console;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&](const QString &line) { console << line; });

    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(main->depth(), 2);
    // The pictures show the panel once it stands, not while it fades in.
    if (auto *entry = main->topRoute()->widget()->findChild<QAbstractAnimation *>(QStringLiteral("alertEntry"))) {
        QSignalSpy stood(entry, &QAbstractAnimation::finished);
        ASSERT_TRUE(stood.wait(5000));
    }
    EXPECT_EQ(main->topRoute()->widget()->graphicsEffect(), nullptr);
    EXPECT_EQ(QRect(panel()->mapTo(window.get(), QPoint(0, 0)), panel()->size()).center(), window->rect().center());
    testkit::savePicture(window->grab(), QCoreApplication::applicationDirPath() + "/hotkey_alert.png"); // for a person to look at
    // The panel at both window sizes, its close icon at its right edge (<build>/pictures).
    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(pictures);
    for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        layout();
        settle();
        const QWidget *close = panel()->findChild<QWidget *>("hotkeyClose");
        EXPECT_EQ(close->mapTo(panel(), QPoint(close->width(), 0)).x(), panel()->width()) << size.width();
        testkit::savePicture(window->grab(), pictures + QStringLiteral("/hotkey_alert_%1.png").arg(size.width()));
    }
    window->resize(1366, 768);
    main->setGeometry(QRect(0, 0, 1366, 768));
    layout();
    press(Qt::Key_Return);
    testkit::spin(50);
    ASSERT_NE(panel(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_TRUE(testkit::waitUntil([&] { return panel() == nullptr; }, 2000));
    EXPECT_EQ(main->depth(), 1);
    EXPECT_EQ(console.filter("hotkeyCallBack-----Hotkey.enter").size(), 1);
    EXPECT_EQ(console.filter("hotkeyCallBack-----Hotkey.esc").size(), 1);

    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(false);
}

// While the panel is open the keys are its own: the scope of the page under it hears none.
TEST_F(ShownPanel, ThePageUnderneathHearsNoKey)
{
    ASSERT_NE(panel(), nullptr);
    for (const int k : {Qt::Key_F4, Qt::Key_F8, Qt::Key_Escape})
        press(k);
    EXPECT_TRUE(testkit::waitUntil([&] { return panel() == nullptr; }, 2000));
    EXPECT_TRUE(underneath.isEmpty()) << underneath.size() << " keys reached the page under the panel";
}

TEST_F(ShownPanel, CloseIconCloses)
{
    ASSERT_NE(panel(), nullptr);
    tap(panel()->findChild<QWidget *>("hotkeyClose"));
    EXPECT_TRUE(testkit::waitUntil([&] { return panel() == nullptr; }, 2000));
    EXPECT_EQ(main->depth(), 1);
}

} // namespace
