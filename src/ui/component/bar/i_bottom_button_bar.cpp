/*
 * Paints a bar of fixed height whose left part sums up a bill in up to two lines of text and whose
 * right part holds the buttons. The constructor keeps the configuration, creates one view per
 * button and builds the text lines once; painting and the text getters then just read those lines.
 * The configuration's tag decides whether the left part exists, and the page value decides its
 * wording and whether a cart is drawn. The button row starts where the summary rectangle ends, so
 * both follow from one split of the current width. A tap goes back through the callback with that
 * button's data.
 */
#include "ui/component/bar/i_bottom_button_bar.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_number.h"
#include "ui/component/bar/bar_paint.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/i_widgets/box_shadow_effect.h"
#include "ui/component/i_widgets/i_box_decoration.h"
#include "common/i18n/i18n_text.h"

#include <QPainter>
#include <cmath>

namespace {

// An unset colour becomes JSON null; a set one becomes the single number from rgba(), alpha
// included.
Json colorJson(const std::optional<QColor> &c) { return c ? Json(c->rgba()) : Json(); }

// Expects digits alone, because a sign would be counted as a digit: "-123" would turn into
// "-,123".
QString groupDigits(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come form whole groups of three. With
        // "1234567" that holds at i = 1 (6 left) and i = 4 (3 left), giving "1,234,567". The i > 0
        // test keeps "123" from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Pages whose second line is drawn smaller and paler. Of the pages that buildLines gives a second
// line, setPddBatchPage alone is left out, so its stock figures appear in the larger size.
bool smallSecondLine(BottomBarWhere w)
{
    switch (w) {
    case BottomBarWhere::saleEditPage:
    case BottomBarWhere::sorderEditPage:
    case BottomBarWhere::purEditPage:
    case BottomBarWhere::porderEditPage:
    case BottomBarWhere::addEditSpecAlertView:
    case BottomBarWhere::quoteToSalePage:
    case BottomBarWhere::porderToPurPage:
    case BottomBarWhere::sorderToSalePage:
    case BottomBarWhere::cloudOrderToSalePage:
    case BottomBarWhere::chooseProductPage:
    case BottomBarWhere::didChooseProductPage: return true;
    default: return false;
    }
}

QString upTo2(double x, RoundingMode mode = RoundingMode::roundPlain) { return INumber::formatDoubleInvalidDigits(2, x, mode); }

TextSet run(const QString &text, const QColor &color, IFontSize size, WhatFontWeight weight)
{
    return TextSet::normal(text, {.color = color, .fontSize = size, .fontWeight = weight});
}

// label, "￥", " 1,234", ".50": the amount's absolute value, always two decimals.
QList<TextSet> amountLine(const QString &label, double amount)
{
    QList<TextSet> runs;
    if (!label.isEmpty())
        runs.append(TextSet::normal(label, {.color = IColors::c_text_black(Opa::p80)}));
    const QColor orange = IColors::c_assist_orange(Opa::p80);
    const INumber::SeparatedNumber parts = INumber::separateOutDoubleNumber(amount);
    runs.append(run(QStringLiteral("￥"), orange, IFontSize::main, WhatFontWeight::medium));
    runs.append(run(QStringLiteral(" ") + groupDigits(parts.integer), orange, IFontSize::s20, WhatFontWeight::medium));
    runs.append(run(QStringLiteral(".") + parts.decimals, orange, IFontSize::s20, WhatFontWeight::medium));
    return runs;
}

QList<TextSet> quantityLine(const QString &label, double qty)
{
    const QColor main = IColors::c_main_default(Opa::p80);
    // Rounded down, so the figure drawn does not overstate a positive quantity.
    const QString text = upTo2(qty, RoundingMode::roundDown);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QList<TextSet> runs{TextSet::normal(label, {.color = IColors::c_text_black(Opa::p80)})};
    // The text is cut at the decimal point: "12.5" gives the runs "12" and ".5", while "12" gives
    // one run. Both runs have the same style, so the cut shows in the list of runs but not in the
    // drawing.
    runs.append(run(dot < 0 ? text : text.left(dot), main, IFontSize::s20, WhatFontWeight::medium));
    if (dot >= 0)
        runs.append(run(text.mid(dot), main, IFontSize::s20, WhatFontWeight::medium));
    return runs;
}

QString joined(const QList<TextSet> &runs)
{
    QString s;
    for (const TextSet &r : runs)
        s += r.text;
    return s;
}

} // namespace

// The key is written as null in each case, since a button has no such field.
Json ButtonSet::toJson() const
{
    Json colors = Json::array();
    for (const QColor &c : backgroundColors)
        colors.push_back(c.rgba());
    return Json{{"key", Json()},
                {"text", text.toStdString()},
                {"tag", tag.toStdString()},
                {"backgroundColors", colors},
                {"textStyleSet", textStyleSet ? textStyleSet->toJson() : Json()},
                {"borderColor", colorJson(borderColor)}};
}

Json BottomConfig::toJson() const
{
    // The two controls are not data; they are written as whether they are set.
    return Json{{"key", key ? Json(key->toStdString()) : Json()},
                {"amt", amt},
                {"amt1", amt1},
                {"qty", qty},
                {"qty1", qty1},
                {"kind", kind},
                {"amtPlace", amtPlace},
                {"qtyPlace", qtyPlace},
                {"flag", flag.toStdString()},
                {"canSeePrice", canSeePrice},
                {"otherChild", otherChild ? Json(otherChild->metaObject()->className()) : Json()},
                {"fullCustomChild", fullCustomChild ? Json(fullCustomChild->metaObject()->className()) : Json()},
                {"tag", tag.toStdString()},
                {"currency", currency.toStdString()}};
}

// The limit is tested before rounding, so 99 stays "99" while 99.5 already reads "99+".
QString IBottomButtonBar::badgeOf(double count)
{
    if (count > 99)
        return QStringLiteral("99+");
    return INumber::formatDoubleNumber(0, count);
}

// _config is initialised from _args, not from the moved-from parameter, which works because _args
// is declared before it in the class. Without a configuration the default one is used; its tag is
// "none", so the bar then has buttons only.
IBottomButtonBar::IBottomButtonBar(QList<ButtonSet> buttons, std::function<void(const ButtonSet &)> onTap,
                                   IBottomButtonBarArgs args, QWidget *parent)
    : QWidget(parent), _buttons(std::move(buttons)), _onTap(std::move(onTap)), _args(std::move(args)),
      _config(_args.bottomConfig.value_or(BottomConfig{}))
{
    // The 78 pixels hold 16 of padding, the 50 pixel row and 12 below it. The safe area is added
    // underneath, so the row keeps its distance from the top.
    setFixedHeight(kBarHeight + int(std::lround(ISize::bottomSafeAreaHeight(this))));
    for (const ButtonSet &b : _buttons) {
        // The handler stored in the button view holds its own copies of the callback and the
        // button data; it must not capture the loop's reference, which is gone by the time of a
        // tap.
        const auto cb = _onTap;
        auto *view = new ICustomButton({.text = b.text,
                                        .textStyleSet = b.textStyleSet,
                                        .backgroundColors = b.backgroundColors,
                                        .borderColor = b.borderColor,
                                        .radius = 6,
                                        .height = kButtonHeight,
                                        .onTap = [cb, b] {
                                            // Calling an empty std::function throws, so a bar made
                                            // without a callback ignores taps here.
                                            if (cb)
                                                cb(b);
                                        }},
                                       this);
        _buttonViews.append(view);
    }
    if (_args.isShadow) {
        // The widget takes ownership of the effect, so it needs no deletion here.
        setGraphicsEffect(new BoxShadowEffect(
            {IBoxShadow{.color = QColor(0, 0, 0, IColors::alphaOf(0.12)), .offset = QPointF(8, 8), .blurRadius = 15, .spreadRadius = 1}},
            std::nullopt, this));
    }
    // The one call to buildLines. The configuration has no setter, so texts and translations stay
    // as they are at this moment for the life of the bar.
    buildLines();
}

// The tag alone counts here. A tag other than "none" on a page without lines still reserves the
// left part, which then stays white.
bool IBottomButtonBar::showsSummary() const { return _config.tag != QLatin1String("none"); }
// The cart belongs to chooseProductPage; didChooseProductPage shows the same text lines without
// it.
bool IBottomButtonBar::showsCart() const { return showsSummary() && _args.where == BottomBarWhere::chooseProductPage; }
QString IBottomButtonBar::badgeText() const { return showsCart() ? badgeOf(_config.qty) : QString(); }
QString IBottomButtonBar::firstLineText() const { return joined(_first); }
QString IBottomButtonBar::secondLineText() const { return joined(_second); }

void IBottomButtonBar::buildLines()
{
    _first.clear();
    _second.clear();
    // Both lists are left empty, which the painting code and the text getters read as no lines.
    if (!showsSummary())
        return;
    const BottomConfig &c = _config;
    const QString yuan = QStringLiteral("￥");
    const QString colon = QStringLiteral(": ");
    // Both texts for the second line are prepared ahead of the switch: this one serves the four
    // edit pages with a second amount, the next one the pages that count goods.
    const QString second = yuan + INumber::formatDoubleNumber(2, c.amt1, RoundingMode::roundPlain, true);
    // With kind 3 and qty 12 this reads "种类 3，数量 12"; kinds have no decimals, the quantity up to
    // two.
    const QString kinds = iTr(QStringLiteral("种类")) + QStringLiteral(" ") + INumber::formatDoubleNumber(0, c.kind) +
                          QStringLiteral("，") + iTr(QStringLiteral("数量")) + QStringLiteral(" ") + upTo2(c.qty);
    QString secondText;
    // Each enumerator has its case and there is no default, so a compiler that checks switches can
    // point out a new page. smallSecondLine does have a default and would silently give that page
    // the larger text.
    switch (_args.where) {
    case BottomBarWhere::none:
    case BottomBarWhere::purViaCodeProductPage: break;
    case BottomBarWhere::saleEditPage:
        _first = amountLine(QString(), c.amt);
        // The flag stands directly before the currency sign: with "-" the line runs label, "-",
        // "￥", amount. On purEditPage a colon comes between label and flag.
        secondText = iTr(QStringLiteral("已优惠")) + c.flag + second;
        break;
    case BottomBarWhere::sorderEditPage:
        _first = amountLine(QString(), c.amt);
        secondText = iTr(QStringLiteral("订金")) + colon + second;
        break;
    case BottomBarWhere::purEditPage:
        _first = amountLine(iTr(QStringLiteral("应付")) + colon, c.amt);
        secondText = iTr(QStringLiteral("本次实付")) + colon + c.flag + second;
        break;
    case BottomBarWhere::porderEditPage:
        _first = amountLine(iTr(QStringLiteral("应付")) + colon, c.amt);
        secondText = iTr(QStringLiteral("订金")) + colon + second;
        break;
    case BottomBarWhere::quoteEditPage: _first = amountLine(iTr(QStringLiteral("报价")) + colon, c.amt); break;
    case BottomBarWhere::saleReturnPage:
    case BottomBarWhere::pddEditPage:
    case BottomBarWhere::pddChooseAddAlertView:
    case BottomBarWhere::pddStockAddAlertView: _first = amountLine(QString(), c.amt); break;
    case BottomBarWhere::setPddBatchPage:
        _first = quantityLine(iTr(QStringLiteral("盈亏数量")) + colon, c.amt);
        secondText = iTr(QStringLiteral("库存数量")) + QStringLiteral(" ") + upTo2(c.qty) + QStringLiteral("，") +
                     iTr(QStringLiteral("实际库存")) + QStringLiteral(" ") + upTo2(c.qty1, RoundingMode::roundDown);
        break;
    case BottomBarWhere::addEditSpecAlertView:
    case BottomBarWhere::quoteToSalePage:
    case BottomBarWhere::porderToPurPage:
    case BottomBarWhere::sorderToSalePage:
    case BottomBarWhere::cloudOrderToSalePage:
    case BottomBarWhere::chooseProductPage:
    case BottomBarWhere::didChooseProductPage:
        _first = amountLine(QString(), c.amt);
        secondText = kinds;
        break;
    }
    if (!secondText.isEmpty()) {
        const bool small = smallSecondLine(_args.where);
        _second = {TextSet::normal(secondText, {.color = IColors::c_text_black(small ? Opa::p60 : Opa::p80),
                                                .fontSize = small ? IFontSize::s14 : IFontSize::s20})};
    }
}

// Measured from the top with a fixed height, so the safe area at the bottom never stretches the
// row.
QRect IBottomButtonBar::contentRect() const
{
    return QRect(kPadding, kPadding, width() - 2 * kPadding, kButtonHeight);
}

// Returns a null rectangle when there is no summary, which placeButtons tests to start the buttons
// at the left padding. Without buttons the summary takes the full width.
QRect IBottomButtonBar::summaryRect() const
{
    if (!showsSummary())
        return QRect();
    const QRect content = contentRect();
    if (_buttons.isEmpty())
        return content;
    // Two shares beside one button, one share beside several.
    const int shares = _buttons.size() == 1 ? 2 : 1;
    const int room = content.width() - kGap;
    // In a bar 390 wide the content is 358 and the room 350. One button leaves the summary 350 * 2
    // / 3 = 233; two or more leave it 350 / 2 = 175.
    const int w = room * shares / (shares + 1);
    return QRect(content.left(), content.top(), w, kButtonHeight);
}

void IBottomButtonBar::placeButtons()
{
    const QRect content = contentRect();
    const QRect summary = summaryRect();
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 here and on the next
    // line. Leaving it out would make the gap one pixel too narrow.
    const int left = summary.isNull() ? content.left() : summary.right() + 1 + kGap;
    const int room = content.right() + 1 - left;
    const int n = int(_buttonViews.size());
    // Must come before the division by n.
    if (n == 0)
        return;
    const double w = double(room - kGap * (n - 1)) / n;
    for (int i = 0; i < n; ++i) {
        // Both edges are rounded from exact positions instead of adding up rounded widths, so
        // errors do not pile up and the last button ends at the content's edge. Two buttons in 175
        // pixels are 83.5 wide each: the first spans 0 to 84, the second 92 to 175, with the gap
        // still 8.
        const int x0 = left + int(std::lround(i * (w + kGap)));
        const int x1 = left + int(std::lround(i * (w + kGap) + w));
        _buttonViews.at(i)->setGeometry(x0, content.top(), x1 - x0, kButtonHeight);
    }
}

// Qt delivers a resize event before a widget is first shown, so the constructor need not place the
// buttons.
void IBottomButtonBar::resizeEvent(QResizeEvent *) { placeButtons(); }

void IBottomButtonBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    if (!showsSummary())
        return;
    QRectF box(summaryRect());
    if (showsCart()) {
        const QRectF cart(box.left(), box.center().y() - 23, 46, 46);
        barpaint::icon(p, QStringLiteral("icon_shop_car"), QRectF(cart.center().x() - 15, cart.center().y() - 15, 30, 30));
        const TextBlock badge = barpaint::line(
            TextSet::normal(badgeText(), {.color = IColors::c_white(), .fontSize = IFontSize::s09}), Qt::AlignHCenter);
        const QSizeF t = badge.naturalSize();
        // The 8 and 2 added here are the insets of 4 and 1 per side taken off again when the text
        // is painted. A text 5 wide keeps the minimum of 16; one 14 wide gets 22.
        const QRectF b(cart.left() + 18, cart.top(), std::max(16.0, t.width() + 8), std::max(16.0, t.height() + 2));
        p.fillPath(IBoxDecoration::roundedPath(b, IBoxDecoration::borderRadius(ICorner::all, 10)),
                   IColors::c_assist_orange(Opa::p80));
        badge.paint(p, b.adjusted(4, 1, -4, -1), true);
        box.setLeft(cart.right()); // the value lines follow the cart at once
    }
    const TextBlock first = barpaint::line(_first);
    const TextBlock second = barpaint::line(_second);
    // An absent line counts as zero height, so a single line is centred on its own.
    const double h1 = _first.isEmpty() ? 0 : first.lineHeight(), h2 = _second.isEmpty() ? 0 : second.lineHeight();
    const double top = box.center().y() - (h1 + h2) / 2;
    if (h1 > 0) {
        // The amount shrinks to fit rather than losing digits.
        const double natural = first.naturalSize().width();
        // For an amount 300 wide in a box of 200 the scale is 2/3. It is laid out at 200 / (2/3) =
        // 300, its full width, and the painter shrinks it to 200. The shift above it keeps it
        // centred in its line: a height of 24 becomes 16, moved down by 4.
        const double scale = natural > box.width() && natural > 0 ? box.width() / natural : 1.0;
        p.save();
        p.translate(box.left(), top + h1 * (1 - scale) / 2);
        p.scale(scale, scale);
        first.paint(p, QRectF(0, 0, box.width() / scale, h1));
        p.restore();
    }
    // Placed below the unscaled height of the first line, so it does not move when the amount
    // shrinks. It is not scaled itself.
    if (h2 > 0)
        second.paint(p, QRectF(box.left(), top + h1, box.width(), h2));
}
