/*
 * Builds the cart view of the second screen and updates it in place. The constructor lays out the
 * sale panel and, if asked, the pay panel, and keeps the strings it drew beside pointers to their
 * text widgets. showData turns the next message into strings again, compares them with the kept
 * ones and swaps only the widgets that differ, while the product list handles its own rows. The
 * part index ties it together: the strings, the functions that style them and the widget arrays
 * must use the same order.
 */
#include "ui/pages/func_module/second_screen/iview/cashier_info_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/base/list_view_helper.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/func_module/second_screen/iview/cashier_product_list.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QColor kInfoOrange = IColors::fromHexRGBO(0xFF6824);
const QColor kInfoRed = IColors::fromHexRGBO(0xFA2918);

QFrame *infoCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("SecondScreenCard"));
    // The selector limits the style to the card itself; a bare background rule would also reach
    // the widgets inside it.
    card->setStyleSheet(QStringLiteral("#SecondScreenCard { background: white; border-radius: 8px; }"));
    return card;
}

QFrame *infoRule(QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    return rule;
}

QString infoCurrency(double x) { return INumber::formatCurrency(x); }

// The new widget takes the old one's place in the layout and among its siblings (texts are read
// in that order), and shows at once: the window paints it in this frame.
void replaceIn(QLayout *layout, QWidget *old, QWidget *fresh)
{
    delete layout->replaceWidget(old, fresh); // the item that held the old widget
    // Works between siblings only, so fresh must have been made with old's parent, and old must
    // still exist here.
    fresh->stackUnder(old);
    delete old;
    fresh->show();
}

// Each of the texts whose string changed is made anew in its place in box (make(i, text, box)).
template <int N>
void replaceChangedTexts(const QString (&now)[N], QString (&shown)[N], ICommonText *(&texts)[N], QWidget *box,
                         ICommonText *(*make)(int, const QString &, QWidget *))
{
    for (int i = 0; i < N; ++i) {
        if (now[i] == shown[i])
            continue;
        shown[i] = now[i];
        ICommonText *text = make(i, now[i], box);
        // replaceWidget also searches nested layouts, so box's top layout is enough even for texts
        // that sit in an inner row; the stretch and alignment of the place are kept.
        replaceIn(box->layout(), texts[i], text);
        texts[i] = text;
    }
}

} // namespace

std::optional<QPair<QString, QString>> CashierInfoView::splitTip(const QString &tip)
{
    if (tip.isEmpty())
        return std::nullopt;
    const QStringList parts = tip.split(QLatin1Char('/'));
    // "A/B" gives A and B, "A/B/C" gives A and C, and a tip without a slash gives the whole tip
    // twice.
    return qMakePair(parts.first(), parts.last());
}

QString CashierInfoView::changeLabel(double diffAmt)
{
    // Zero and positive rounding dust count as not positive: 0.00000005 still reads "待收", 0.01
    // reads "找零".
    return diffAmt > 0.0000001 ? QStringLiteral("找零") : QStringLiteral("待收");
}

QString CashierInfoView::changeAmount(double diffAmt)
{
    // The sign is dropped because the label already tells the direction: -5 is shown as "待收" with
    // the amount of 5.
    const double a = std::fabs(diffAmt);
    return infoCurrency(a == 0.0 ? 0.0 : a);
}

CashierInfoView::CashierInfoView(const SecondScreenData &data, bool showPayPanel, QWidget *parent)
    : QWidget(parent), _showPayPanel(showPayPanel)
{
    setObjectName(QStringLiteral("CashierInfoView"));
    auto *row = new QHBoxLayout(this);
    _row = row;
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    // The stretches share the width 618 to 382 as far as the panels' minimum sizes allow: of 1000
    // free pixels the sale panel gets 618. Alone, it takes the whole row.
    row->addWidget(salePanel(data), showPayPanel ? 618 : 1);
    if (showPayPanel) {
        // Kept as the baseline that showData compares the next message with, so it must be the
        // very texts the panel is built from.
        _payShown = payTexts(data);
        _pay = payPanel(_payShown);
        row->addWidget(_pay, 382);
    }
    // Each build shows the end of the list after the frame, so the newest line stays in view.
    ListViewHelper::jumpToLast(&_scroll);
}

void CashierInfoView::showData(const SecondScreenData &data, const QList<int> *changedLines)
{
    showLines(data, changedLines);
    // A text made, styled and laid out costs more than a changed line: only those that changed.
    SummaryTexts summaryNow = summaryTexts(data);
    // The hints block may appear, vanish or change its number of rows, so no single text can be
    // swapped for it and the whole summary is rebuilt.
    if (summaryNow.tips != _summaryShown.tips) {
        _summaryShown = std::move(summaryNow);
        // summaryOf also points _summaryText at the new texts; the old ones die with the old
        // summary in replaceIn. The parent is the old one's, as replaceIn needs siblings.
        QWidget *summary = summaryOf(_summaryShown, _summary->parentWidget());
        replaceIn(_saleColumn, _summary, summary);
        _summary = summary;
    } else {
        replaceChangedTexts(summaryNow.parts, _summaryShown.parts, _summaryText, _summary, &CashierInfoView::summaryText);
    }
    // Null when the view was built without the pay panel; showData never adds one later.
    if (_pay) {
        const PayTexts payNow = payTexts(data);
        replaceChangedTexts(payNow.parts, _payShown.parts, _payText, _pay, &CashierInfoView::payText);
    }
    ListViewHelper::jumpToLast(&_scroll);
}

void CashierInfoView::showLines(const SecondScreenData &data, const QList<int> *changedLines)
{
    // The list returns how many rows it had to make, and the sum is what cellsMade() reports, the
    // first build included.
    _cellsMade += _list->showLines(data.sale.items, int(data.sale.base.price_float_num), int(data.sale.base.qty_float_num),
                                   changedLines);
}

QWidget *CashierInfoView::salePanel(const SecondScreenData &data)
{
    QFrame *card = infoCard(this);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 8, 0, 16);
    col->setSpacing(10);

    _list = new second_screen::CashierProductList(card);
    _list->setObjectName(QStringLiteral("SecondScreenProductList"));
    _list->bindScroll(&_scroll);
    showLines(data);
    // The list takes all spare height, so the summary below keeps its own height and stays at the
    // bottom of the card.
    col->addWidget(_list, 1);
    _saleColumn = col;
    _summaryShown = summaryTexts(data);
    _summary = summaryOf(_summaryShown, card);
    col->addWidget(_summary);
    return card;
}

CashierInfoView::SummaryTexts CashierInfoView::summaryTexts(const SecondScreenData &data)
{
    // The order is the part index used by summaryText and summaryOf. The count is of cart lines,
    // not of units: one line with a quantity of 3 counts as 1.
    return {{QStringLiteral("共%1种商品").arg(data.sale.items.size()),
             QStringLiteral("其他费用：￥  ") + infoCurrency(data.sale.base.express_amt),
             QStringLiteral("￥ ") + infoCurrency(data.freeAmt), infoCurrency(data.sale.base.total_amt)},
            data.activityTip};
}

CashierInfoView::PayTexts CashierInfoView::payTexts(const SecondScreenData &data)
{
    // The order is the part index used by payText and payPanel. Label and amount form one string,
    // so a change of either remakes the text.
    return {{infoCurrency(data.sale.base.total_amt), QStringLiteral("实收：￥ ") + infoCurrency(data.payAmt),
             changeLabel(data.diffAmt) + QStringLiteral("：￥ ") + changeAmount(data.diffAmt)}};
}

ICommonText *CashierInfoView::summaryText(int part, const QString &text, QWidget *parent)
{
    switch (part) {
    case 0:
    case 1:
        return new ICommonText(TextSet::normal(text, {.fontSize = IFontSize::s16}), {}, parent);
    case 2: {
        // Each label and its amount are one text, two line breaks apart.
        auto *free = new ICommonText({TextSet::normal(QStringLiteral("优惠：\n\n"), {.fontSize = IFontSize::s16}),
                                      TextSet::normal(text, {.color = kInfoOrange, .fontSize = IFontSize::s16})},
                                     {.whatText = WhatText::rich}, parent);
        // The name is set here, not in summaryOf, so that a text remade by replaceChangedTexts
        // carries it too.
        free->setObjectName(QStringLiteral("SecondScreenFreeAmt"));
        return free;
    }
    default: {
        auto *due = new ICommonText({TextSet::normal(QStringLiteral("待付金额：\n\n￥  "), {.fontSize = IFontSize::s16}),
                                     TextSet::normal(text, {.fontSize = IFontSize::s24})},
                                    {.whatText = WhatText::rich, .textAlign = Qt::AlignRight}, parent);
        due->setObjectName(QStringLiteral("SecondScreenDueAmt"));
        return due;
    }
    }
}

ICommonText *CashierInfoView::payText(int part, const QString &text, QWidget *parent)
{
    switch (part) {
    case 0:
        return new ICommonText(TextSet::medium(text, {.color = kInfoOrange, .fontSize = IFontSize::s40}), {}, parent);
    case 1:
        return new ICommonText(TextSet::normal(text, {.fontSize = IFontSize::s16}), {}, parent);
    default:
        return new ICommonText(TextSet::normal(text, {.fontSize = IFontSize::s16}), {.textAlign = Qt::AlignRight}, parent);
    }
}

QWidget *CashierInfoView::summaryOf(const SummaryTexts &texts, QWidget *parent)
{
    auto *card = new QWidget(parent);
    auto *summary = new QVBoxLayout(card);
    summary->setContentsMargins(16, 0, 16, 0);
    summary->setSpacing(10);
    _summaryText[0] = summaryText(0, texts.parts[0], card);
    summary->addWidget(_summaryText[0]);

    bool anyTip = false;
    // Tips that are all empty draw no block at all, rather than an empty pink bar.
    for (const QString &t : texts.tips)
        anyTip = anyTip || !t.isEmpty();
    if (anyTip) {
        auto *block = new QFrame(card);
        block->setObjectName(QStringLiteral("SecondScreenTips"));
        block->setStyleSheet(QStringLiteral("#SecondScreenTips { background: #FFEEEF; border-radius: 4px; }"));
        auto *bl = new QVBoxLayout(block);
        bl->setContentsMargins(10, 6, 10, 6);
        bl->setSpacing(4);
        for (const QString &t : texts.tips) {
            const auto parts = splitTip(t);
            if (!parts)
                continue;
            auto *tipRow = new QHBoxLayout;
            tipRow->setSpacing(8);
            tipRow->addWidget(new ICommonText(
                TextSet::normal(parts->first, {.color = kInfoRed, .fontSize = IFontSize::s14}), {}, block));
            auto *badge = new QFrame(block);
            badge->setObjectName(QStringLiteral("SecondScreenTipBadge"));
            badge->setStyleSheet(QStringLiteral("#SecondScreenTipBadge { background: #FA2918; border-radius: 4px; }"));
            auto *bdl = new QHBoxLayout(badge);
            bdl->setContentsMargins(6, 1, 6, 1);
            bdl->addWidget(new ICommonText(
                TextSet::normal(parts->second, {.color = IColors::c_white(), .fontSize = IFontSize::s13}), {}, badge));
            tipRow->addWidget(badge);
            // The stretch takes the rest of the row, so the badge stays right beside its hint.
            tipRow->addStretch(1);
            bl->addLayout(tipRow);
        }
        summary->addWidget(block);
    }
    summary->addWidget(infoRule(card));
    // Made after the hints block, though placed below, so that the order of the siblings matches
    // the order on screen.
    for (int i = 1; i < summaryParts; ++i)
        _summaryText[i] = summaryText(i, texts.parts[i], card);
    summary->addWidget(_summaryText[1]);
    auto *amounts = new QHBoxLayout;
    // The discount takes the spare width, which pushes the amount due to the right edge; both
    // stand on the same bottom line although their font sizes differ.
    amounts->addWidget(_summaryText[2], 1, Qt::AlignBottom);
    amounts->addWidget(_summaryText[3], 0, Qt::AlignBottom);
    summary->addLayout(amounts);
    return card;
}

QWidget *CashierInfoView::payPanel(const PayTexts &texts)
{
    QFrame *card = infoCard(this);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(20, 24, 20, 20);
    col->setSpacing(12);
    // The caption and the currency sign below never change, so they are not among the parts and
    // outlive every update.
    col->addWidget(new ICommonText(TextSet::normal(QStringLiteral("待付金额"), {.fontSize = IFontSize::s18}), {}, card));
    // Two texts: one text takes the line height of its first run, which would clip the amount.
    auto *due = new QHBoxLayout;
    due->setSpacing(2);
    due->addWidget(new ICommonText(TextSet::normal(QStringLiteral("￥"), {.color = kInfoOrange, .fontSize = IFontSize::s16}),
                                   {}, card),
                   0, Qt::AlignBottom);
    // The parts are made before they are placed: 0 goes beside the currency sign, 1 and 2 to the
    // left and right of the bottom row.
    for (int i = 0; i < payParts; ++i)
        _payText[i] = payText(i, texts.parts[i], card);
    due->addWidget(_payText[0], 0, Qt::AlignBottom);
    due->addStretch(1);
    col->addLayout(due);
    // Pushes the rule and the bottom row to the lower end of the card, whatever its height.
    col->addStretch(1);
    col->addWidget(infoRule(card));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(_payText[1]);
    bottom->addStretch(1);
    bottom->addWidget(_payText[2]);
    col->addLayout(bottom);
    return card;
}
