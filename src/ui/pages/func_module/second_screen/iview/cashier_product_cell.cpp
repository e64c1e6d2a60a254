#include "ui/pages/func_module/second_screen/iview/cashier_product_cell.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/i_common_text.h"
#include "ui/pages/func_module/second_screen/second_screen_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace second_screen {

QString CashierProductCell::priceText(const SaleItem &item, int priceDigits)
{
    return QStringLiteral("￥") + INumber::formatDoubleNumber(priceDigits, item.prc) + QStringLiteral(" x ");
}

QString CashierProductCell::qtyText(const SaleItem &item, int qtyDigits)
{
    return INumber::formatDoubleInvalidDigits(qtyDigits, item.qty) + QLatin1Char(' ') + item.unit_name;
}

QString CashierProductCell::amountText(const SaleItem &item)
{
    return QStringLiteral("￥") + INumber::formatDoubleNumber(2, item.amt);
}

namespace {

// A picture name from the cloud counts only as a web address or a shipped picture's name.
QString cellPicture(const SaleItem &item)
{
    return SecondScreenPictures::isHttp(item.picture1) || SecondScreenPictures::isAssetName(item.picture1) ? item.picture1
                                                                                                           : QString();
}

} // namespace

QStringList CashierProductCell::drawnOf(const SaleItem &item, int priceDigits, int qtyDigits)
{
    return {cellPicture(item), item.product_name, item.spec_detail_names, priceText(item, priceDigits),
            qtyText(item, qtyDigits), amountText(item)};
}

CashierProductCell::CashierProductCell(const SaleItem &item, int priceDigits, int qtyDigits, QWidget *parent)
    : QWidget(parent), _drawn(drawnOf(item, priceDigits, qtyDigits))
{
    setObjectName(QStringLiteral("SecondScreenProductCell"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#SecondScreenProductCell { background: white; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(12, 10, 12, 0);
    col->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *photo = new IBrowserPhotosCell({_drawn.first()}, 56, this);
    photo->setAttribute(Qt::WA_TransparentForMouseEvents);
    top->addWidget(photo, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(new ICommonText(TextSet::normal(item.product_name, {.color = IColors::c_black()}),
                                     {.overflow = TextOverflow::ellipsis, .maxLines = 3}, this));
    if (!item.spec_detail_names.isEmpty()) {
        auto *chip = new QFrame(this);
        chip->setObjectName(QStringLiteral("SecondScreenSpecChip"));
        chip->setStyleSheet(QStringLiteral("#SecondScreenSpecChip { border: 1px solid #D9D9D9; border-radius: 4px; }"));
        auto *cl = new QHBoxLayout(chip);
        cl->setContentsMargins(6, 2, 6, 2);
        cl->addWidget(new ICommonText(TextSet::normalSecondary(item.spec_detail_names,
                                                               {.color = IColors::c_black(Opa::p80),
                                                                .fontSize = IFontSize::s13}),
                                      {.overflow = TextOverflow::ellipsis, .maxLines = 2}, chip));
        names->addWidget(chip, 0, Qt::AlignLeft);
    }
    names->addStretch(1);
    top->addLayout(names, 1);
    col->addLayout(top);

    auto *line = new QHBoxLayout;
    line->addWidget(new ICommonText({TextSet::normal(priceText(item, priceDigits), {.fontSize = IFontSize::s16}),
                                     TextSet::medium(qtyText(item, qtyDigits), {.fontSize = IFontSize::s16})},
                                    {.whatText = WhatText::rich, .overflow = TextOverflow::ellipsis, .maxLines = 1}, this),
                    1);
    line->addWidget(new ICommonText(TextSet::medium(amountText(item), {.fontSize = IFontSize::s16}),
                                    {.textAlign = Qt::AlignRight}, this));
    col->addLayout(line);

    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #F1F5F9;"));
    col->addWidget(rule);
}

} // namespace second_screen
