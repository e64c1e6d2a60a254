/*
 * Draws the whole-bill discount panel: a dashed box, a painted chip and the view that lays both
 * out in two sections. The values live in the DiscountLogic from controller(). Taps and keys call
 * into that logic, and its signals come back through RebuildLater to _rebuild, which replaces both
 * sections and the edit button. A chip holds a fixed look and the index of its preset, so a change
 * in the logic shows only after a rebuild. The constructor must create the lasting frame, meaning
 * the scroll area, bottom bar and key handler, before the first _rebuild fills it.
 */
#include "ui/pages/cashier/common/view/discount_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/pages/cashier/common/view/cashier_view_kit.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/view/base/rebuild_later.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QColor discountSectionColor(DiscountType kind)
{
    return kind == DiscountType::disc ? IColors::c_text_red() : IColors::c_assist_orange();
}

// Side of the square delete badge. Painting and the hit test both get it through deleteBadgeRect,
// so they stay in step.
constexpr int kDiscountBadge = 20;

} // namespace

// --- DashedBorderContainer -------------------------------------------------------------------

DashedBorderContainer::DashedBorderContainer(QWidget *child, QColor color, double strokeWidth, double radius, QWidget *parent)
    : QWidget(parent), _color(color), _strokeWidth(strokeWidth), _radius(radius)
{
    // Adding the child to the layout gives it this box as its parent, so the box owns it from then
    // on. A null child leaves just the outline.
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (child)
        l->addWidget(child, 0, Qt::AlignCenter);
}

void DashedBorderContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The width must not be zero, because the dash pattern divides by it. A width of 2 gives 2.5
    // and 1, which Qt multiplies by the pen width back to 5 and 2.
    QPen pen(_color, _strokeWidth);
    // Dash lengths count in stroke widths: 5 on and 2 off in layout units.
    pen.setDashPattern({5.0 / _strokeWidth, 2.0 / _strokeWidth});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so the rectangle shrinks by half a stroke on each side.
    // Without this the outer half of the line would be clipped at the widget's edge.
    const double in = _strokeWidth / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(in, in, -in, -in), _radius, _radius);
}

// --- DiscountChip ----------------------------------------------------------------------------

DiscountChip::DiscountChip(Look look, std::function<void()> onTap, std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent), _look(std::move(look)), _onTap(std::move(onTap)), _onDelete(std::move(onDelete))
{
    // The widget is 136 by 68, 8 more each way than the 128 by 60 box, which leaves room for the
    // delete badge to hang over the corner.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

// Top right corner of the whole widget, not of the painted box: at a width of 136 the badge starts
// at x 116 and y 0, while the box ends at x 127.5 and begins at y 8.5.
QRect DiscountChip::deleteBadgeRect() const { return {width() - kDiscountBadge, 0, kDiscountBadge, kDiscountBadge}; }

void DiscountChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offsets put the 1 pixel outline on pixel centres, so it stays sharp. The box
    // starts 8 down to leave the strip above it to the badge.
    const QRectF box(0.5, 8.5, kWidth - 1, kHeight - 1);
    p.setPen(QPen(_look.color, 1));
    p.setBrush(_look.selected ? _look.color : QColor(Qt::white));
    p.drawRoundedRect(box, 8, 8);
    const QColor text = _look.selected ? QColor(Qt::white) : _look.color;
    QFont big(TextSet::textFontFamily());
    big.setPixelSize(24);
    big.setWeight(QFont::Medium);
    QFont small(TextSet::textFontFamily());
    small.setPixelSize(14);
    const QFontMetricsF bm(big), sm(small);
    // Number and unit are centred as one run with a gap of 2. Widths of 40 and 14 make 56, so the
    // run starts 28 left of the box centre.
    const double w = bm.horizontalAdvance(_look.number) + 2 + sm.horizontalAdvance(_look.unit);
    const double x = box.center().x() - w / 2;
    // Both texts share one baseline, half the big font's capital height below the centre, so the
    // digits look centred and the smaller unit stands on the same line.
    const double base = box.center().y() + bm.capHeight() / 2;
    p.setPen(text);
    p.setFont(big);
    p.drawText(QPointF(x, base), _look.number);
    p.setFont(small);
    p.drawText(QPointF(x + bm.horizontalAdvance(_look.number) + 2, base), _look.unit);
    // The icon is rendered in device pixels and drawn into the logical rectangle: at a ratio of 2
    // it is made 40 by 40 for a 20 by 20 badge and stays sharp.
    if (_look.deletable)
        p.drawPixmap(deleteBadgeRect(), IImage::renderedSvg(QStringLiteral("icon_delete_circle"), deleteBadgeRect().size() * devicePixelRatioF()));
}

// Acts on release, so sliding off the chip before letting go cancels the tap.
void DiscountChip::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
        return;
    // The badge's hit area grows by 4 on each side for fingers. A release there ends here even
    // when no delete callback is set, so it can't also choose the preset.
    if (_look.deletable && deleteBadgeRect().adjusted(-4, -4, 4, 4).contains(e->position().toPoint())) {
        if (_onDelete)
            _onDelete();
        return;
    }
    // This is reached in edit mode too, when the release is off the badge.
    if (_onTap)
        _onTap();
}

// --- DiscountView ----------------------------------------------------------------------------

QString DiscountView::chipNumber(double value, DiscountType kind)
{
    // A ratio is shown in tenths, so 0.85 is formatted as 8.5. A reduction is formatted as it is.
    if (kind == DiscountType::disc)
        return INumber::formatDoubleInvalidDigits(1, value * 10);
    return INumber::formatDoubleInvalidDigits(2, value);
}

// Compares the printed labels and not the doubles, so tiny rounding differences between a stored
// preset and the current value don't matter. Presets with the same label are therefore selected
// together. Without a logic, or with the other kind in force, nothing is selected.
bool DiscountView::isSelected(double value, DiscountType kind) const
{
    const DiscountLogic *logic = controller();
    if (!logic || logic->discountType != kind)
        return false;
    const double current = kind == DiscountType::disc ? logic->currentDisc : logic->currentPreferentialAmt;
    return chipNumber(value, kind) == chipNumber(current, kind);
}

// These are the chips of the latest rebuild. The next one hands them to deleteLater, so callers
// should not keep the pointers.
QList<DiscountChip *> DiscountView::presetChips(DiscountType kind) const
{
    return kind == DiscountType::disc ? _discChips : _prefChips;
}

DiscountView::DiscountView(QWidget *parent) : BaseStateless(QString(), parent)
{
    setObjectName(QStringLiteral("DiscountView"));
    // A QWidget subclass paints a style sheet background only with this attribute. The selector
    // below must match the object name, and it keeps the colour off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#DiscountView { background: %1; }").arg(IColors::c_background().name()));
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Chips per row from the panel's share of the dialog: a width of 1000 gives 618, and (618 -
    // 64) / 144 is 3. At least 1 is kept, because _section divides by this number.
    const int panelWidth = int(dialogWindowSize().width() * 0.618);
    _columns = std::max(1, (panelWidth - 64) / (DiscountChip::kWidth + 16));

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("优惠"));
    col->addWidget(IAppBar::navigationBar([this](const QString &) { close(); }, bar, content));

    auto *scroll = new QScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    transparentScrollArea(scroll);
    _sectionBox = new QWidget;
    _sections = new QVBoxLayout(_sectionBox);
    _sections->setContentsMargins(16, 16, 16, 16);
    _sections->setSpacing(16);
    scroll->setWidget(_sectionBox);
    col->addWidget(scroll, 1);

    _bottom = new QWidget(content);
    _bottom->setAttribute(Qt::WA_StyledBackground);
    _bottom->setStyleSheet(QStringLiteral("background: white;"));
    auto *brow = new QHBoxLayout(_bottom);
    brow->setContentsMargins(16, 12, 16, 12);
    // The stretch pushes the edit button, which _rebuild appends after it, to the right.
    brow->addStretch(1);
    col->addWidget(_bottom);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs hk;
    hk.handlerType = KeyEventHandlerType::discView;
    // Becomes null when the view is destroyed, so a key that arrives late does nothing.
    QPointer<DiscountView> self(this);
    hk.hotkeyCallBack = [self](Hotkey k) {
        if (self)
            self->handleHotkey(k);
    };
    _scope = new IKeyEventHandler(content, hk, this);
    outer->addWidget(_scope);
    CashierViewKit::listenAgainWhenOnTop(_scope);

    // Without a logic the panel still builds, with just the custom chips and the edit button, and
    // nothing is connected.
    if (DiscountLogic *logic = controller()) {
        // The presets' save answers under a finger on a chip, maybe.
        auto *later = new RebuildLater(this, {&logic->isEditing, &logic->discountValues, &logic->preferentialValues},
                                       [this] { _rebuild(); });
        // The fields that isSelected reads are not among the observables above, so this signal is
        // what refreshes the selection when they alone change.
        connect(logic, &BaseController::rebuild, later, &RebuildLater::request);
    }
    // Must come last: it uses _columns, _sections, _sectionBox, _bottom and _scope.
    _rebuild();
}

// Builds the card for one kind: a title, then a grid with the presets in list order and the custom
// chip after them. It also refills that kind's chip list and custom chip pointer, which the public
// accessors read.
QWidget *DiscountView::_section(const QString &title, DiscountType kind, QWidget *parent)
{
    auto *card = new CashierViewKit::RoundedCard(Qt::white, 12, parent);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(20, 16, 20, 20);
    col->setSpacing(12);
    col->addWidget(CashierViewKit::label(title, 16, IColors::c_text_black(), 500, card));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    QPointer<DiscountLogic> logic = controller();
    // The mode is captured by value in the custom chip's tap below. It stays right because
    // isEditing is among the values that trigger a rebuild.
    const bool editing = logic && logic->isEditing();
    const QColor color = discountSectionColor(kind);
    const QList<double> values = !logic ? QList<double>()
                                 : kind == DiscountType::disc ? logic->discountValues()
                                                              : logic->preferentialValues();
    QList<DiscountChip *> &chips = kind == DiscountType::disc ? _discChips : _prefChips;
    // The old chips are already on their way to deletion, so their pointers are dropped before new
    // ones come in.
    chips.clear();
    int i = 0;
    for (; i < values.size(); ++i) {
        DiscountChip::Look look{chipNumber(values[i], kind), kind == DiscountType::disc ? QStringLiteral("折") : QStringLiteral("元"),
                                color, isSelected(values[i], kind), editing};
        // The callbacks carry the position and not the value, so equal presets stay distinct. The
        // position is right only while the list is as it was at this build.
        auto *chip = new DiscountChip(
            look,
            [logic, i, kind] {
                if (logic)
                    logic->choosePreset(i, kind);
            },
            [logic, i, kind] {
                if (logic)
                    logic->deleteDiscount(i, kind);
            },
            card);
        chip->setObjectName(QStringLiteral("discountChip"));
        chips.append(chip);
        // Fills row by row: with 3 columns, index 4 lands in row 1, column 1.
        grid->addWidget(chip, i / _columns, i % _columns);
    }
    QWidget *inner = nullptr;
    if (editing) {
        IImageArgs ia;
        ia.fileFormat = IFileFormat::svg;
        ia.color = color;
        ia.size = QSizeF(30, 30);
        inner = IImage::assetSvg(QStringLiteral("icon_add"), ia);
        inner->setFixedSize(30, 30);
    } else {
        inner = CashierViewKit::label(kind == DiscountType::disc ? QStringLiteral("自定义折扣") : QStringLiteral("自定义立减"), 15,
                                      color, 500);
    }
    auto *dashed = new DashedBorderContainer(inner, color, 1, 8);
    dashed->setFixedSize(DiscountChip::kWidth, DiscountChip::kHeight);
    // The wrapper has the outer size of a DiscountChip and places the box 8 down, so the dashed
    // outline lines up with the preset boxes beside it.
    auto *custom = new QWidget(card);
    custom->setObjectName(kind == DiscountType::disc ? QStringLiteral("customDiscChip") : QStringLiteral("customPrefChip"));
    custom->setFixedSize(DiscountChip::kWidth + 8, DiscountChip::kHeight + 8);
    dashed->setParent(custom);
    dashed->move(0, 8);
    // A transparent button over the dashed box takes the tap. It is created after the box got its
    // parent, because later siblings stack on top.
    auto *tap = new ICustomButton(ICustomButtonArgs{.backgroundColors = {QColor(0, 0, 0, 0)},
                                                    .borderColor = QColor(0, 0, 0, 0),
                                                    .width = double(DiscountChip::kWidth),
                                                    .height = double(DiscountChip::kHeight),
                                                    .onTap =
                                                        [logic, kind, editing] {
                                                            if (!logic)
                                                                return;
                                                            if (editing)
                                                                logic->gotoAddDiscount(kind);
                                                            else
                                                                logic->gotoSetCustomDiscount(kind);
                                                        }},
                                  custom);
    tap->setObjectName(QStringLiteral("customChipTap"));
    tap->setGeometry(0, 8, DiscountChip::kWidth, DiscountChip::kHeight);
    // After the loop i equals the number of presets, so this is the next free cell, or the first
    // one when there are none.
    grid->addWidget(custom, i / _columns, i % _columns);
    // The column past the last chip takes the spare width, which keeps the chips packed to the
    // left.
    grid->setColumnStretch(_columns, 1);
    col->addLayout(grid);
    (kind == DiscountType::disc ? _customDisc : _customPref) = custom;
    return card;
}

void DiscountView::_rebuild()
{
    // The tapped control goes with the old sections; the keys stay with this pop-up.
    QWidget *focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) && _scope)
        _scope->setFocus();
    while (QLayoutItem *item = _sections->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Deletion waits for the event loop, so the old section is hidden now to keep it from
            // showing beside the new one.
            w->hide();
            w->deleteLater(); // a chip may be inside its own tap handler
        }
        delete item;
    }
    _sections->addWidget(_section(iTr(QStringLiteral("整单折扣")), DiscountType::disc, _sectionBox));
    _sections->addWidget(_section(iTr(QStringLiteral("整单立减")), DiscountType::preferentialAmt, _sectionBox));
    _sections->addStretch(1);

    if (_edit) {
        _edit->hide();
        _edit->deleteLater();
    }
    QPointer<DiscountLogic> logic = controller();
    const bool editing = logic && logic->isEditing();
    ICustomButtonArgs ba;
    // The label names what a tap will do: save while editing, edit otherwise.
    ba.text = iTr(editing ? QStringLiteral("保存") : QStringLiteral("编辑"));
    ba.backgroundColors = {IColors::c_main_default()};
    ba.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    ba.width = 120;
    ba.height = 44;
    ba.onTap = [logic] {
        if (logic)
            logic->switchEditStatus();
    };
    _edit = new ICustomButton(ba, _bottom);
    _edit->setObjectName(QStringLiteral("discountEdit"));
    _bottom->layout()->addWidget(_edit);
    // A child created after its parent is visible starts hidden, so a later rebuild has to show
    // it.
    _edit->show();
}

// Esc closes even without a logic. Enter does the edit button's work while editing, and otherwise
// just redraws the panel.
void DiscountView::handleHotkey(Hotkey key)
{
    if (key == Hotkey::esc) {
        close();
        return;
    }
    DiscountLogic *logic = controller();
    if (key != Hotkey::enter || !logic)
        return;
    if (logic->isEditing())
        logic->switchEditStatus();
    else
        _rebuild();
}

void DiscountView::close()
{
    if (_closed)
        return;
    // Keeps the answer of closeOwnRoute, so after a false one a later call tries again.
    _closed = CashierViewKit::closeOwnRoute(this);
}

Route *DiscountView::show()
{
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    return iShowCommonAlert(new DiscountView, a);
}
