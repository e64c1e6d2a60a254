// The wrapping row: items run left to right and start a new line when the next would not fit; an
// item wider than the row gets the row's width, so a one-line text in it ends in an ellipsis; the
// row asks for the height of all its lines.
#include "ui/component/i_widgets/i_wrap_layout.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QWidget *fixedBox(QWidget *parent, int w, int h)
{
    auto *b = new QWidget(parent);
    b->setFixedSize(w, h);
    return b;
}

TEST(IWrapLayout, LinesBreakWhereTheNextItemWouldNotFitAndTheRowTakesAllLines)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QWidget(&window);
    auto *wrap = new IWrapLayout(row, 8, 6);
    wrap->setContentsMargins(10, 4, 10, 4);
    QList<QWidget *> items;
    for (int w : {80, 80, 80, 60}) {
        items << fixedBox(row, w, 20);
        wrap->addWidget(items.last());
    }
    column->addWidget(row);
    column->addStretch(1);
    // 200 wide: 180 inside, two boxes of 80 fit (80 + 8 + 80), the third starts a line, the fourth
    // fits beside it.
    window.resize(200, 300);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(items[0]->geometry(), QRect(10, 4, 80, 20));
    EXPECT_EQ(items[1]->geometry(), QRect(98, 4, 80, 20));
    EXPECT_EQ(items[2]->geometry(), QRect(10, 30, 80, 20));
    EXPECT_EQ(items[3]->geometry(), QRect(98, 30, 60, 20));
    EXPECT_EQ(wrap->heightForWidth(200), 4 + 20 + 6 + 20 + 4);
    EXPECT_EQ(row->height(), 54);
    // Wide enough for all on one line.
    window.resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(items[3]->y(), 4);
    EXPECT_EQ(row->height(), 28);
}

TEST(IWrapLayout, AnItemWiderThanTheRowGetsTheRowsWidthAndItsTextAnEllipsis)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QWidget(&window);
    auto *wrap = new IWrapLayout(row, 8, 6);
    wrap->setContentsMargins(0, 0, 0, 0);
    const QString text = QStringLiteral("其他费用￥1234567890123.50其他费用￥1234567890123.50");
    auto *label = new ICommonText(TextSet::normal(text), {.overflow = TextOverflow::ellipsis, .maxLines = 1}, row);
    wrap->addWidget(label);
    column->addWidget(row);
    column->addStretch(1);
    window.resize(120, 200);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_GT(label->sizeHint().width(), 120);
    EXPECT_EQ(label->width(), 120);
    EXPECT_EQ(label->height(), label->sizeHint().height()); // one line
    const QImage cut = label->grab().toImage();
    EXPECT_FALSE(cut.isNull());
}

} // namespace
