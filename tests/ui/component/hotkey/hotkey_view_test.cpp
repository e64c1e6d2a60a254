#include "ui/component/hotkey/hotkey_view.h"

#include "common/utils/mine_log_util.h"
#include "ui/component/text/text_set.h"
#include "test_support.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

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
    const auto labels = panel.findChildren<QLabel *>();
    ASSERT_GT(labels.size(), 12);
    for (const QLabel *label : labels)
        EXPECT_EQ(QFontInfo(label->font()).family(), family) << label->text().toStdString();
    EXPECT_EQ(QFontInfo(panel.findChild<QToolButton *>("hotkeyClose")->font()).family(), family);
}

TEST(HotkeyView, Layout)
{
    HotkeyView panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.size(), QSize(670, 420));

    const auto *title = panel.findChild<QLabel *>("hotkeyTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "收银快捷键");
    EXPECT_EQ(title->font().pixelSize(), 18);
    EXPECT_NEAR(inPanel(&panel, title).center().x(), 335, 1);
    const auto *close = panel.findChild<QToolButton *>("hotkeyClose");
    EXPECT_EQ(close->size(), QSize(20, 20));
    EXPECT_GT(inPanel(&panel, close).left(), 600);

    const QRect box = inPanel(&panel, panel.findChild<QWidget *>("hotkeyBox"));
    EXPECT_EQ(box.left(), 28);
    EXPECT_EQ(box.right(), 670 - 28 - 1);
    EXPECT_EQ(box.bottom(), 420 - 25 - 1);
    EXPECT_EQ(box.top(), 56 + 16);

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
    const auto caps = rowOf(&panel, Hotkey::ctrlB)->findChildren<QLabel *>("hotkeyCapFace");
    ASSERT_EQ(caps.size(), 2);
    EXPECT_EQ(caps[0]->text(), "Ctrl");
    EXPECT_EQ(caps[1]->text(), "B");
    const auto *cap = rowOf(&panel, Hotkey::f5)->findChild<QWidget *>("hotkeyCap");
    EXPECT_GE(cap->width(), 35);
    EXPECT_GE(cap->height(), 35);
    const QImage image = panel.grab().toImage();
    image.save(QCoreApplication::applicationDirPath() + "/hotkey_view.png"); // for a person to look at
    const QPoint capOrigin = inPanel(&panel, cap).topLeft();
    const int midY = capOrigin.y() + cap->height() / 2;
    EXPECT_EQ(image.pixelColor(capOrigin.x() + 2, midY).name(), "#d6d3d3");
    EXPECT_EQ(image.pixelColor(capOrigin.x() + 6, midY).name(), "#fdfdfd");
    EXPECT_EQ(rowOf(&panel, Hotkey::f5)->findChildren<QLabel *>().last()->text(), "优惠");
}

struct ShownPanel {
    ShownPanel()
    {
        window.resize(1000, 700);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        IHotkey::showHotkeyView();
    }
    HotkeyView *panel() const
    {
        // The panel goes with deleteLater, which only a running loop carries out by itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<HotkeyView *>();
    }
    QWidget window;
};

TEST(HotkeyView, EscClosesEnterDoesNothing)
{
    QStringList console;
    MineLogUtil::setConsoleEnabled(true);
    MineLogUtil::setConsoleSink([&](const QString &line) { console << line; });

    ShownPanel shown;
    ASSERT_NE(shown.panel(), nullptr);
    EXPECT_EQ(shown.panel()->geometry().center(), shown.window.rect().center());
    QTest::keyClick(shown.panel(), Qt::Key_Return);
    testkit::spin(50);
    ASSERT_NE(shown.panel(), nullptr);
    QTest::keyClick(shown.panel(), Qt::Key_Escape);
    EXPECT_TRUE(testkit::waitUntil([&] { return shown.panel() == nullptr; }, 2000));
    EXPECT_TRUE(console.filter("hotkeyCallBack-----Hotkey.enter").size() == 1);
    EXPECT_TRUE(console.filter("hotkeyCallBack-----Hotkey.esc").size() == 1);

    MineLogUtil::setConsoleSink({});
    MineLogUtil::setConsoleEnabled(false);
}

TEST(HotkeyView, CloseIconCloses)
{
    ShownPanel shown;
    ASSERT_NE(shown.panel(), nullptr);
    QTest::mouseClick(shown.panel()->findChild<QToolButton *>("hotkeyClose"), Qt::LeftButton);
    EXPECT_TRUE(testkit::waitUntil([&] { return shown.panel() == nullptr; }, 2000));
}

} // namespace
