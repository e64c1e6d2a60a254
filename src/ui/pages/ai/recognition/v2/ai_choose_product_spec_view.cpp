/*
 * Lets the user pick one value per attribute of a product and hands the matching SKU to a
 * callback. The constructor lays the widgets out once; after that a chip tap runs choose(), which
 * changes the state object and then calls _redraw() to bring the highlights, the header picture
 * and the confirm button in line with it. What is selected is decided by the state object, and the
 * widgets merely mirror it. confirm() closes the sheet and then reports the SKU, while close() by
 * itself ends it without calling the completion.
 */
#include "ui/pages/ai/recognition/v2/ai_choose_product_spec_view.h"
#include "ui/component/i_widgets/i_tap_area.h"

#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/text/text_set.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kSpecViewPadding = 16;
constexpr int kSpecViewNameWidth = 80;
constexpr int kSpecViewPictureSide = 72;

QFont specViewFont(int pixelSize, bool bold = false)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}


// The sheet: white with rounded top corners; a tap on it only hides the keyboard.
class SpecViewSheet : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = rect();
        const double radius = 12;
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + radius);
        // The control point is the true corner of the sheet, so the curve leaves the left edge 12
        // below the top and meets the top edge 12 further in.
        path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
        path.lineTo(r.right() - radius, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
        path.lineTo(r.bottomRight());
        path.closeSubpath();
        p.fillPath(path, Qt::white);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        IKeyboard::hide();
        e->accept();
    }
};

} // namespace

// ---- chip ----

AISpecChip::AISpecChip(const QString &text, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), _text(text), _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // sizeHint() measures _text, so this has to come after the initialiser list has set it. The
    // text has no setter, so one measurement lasts for the chip's life.
    setFixedSize(sizeHint());
}

QSize AISpecChip::sizeHint() const
{
    const QFontMetrics fm(specViewFont(14));
    // Text 20 wide would ask for 48 and gets the minimum of 56; text 60 wide gets 88, which leaves
    // 14 on either side of the centred text.
    return QSize(std::max(56, fm.horizontalAdvance(_text) + 28), 32);
}

void AISpecChip::setHighlighted(bool on)
{
    // _redraw() calls this for all chips after a choice, so the early return keeps the unchanged
    // ones from repainting.
    if (_highlighted == on)
        return;
    _highlighted = on;
    update();
}

void AISpecChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the centre of the 1 wide pen inside the widget, so the border is
    // not cut off at the edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(_highlighted ? IColors::c_main_default() : IColors::c_line(), 1));
    p.setBrush(_highlighted ? IColors::c_main_default(Opa::p10) : QColor(Qt::white));
    p.drawRoundedRect(box, 4, 4);
    p.setFont(specViewFont(14));
    p.setPen(_highlighted ? IColors::c_main_default() : IColors::c_text_title());
    p.drawText(rect(), Qt::AlignCenter, _text);
}

void AISpecChip::mouseReleaseEvent(QMouseEvent *e)
{
    // Qt sends the release to the chip that was pressed even when the pointer has left it. The
    // bounds test therefore lets the user slide off a chip to cancel the tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
        _onTap();
}

// ---- view ----

AIChooseProductSpecView::AIChooseProductSpecView(Completion completion, const Json &detail, QWidget *parent)
    : QWidget(parent), _state(detail), _completion(std::move(completion))
{
    setObjectName(QStringLiteral("AIChooseProductSpecView"));
    // The panel is as high as the window (the layer would centre a shorter one).
    const int height = dialogWindowSize().height();
    setMinimumHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The callbacks below hold this guarded pointer, which turns null when the view is destroyed,
    // so a late call does nothing.
    QPointer<AIChooseProductSpecView> self(this);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    _top = new ITapArea([self] {
        if (self)
            self->close();
    }, this);
    _top->setObjectName(QStringLiteral("aiSpecTop"));
    // In a window 1000 high the tap area takes 450, and the sheet gets the remaining 550 through
    // its stretch factor.
    _top->setFixedHeight(int(height * 0.45));
    col->addWidget(_top);

    auto *sheet = new SpecViewSheet(this);
    sheet->setObjectName(QStringLiteral("aiSpecSheet"));
    col->addWidget(sheet, 1);
    auto *body = new QVBoxLayout(sheet);
    body->setContentsMargins(kSpecViewPadding, kSpecViewPadding, kSpecViewPadding, kSpecViewPadding);
    body->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    // Keeps the place in front of the name while _placePicture() swaps the widget inside it. It
    // stays empty until the _redraw() at the end of the constructor.
    _pictureSlot = new QHBoxLayout;
    _pictureSlot->setContentsMargins(0, 0, 0, 0);
    header->addLayout(_pictureSlot);
    auto *name = new ICommonText(TextSet::medium(_state.base.name, {.fontSize = IFontSize::s16}),
                                 {.overflow = TextOverflow::ellipsis, .maxLines = 2}, sheet);
    name->setObjectName(QStringLiteral("aiSpecName"));
    header->addWidget(name, 1, Qt::AlignTop);
    ICustomButtonArgs ca;
    ca.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.iconSize = QSizeF(20, 20)});
    ca.width = 32;
    ca.height = 32;
    ca.onTap = [self] {
        if (self)
            self->close();
    };
    auto *closeButton = new ICustomButton(ca, sheet);
    closeButton->setObjectName(QStringLiteral("aiSpecClose"));
    _close = closeButton;
    header->addWidget(_close, 0, Qt::AlignTop);
    body->addLayout(header);

    auto *tip = new QLabel(QStringLiteral("多规格商品点击切换"), sheet);
    tip->setObjectName(QStringLiteral("aiSpecTip"));
    tip->setFont(specViewFont(13));
    // The HexArgb form carries the colour's alpha into the style sheet; plain name() would drop
    // it.
    tip->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_text_hint().name(QColor::HexArgb)));
    body->addWidget(tip);

    auto *scroll = new QScrollArea(sheet);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *lines = new QWidget;
    lines->setObjectName(QStringLiteral("aiSpecLines"));
    auto *linesCol = new QVBoxLayout(lines);
    linesCol->setContentsMargins(0, 0, 0, 0);
    linesCol->setSpacing(0);
    for (int i = 0; i < _state.specs.size(); ++i) {
        const SpecItem &spec = _state.specs.at(i);
        // Rules go between lines and not above the first, so three attributes get two rules.
        if (i > 0) {
            auto *rule = new QWidget(lines);
            rule->setFixedHeight(1);
            rule->setAttribute(Qt::WA_StyledBackground);
            rule->setStyleSheet(QStringLiteral("background: %1;").arg(IColors::c_line().name()));
            linesCol->addWidget(rule);
        }
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 10, 0, 10);
        auto *label = new QLabel(spec.name, lines);
        label->setFont(specViewFont(14));
        label->setFixedWidth(kSpecViewNameWidth);
        line->addWidget(label);
        auto *chipScroll = new QScrollArea(lines);
        chipScroll->setFrameShape(QFrame::NoFrame);
        chipScroll->setWidgetResizable(true);
        chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The chips are 32 high, which leaves 12 spare for the horizontal scroll bar when the
        // values do not fit.
        chipScroll->setFixedHeight(44);
        auto *chipRow = new QWidget;
        auto *chipLayout = new QHBoxLayout(chipRow);
        chipLayout->setContentsMargins(0, 0, 0, 0);
        chipLayout->setSpacing(8);
        QList<AISpecChip *> chips;
        for (int v = 0; v < spec.spec_details.size(); ++v) {
            // The tap carries positions, not the value itself; choose() looks the value up in the
            // state, so i and v must keep meaning the same entry there.
            auto *chip = new AISpecChip(spec.spec_details.at(v).name, [self, i, v] {
                if (self)
                    self->choose(i, v);
            }, chipRow);
            chip->setObjectName(QStringLiteral("aiSpecChip_%1_%2").arg(i).arg(v));
            chipLayout->addWidget(chip);
            chips << chip;
        }
        chipLayout->addStretch();
        chipScroll->setWidget(chipRow);
        line->addWidget(chipScroll, 1);
        linesCol->addLayout(line);
        // An attribute without values still adds its empty list here. That keeps the index into
        // _chips equal to the index into _state.specs.
        _chips << chips;
    }
    linesCol->addStretch();
    scroll->setWidget(lines);
    body->addWidget(scroll, 1);

    _footRow = new QHBoxLayout;
    _footRow->setContentsMargins(0, 0, 0, 0);
    body->addLayout(_footRow);
    // The first pass creates the picture and the confirm button, both of which are still null at
    // this point.
    _redraw();
}

void AIChooseProductSpecView::_placePicture()
{
    const QString shown = _state.headerPicture();
    // _picture is tested as well because _shownPicture starts out empty: if the first picture name
    // is empty too, the names match, yet the cell still has to be built.
    if (_picture && shown == _shownPicture)
        return;
    if (_picture) {
        _pictureSlot->removeWidget(_picture);
        // The old cell leaves the layout at once, but its destruction waits for the event loop.
        _picture->deleteLater();
    }
    _shownPicture = shown;
    _picture = new IBrowserPhotosCell(QStringList{shown}, kSpecViewPictureSide, this);
    _picture->setObjectName(QStringLiteral("aiSpecPicture"));
    _pictureSlot->addWidget(_picture);
}

void AIChooseProductSpecView::_placeConfirm()
{
    const bool enable = _state.canConfirm();
    // The enabled flag and the colour go in through the constructor arguments, so a change of
    // state means a new button. A choice that leaves canConfirm() as it was keeps the present one.
    if (_confirm && _confirm->isEnable() == enable)
        return;
    if (_confirm) {
        _footRow->removeWidget(_confirm);
        _confirm->deleteLater();
    }
    QPointer<AIChooseProductSpecView> self(this);
    ICustomButtonArgs a;
    a.text = QStringLiteral("确定更换");
    a.height = 44;
    a.enable = enable;
    a.backgroundColors = {enable ? IColors::c_main_default() : IColors::c_main_default(Opa::p40)};
    a.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    a.onTap = [self] {
        if (self)
            self->confirm();
    };
    _confirm = new ICustomButton(a, this);
    _confirm->setObjectName(QStringLiteral("aiSpecConfirm"));
    _footRow->addWidget(_confirm, 1);
}

void AIChooseProductSpecView::_redraw()
{
    // The loops count over _chips but index into _state.specs. The specs and their values must
    // therefore keep the number and order they had when the constructor built the chips.
    for (int i = 0; i < _chips.size(); ++i)
        for (int v = 0; v < _chips[i].size(); ++v)
            _chips[i][v]->setHighlighted(_state.isSelected(i, _state.specs.at(i).spec_details.at(v).id));
    _placePicture();
    _placeConfirm();
}

void AIChooseProductSpecView::choose(int specIndex, int valueIndex)
{
    // Out-of-range positions are ignored, since this method is public and can be called without a
    // chip behind it.
    if (specIndex < 0 || specIndex >= _state.specs.size())
        return;
    const QList<SpecDetail> &values = _state.specs.at(specIndex).spec_details;
    if (valueIndex < 0 || valueIndex >= values.size())
        return;
    _state.choose(specIndex, values.at(valueIndex));
    _redraw();
}

void AIChooseProductSpecView::confirm()
{
    if (_done || !_state.canConfirm())
        return;
    // Set before anything else happens, so a second call during or after the close cannot report
    // the SKU twice.
    _done = true;
    const SpecUnitSkuItem sku = _state.selectedSku;
    Completion completion = std::move(_completion);
    // The SKU and the completion are held in locals because closing may destroy this view. The
    // close also comes before the completion: if that opened another route first, the sheet would
    // no longer be on top and close() would leave it standing.
    close();
    if (completion)
        completion(sku);
}

void AIChooseProductSpecView::close()
{
    // pop() takes off whatever route is on top, so it runs just when that is this sheet's own
    // route; otherwise something opened above the sheet would be closed in its place.
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}

Route *AIChooseProductSpecView::show(Completion completion, const Json &detail)
{
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = false;
    return iShowCommonAlert(new AIChooseProductSpecView(std::move(completion), detail), a);
}
