/*
 * Builds the pieces that playground pages share: a text slot with replaceable content, a sample
 * goods record, a 44-high button and a top bar. The slot swaps in a new ICommonText on each
 * change, while the namespace helpers keep no state and build their result afresh on each call.
 */
#include "playground/test_playground.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/text/i_common_text_view.h"

#include <QVBoxLayout>

TestTextSlot::TestTextSlot(const QList<TextSet> &sets, const ICommonTextArgs &args, QWidget *parent) : QWidget(parent), _args(args)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    setSets(sets);
}

void TestTextSlot::setSets(const QList<TextSet> &sets)
{
    // The old text object is replaced, not edited, so a pointer taken from text() is good only
    // until the next setSets().
    auto *fresh = new ICommonText(sets, _args, this);
    if (_text) {
        // replaceWidget() returns the old layout item, which the caller then owns, and leaves the
        // old widget alive; hence one delete for each.
        delete layout()->replaceWidget(_text, fresh);
        delete _text;
    } else {
        layout()->addWidget(fresh);
    }
    _text = fresh;
}

QString TestTextSlot::plainText() const { return _text ? _text->plainText() : QString(); }

namespace playground {

ProductDetail sampleProduct(const QString &barCode)
{
    ProductDetail detail;
    detail.base.id = 0;
    detail.base.bar_code = barCode;
    detail.base.product_type_name = QStringLiteral("未分类");
    detail.base.status = 1;
    detail.base.product_type = 1;
    return detail;
}

IParamsPtr sampleProductParams(const QString &barCode) { return std::make_shared<TestProductSend>(sampleProduct(barCode)); }

double screenWidth(std::optional<double> given) { return given.value_or(dialogWindowSize().width()); }

ICustomButton *button(const QString &text, std::function<void()> onTap, std::optional<double> width, QWidget *parent)
{
    // A button of its own width holds its text without extra padding.
    auto *b = new ICustomButton({.text = text, .width = width, .height = 44,
                                 .padding = width ? QMargins() : QMargins(12, 0, 12, 0),
                                 .onTap = std::move(onTap)},
                                parent);
    b->setObjectName(text);
    if (width)
        b->setFixedWidth(int(*width));
    b->setFixedHeight(44);
    return b;
}

QWidget *pageBar(const BarArgs &args, QWidget *parent)
{
    NavigationBarArgs bar;
    bar.titleText = args.title;
    bar.transition = args.transition;
    bar.backgroundColor = args.background;
    // Copied out of args so that the callback still has it after args is gone.
    auto lead = args.lead;
    return IAppBar::navigationBar([lead](const QString &) {
        if (lead)
            lead();
        else
            IRouter::pop();
    }, bar, parent);
}

} // namespace playground
