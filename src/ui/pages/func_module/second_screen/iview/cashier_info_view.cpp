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
    fresh->stackUnder(old);
    delete old;
    fresh->show();
}

} // namespace

std::optional<QPair<QString, QString>> CashierInfoView::splitTip(const QString &tip)
{
    if (tip.isEmpty())
        return std::nullopt;
    const QStringList parts = tip.split(QLatin1Char('/'));
    return qMakePair(parts.first(), parts.last());
}

QString CashierInfoView::changeLabel(double diffAmt)
{
    return diffAmt > 0.0000001 ? QStringLiteral("找零") : QStringLiteral("待收");
}

QString CashierInfoView::changeAmount(double diffAmt)
{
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
    row->addWidget(salePanel(data), showPayPanel ? 618 : 1);
    if (showPayPanel) {
        _pay = payPanel(data);
        row->addWidget(_pay, 382);
    }
    // Each build shows the end of the list after the frame, so the newest line stays in view.
    ListViewHelper::jumpToLast(&_scroll);
}

void CashierInfoView::showData(const SecondScreenData &data, const QList<int> *changedLines)
{
    showLines(data, changedLines);
    QWidget *card = _summary->parentWidget();
    QWidget *summary = summaryOf(data, card);
    replaceIn(_saleColumn, _summary, summary);
    _summary = summary;
    if (_pay) {
        QWidget *pay = payPanel(data);
        replaceIn(_row, _pay, pay);
        _pay = pay;
    }
    ListViewHelper::jumpToLast(&_scroll);
}

void CashierInfoView::showLines(const SecondScreenData &data, const QList<int> *changedLines)
{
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
    col->addWidget(_list, 1);
    _saleColumn = col;
    _summary = summaryOf(data, card);
    col->addWidget(_summary);
    return card;
}

QWidget *CashierInfoView::summaryOf(const SecondScreenData &data, QWidget *parent)
{
    auto *card = new QWidget(parent);
    auto *summary = new QVBoxLayout(card);
    summary->setContentsMargins(16, 0, 16, 0);
    summary->setSpacing(10);
    summary->addWidget(new ICommonText(
        TextSet::normal(QStringLiteral("共%1种商品").arg(data.sale.items.size()), {.fontSize = IFontSize::s16}), {}, card));

    bool anyTip = false;
    for (const QString &t : data.activityTip)
        anyTip = anyTip || !t.isEmpty();
    if (anyTip) {
        auto *block = new QFrame(card);
        block->setObjectName(QStringLiteral("SecondScreenTips"));
        block->setStyleSheet(QStringLiteral("#SecondScreenTips { background: #FFEEEF; border-radius: 4px; }"));
        auto *bl = new QVBoxLayout(block);
        bl->setContentsMargins(10, 6, 10, 6);
        bl->setSpacing(4);
        for (const QString &t : data.activityTip) {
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
            tipRow->addStretch(1);
            bl->addLayout(tipRow);
        }
        summary->addWidget(block);
    }
    summary->addWidget(infoRule(card));
    summary->addWidget(new ICommonText(
        TextSet::normal(QStringLiteral("其他费用：￥  ") + infoCurrency(data.sale.base.express_amt), {.fontSize = IFontSize::s16}),
        {}, card));
    // Each label and its amount are one text, two line breaks apart.
    auto *amounts = new QHBoxLayout;
    auto *free = new ICommonText({TextSet::normal(QStringLiteral("优惠：\n\n"), {.fontSize = IFontSize::s16}),
                                  TextSet::normal(QStringLiteral("￥ ") + infoCurrency(data.freeAmt),
                                                  {.color = kInfoOrange, .fontSize = IFontSize::s16})},
                                 {.whatText = WhatText::rich}, card);
    free->setObjectName(QStringLiteral("SecondScreenFreeAmt"));
    amounts->addWidget(free, 1, Qt::AlignBottom);
    auto *due = new ICommonText({TextSet::normal(QStringLiteral("待付金额：\n\n￥  "), {.fontSize = IFontSize::s16}),
                                 TextSet::medium(infoCurrency(data.sale.base.total_amt),
                                                 {.color = kInfoOrange, .fontSize = IFontSize::s24})},
                                {.whatText = WhatText::rich, .textAlign = Qt::AlignRight}, card);
    due->setObjectName(QStringLiteral("SecondScreenDueAmt"));
    amounts->addWidget(due, 0, Qt::AlignBottom);
    summary->addLayout(amounts);
    return card;
}

QWidget *CashierInfoView::payPanel(const SecondScreenData &data)
{
    QFrame *card = infoCard(this);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(20, 24, 20, 20);
    col->setSpacing(12);
    col->addWidget(new ICommonText(TextSet::normal(QStringLiteral("待付金额"), {.fontSize = IFontSize::s18}), {}, card));
    // Two texts: one text takes the line height of its first run, which would clip the amount.
    auto *due = new QHBoxLayout;
    due->setSpacing(2);
    due->addWidget(new ICommonText(TextSet::normal(QStringLiteral("￥"), {.color = kInfoOrange, .fontSize = IFontSize::s16}),
                                   {}, card),
                   0, Qt::AlignBottom);
    due->addWidget(new ICommonText(TextSet::medium(infoCurrency(data.sale.base.total_amt),
                                                   {.color = kInfoOrange, .fontSize = IFontSize::s40}),
                                   {}, card),
                   0, Qt::AlignBottom);
    due->addStretch(1);
    col->addLayout(due);
    col->addStretch(1);
    col->addWidget(infoRule(card));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new ICommonText(
        TextSet::normal(QStringLiteral("实收：￥ ") + infoCurrency(data.payAmt), {.fontSize = IFontSize::s16}), {}, card));
    bottom->addStretch(1);
    bottom->addWidget(new ICommonText(TextSet::normal(changeLabel(data.diffAmt) + QStringLiteral("：￥ ")
                                                          + changeAmount(data.diffAmt),
                                                      {.fontSize = IFontSize::s16}),
                                      {.textAlign = Qt::AlignRight}, card));
    col->addLayout(bottom);
    return card;
}
