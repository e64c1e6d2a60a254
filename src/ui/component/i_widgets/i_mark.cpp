/*
 * Turns a mark style into a small tag. The constructor settles wording and colours, lays the text
 * out as a one-line block and fixes the widget's size from it; painting then only draws the
 * rounded box and that block. Measuring and painting count the same margin, padding and one-pixel
 * edge, so a change to one needs the other.
 */
#include "ui/component/i_widgets/i_mark.h"

#include "common/style/i_colors.h"
#include "ui/component/text/i_common_text_view.h"
#include "common/i18n/i18n_text.h"

#include <QPainter>
#include <cmath>

Json MarkSet::toJson() const
{
    // An unset colour becomes null, a set one the number 0xAARRGGBB, alpha included.
    auto color = [](const std::optional<QColor> &c) { return c ? Json(c->rgba()) : Json(); };
    return Json{{"backgroundColor", color(backgroundColor)},
                {"borderColor", color(borderColor)},
                {"fontSize", fontSize ? Json(enumName(*fontSize).toStdString()) : Json()},
                {"fontWeight", fontWeight ? Json(enumName(*fontWeight).toStdString()) : Json()},
                {"textColor", color(textColor)}};
}

IMark::IMark(const IMarkArgs &args, QWidget *parent) : QWidget(parent), _args(args)
{
    const QColor red = IColors::fromHexARGB(0xFF4B4B), orange = IColors::fromHexARGB(0xFF6824);
    const QColor grey = IColors::fromHexARGB(0xF1F5F9);
    const QColor white = IColors::c_white(), main = IColors::c_main_default(), main80 = IColors::c_main_default(Opa::p80);
    const QColor black60 = IColors::c_black(Opa::p60);
    QString fixed;
    switch (args.markStyle) {
    // Returns before _block is built; sizeHint() and paintEvent() test for that null.
    case MarkStyle::none:
        setFixedSize(0, 0);
        return;
    case MarkStyle::newCreate: fixed = QStringLiteral("新"); _textColor = white; _bg = red; _border = red; break;
    // Has no wording of its own, so without args.text the tag is empty; no border is set either.
    case MarkStyle::disc: _textColor = white; _bg = orange; break;
    case MarkStyle::memberPrc: fixed = QStringLiteral("会员价"); _textColor = white; _bg = orange; break;
    case MarkStyle::current: fixed = QStringLiteral("当前"); _textColor = white; _bg = main; _border = main; break;
    case MarkStyle::batch: fixed = QStringLiteral("批次"); _textColor = main80; _bg = white; _border = main80; break;
    case MarkStyle::shelf: fixed = QStringLiteral("保质期"); _textColor = main80; _bg = white; _border = main80; break;
    case MarkStyle::stop: fixed = QStringLiteral("已停用"); _textColor = black60; _bg = grey; _border = grey; break;
    case MarkStyle::noActive: fixed = QStringLiteral("未激活"); _textColor = black60; _bg = grey; _border = grey; break;
    case MarkStyle::custom: {
        const MarkSet ms = args.markSet.value_or(MarkSet{});
        _bg = ms.backgroundColor.value_or(white);
        _border = ms.borderColor.value_or(white);
        break;
    }
    }
    // A given text wins even when it is empty, and is used as it stands; only the fixed wording is
    // translated.
    _text = args.text.value_or(fixed.isEmpty() ? fixed : iTr(fixed));

    TextSet run;
    if (args.markStyle == MarkStyle::custom) {
        TextStyleSet s;
        if (args.markSet) {
            s.color = args.markSet->textColor;
            s.fontSize = args.markSet->fontSize;
            s.fontWeight = WhatFontWeight::medium;
        }
        run = TextSet::toTextSetFromStyleSet(_text, s);
        _textColor = run.color.value_or(TextSet::textColor(WhatSet::normal));
    } else {
        run = TextSet::normal(_text, {.color = _textColor, .fontSize = IFontSize::s14});
    }
    // Must come before the block is built, as both the text style and the strut are made from run.
    run.height = 1.0;
    _block = std::make_unique<TextBlock>(
        QList<TextSpan>{TextSpan{_text, TextSet::toTextStyleFromTextSet(run), false, std::nullopt}},
        TextSet::toStrutStyleFromTextSet(run), Qt::AlignLeft, TextOverflow::clip, 1);
    // sizeHint() measures _block, so this has to follow its creation.
    setFixedSize(sizeHint());
}

// Defined here because the header only forward-declares TextBlock, and unique_ptr needs the full
// type to delete it.
IMark::~IMark() = default;

QSize IMark::sizeHint() const
{
    if (!_block)
        return QSize(0, 0);
    const QSizeF t = _block->naturalSize();
    const QMargins m = _args.margin + _args.padding;
    // Rounded up so that no fraction of the text is cut, plus one pixel a side for the border. A
    // text 27.3 wide with the default padding and no margin gives 28 + 2 + 2 + 2 = 34.
    return QSize(int(std::ceil(t.width())) + m.left() + m.right() + 2,
                 int(std::ceil(_block->lineHeight())) + m.top() + m.bottom() + 2);
}

void IMark::paintEvent(QPaintEvent *)
{
    if (!_block)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(_args.margin));
    // A one-pixel line is centred on its path; moved in by half a pixel it fills whole pixels
    // instead of blurring over two.
    const QRectF edge = box.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(_bg);
    p.setPen(_border ? QPen(*_border, 1) : QPen(Qt::NoPen));
    p.drawRoundedRect(_border ? edge : box, 3, 3);
    // Takes off the pixel a side that sizeHint() added, with or without a border, so the text sits
    // alike in both cases.
    const QRectF inner = box.adjusted(1, 1, -1, -1).marginsRemoved(QMarginsF(_args.padding));
    _block->paint(p, inner, true);
}
