// The close cross drawn as a path: each kind of button that carries it looks, measures and reads
// as it did with the "✕" text, which the test draws from the fallback font that has the glyph.
#include "ui/component/button/i_close_cross.h"

#include "common/style/i_font_family.h"
#include "ui/component/button/i_custom_button.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace close_cross_test {

// Tells whether the fallback font is present. Without it the "✕" text would not be drawn with the
// glyph that the cross is measured against.
bool glyphFontInstalled() { return QFontDatabase::families().contains(IFontFamily::lastResort()); }

// The largest difference of a channel between two pictures of one size, and how many pixels differ.
std::pair<int, int> difference(const QImage &a, const QImage &b)
{
    // Walks a's width and height and reads b at the same points, so the caller has to make sure
    // that the sizes are equal. Alpha is ignored.
    int most = 0, pixels = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            most = std::max(most, d);
            // The comparison adds 1 or 0, so a pixel counts once however many of its channels
            // differ. Red off by 20 and blue off by 5 gives a difference of 20 and one pixel.
            pixels += d > 0;
        }
    return {most, pixels};
}

// One kind of button, built twice by the same function so that the two versions differ in nothing
// but text against cross. The name appears in the failure message.
struct Row {
    const char *name;
    // Builds the button in the host, labelled with the text or with the cross.
    std::function<QWidget *(QWidget *host, bool cross)> build;
};

// Both versions get the same flat look, style sheet and size. An empty css text leaves the style
// alone, but the pointer must not be null since its first character is read. The default QSize is
// invalid and means that the button keeps its natural size.
QPushButton *pushButton(QWidget *host, bool cross, const char *css, QSize fixed = QSize())
{
    QPushButton *b = cross ? new ICloseCrossButton<QPushButton>(host) : new QPushButton(ICloseCross::text(), host);
    b->setFlat(true);
    if (*css)
        b->setStyleSheet(QString::fromLatin1(css));
    if (fixed.isValid())
        b->setFixedSize(fixed);
    return b;
}

// The arguments are filled in once for both versions. The cross version returns before the text is
// set, so its arguments carry no label.
QWidget *customButton(QWidget *host, bool cross, bool transparent)
{
    ICustomButtonArgs a;
    if (transparent) {
        a.backgroundColors = {Qt::transparent};
        a.borderWidth = 0;
    }
    a.width = 32;
    a.height = 32;
    if (cross)
        return ICloseCross::button(a, host);
    a.text = ICloseCross::text();
    return new ICustomButton(a, host);
}

// The rows vary what could move or scale the mark: the application font, font sizes from style
// sheets, fixed sizes, and buttons that take their size from their own hint.
const Row kRows[] = {
    {"flat push button in the application font", [](QWidget *h, bool c) { return pushButton(h, c, ""); }},
    {"16 x 16 push button", [](QWidget *h, bool c) { return pushButton(h, c, "", QSize(16, 16)); }},
    {"grey 16 px field button", [](QWidget *h, bool c) { return pushButton(h, c, "QPushButton { border: none; color: #969696; font-size: 16px; }"); }},
    {"white 22 px button", [](QWidget *h, bool c) { return pushButton(h, c, "QPushButton { color: white; font-size: 22px; border: none; }"); }},
    {"26 px bar button", [](QWidget *h, bool c) { return pushButton(h, c, "QPushButton { border: none; font-size: 26px; background: transparent; }"); }},
    {"20 x 20 tool button",
     [](QWidget *h, bool c) -> QWidget * {
         QToolButton *b = c ? new ICloseCrossButton<QToolButton>(h) : new QToolButton(h);
         if (!c)
             b->setText(ICloseCross::text());
         b->setAutoRaise(true);
         b->setFixedSize(20, 20);
         return b;
     }},
    {"tool button at its own size",
     [](QWidget *h, bool c) -> QWidget * {
         QToolButton *b = c ? new ICloseCrossButton<QToolButton>(h) : new QToolButton(h);
         if (!c)
             b->setText(ICloseCross::text());
         return b;
     }},
    {"transparent custom button", [](QWidget *h, bool c) { return customButton(h, c, true); }},
    {"main-colour custom button", [](QWidget *h, bool c) { return customButton(h, c, false); }},
};

TEST(ICloseCross, EachButtonLooksAndMeasuresAsWithTheText)
{
    // Skipped rather than failed, since a missing font on the machine says nothing about the
    // cross.
    if (!glyphFontInstalled())
        GTEST_SKIP() << "the font with the glyph is not installed";
    for (const Row &r : kRows) {
        SCOPED_TRACE(r.name);
        // Indexed by the bool of the loop below: 0 holds the text version, 1 the cross.
        QImage pictures[2];
        QSize hints[2];
        for (const bool cross : {false, true}) {
            // A new host each round keeps the two versions from sharing a layout. The button dies
            // with it, so the hint and the picture are copied out before the round ends.
            QWidget host;
            // A sheet without a selector reaches the children too. The dark ground makes the white
            // and the grey marks stand out.
            host.setStyleSheet(QStringLiteral("background: #404040;"));
            auto *row = new QHBoxLayout(&host);
            QWidget *b = r.build(&host, cross);
            row->addWidget(b);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            hints[cross] = b->sizeHint();
            // RGB32 has no alpha, which matches the comparison of colour channels only.
            pictures[cross] = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        EXPECT_EQ(hints[1], hints[0]);
        // This has to stop the test, because the comparison reads the second picture at the first
        // one's coordinates.
        ASSERT_EQ(pictures[1].size(), pictures[0].size());
        // Only the edges' smoothing may differ: same place, size, weight and colour.
        const auto [most, pixels] = difference(pictures[0], pictures[1]);
        // The two limits catch different faults: a shifted or recoloured mark makes large
        // differences in some pixels, while a slightly different weight or size makes small ones
        // in many.
        EXPECT_LE(most, 40);
        EXPECT_LE(pixels, 90);
    }
}

TEST(ICloseCross, ButtonsReadAsTheMarkAndStillTap)
{
    QWidget host;
    auto *push = new ICloseCrossButton<QPushButton>(&host);
    auto *tool = new ICloseCrossButton<QToolButton>(&host);
    int taps = 0;
    // The custom button reports through its onTap callback, so it is counted by hand; the other
    // two are watched through their clicked signals.
    auto *custom = ICloseCross::button({.width = 32, .height = 32, .onTap = [&] { ++taps; }}, &host);
    auto *row = new QHBoxLayout(&host);
    // The casts give the list a single element type, which the range loop needs in order to deduce
    // it.
    for (QWidget *w : {static_cast<QWidget *>(push), static_cast<QWidget *>(tool), static_cast<QWidget *>(custom)})
        row->addWidget(w);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    for (QWidget *w : {static_cast<QWidget *>(push), static_cast<QWidget *>(tool), static_cast<QWidget *>(custom)}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), ICloseCross::text()) << w->metaObject()->className();
    }
    // The spies record only what is emitted after they are created, so they come before the
    // clicks.
    QSignalSpy pushed(push, &QPushButton::clicked), tooled(tool, &QToolButton::clicked);
    QTest::mouseClick(push, Qt::LeftButton);
    QTest::mouseClick(tool, Qt::LeftButton);
    QTest::mouseClick(custom, Qt::LeftButton);
    EXPECT_EQ(pushed.size(), 1);
    EXPECT_EQ(tooled.size(), 1);
    // Waits for the count to reach exactly 1, running events meanwhile, so a tap that is handled a
    // little later still passes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return taps == 1; }));
}

} // namespace close_cross_test
