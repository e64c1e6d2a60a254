#include "ui/view/style/i_plain_text.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The test main installs the guard as the program's start-up does.
TEST(IPlainText, LabelsWithoutAChosenFormatShowTextAndChosenFormatsStay)
{
    const QString markup = QStringLiteral("<b>粗</b><a href='x'>链</a>");
    QWidget window;
    auto *automatic = new QLabel(markup, &window);
    auto *later = new QLabel(&window);
    auto *rich = new QLabel(&window);
    rich->setTextFormat(Qt::RichText);
    rich->setText(QStringLiteral("<b>合计</b>"));
    auto *markdown = new QLabel(&window);
    markdown->setTextFormat(Qt::MarkdownText);
    window.show();
    later->setText(markup); // text that arrives after the first show
    EXPECT_EQ(automatic->textFormat(), Qt::PlainText);
    EXPECT_EQ(automatic->text(), markup);
    EXPECT_EQ(later->textFormat(), Qt::PlainText);
    EXPECT_EQ(rich->textFormat(), Qt::RichText);
    EXPECT_EQ(markdown->textFormat(), Qt::MarkdownText);
    // The plain label is as wide as its tags; the same text as markup would be two characters.
    EXPECT_GT(automatic->sizeHint().width(), automatic->fontMetrics().horizontalAdvance(markup) - 4);
    QLabel unshown(markup);
    IPlainText::apply(&unshown);
    EXPECT_EQ(unshown.textFormat(), Qt::PlainText);
}

} // namespace
