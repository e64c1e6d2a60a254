/*
 * Shows a chosen value in a bordered box and, when there are options, opens a popup card to pick
 * one or several. The selection and the open state live in _logic as observable values: taps on
 * options change the selection, whose change signal redraws the value and the card's rows, and the
 * popup controller reports opening and closing, which turns the arrow. An empty option list makes
 * it a navigation row with no card. build() recreates the whole widget tree, and rebuild() runs it
 * again with new arguments while keeping an open card open.
 */
#include "ui/component/cell/i_selective_cell.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/popup_menu/i_popup_menu.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kSelTitleGap = 6;
constexpr int kBoxMinHeight = 48;
constexpr double kBoxRadius = 5;
constexpr int kBoxMargin = 10;
constexpr int kSelArrow = 18;
constexpr int kMarkSlot = 36;
// Used by rebuild() as 100 ms before the owner's selection is applied.
constexpr double kOwnerUpdateSeconds = 0.1;

// A white box with a thin border and corner radius; a release inside runs onTap.
class Tappable : public QWidget {
public:
    Tappable(QColor fill, std::optional<QColor> border, double radius, QWidget *parent)
        : QWidget(parent), _fill(fill), _border(border), _radius(radius)
    {
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> onTap;
    bool bottomLine = false;
    // The touch feedback: a light shade over the box while it is held.
    bool feedback = false;
    bool isPressed() const { return _pressed; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1 px border on whole pixels, so it is sharp and not cut
        // at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, _radius, _radius);
        p.fillPath(path, _fill);
        if (_border) {
            p.setPen(QPen(*_border, 1));
            p.drawPath(path);
        }
        if (bottomLine)
            p.fillRect(QRectF(0, height() - 0.6, width(), 0.6), IColors::c_line());
        // Painted last so the shade lies over the fill, the border and the line; alpha 20 of 255
        // is about 8 % black.
        if (_pressed)
            p.fillPath(path, QColor(0, 0, 0, 20));
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // Accepting the press, with or without feedback, is what brings the release to this box.
        e->accept();
        if (feedback && e->button() == Qt::LeftButton) {
            _pressed = true;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        // The shade is cleared before the handler runs, so the box does not stay dark while the
        // handler does its work.
        if (_pressed) {
            _pressed = false;
            update();
        }
        if (rect().contains(e->position().toPoint()) && onTap) {
            // The copy keeps the callable alive if the handler replaces onTap or brings down this
            // box.
            const auto tap = onTap;
            tap();
        }
    }

private:
    QColor _fill;
    std::optional<QColor> _border;
    double _radius;
    bool _pressed = false;
};

// The transparent outer box of the card: it draws the card's shadow (black at 12 %, blur 5,
// spread 2) and clips what it holds to its bounds with round corners.
class CardBox : public QWidget {
public:
    explicit CardBox(QWidget *parent = nullptr) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
        // A mask also cuts the child widgets at the round corners, which painting alone could not
        // do; it depends on the size and so is made again at each resize.
        setMask(QRegion(clip.toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The same inset as the layout margin in cardFrame, so the shadow is drawn around the
        // white face and the ring between the two boxes has room for it.
        const QRectF card = QRectF(rect()).adjusted(ISelectiveCell::kCardInset, ISelectiveCell::kCardInset,
                                                   -ISelectiveCell::kCardInset, -ISelectiveCell::kCardInset);
        // The spread grows the shadow by 2; the blur fades it out over 5 more.
        constexpr double spread = 2, blur = 5;
        constexpr int steps = 10;
        // Ten translucent layers, widest first. Layer 10 grows by 7 with an alpha that truncates
        // to 0, layer 1 grows by 2.5 with alpha 6. They overlap near the card, where the alphas
        // add up to 29, close to the 30.6 that 12 % of 255 makes.
        for (int i = steps; i >= 1; --i) {
            const double grow = spread + blur * (double(i) / steps);
            const double fade = 1.0 - double(i - 1) / steps;
            QPainterPath path;
            path.addRoundedRect(card.adjusted(-grow, -grow, grow, grow), kBoxRadius + grow, kBoxRadius + grow);
            p.fillPath(path, QColor(0, 0, 0, int(255 * 0.12 * fade / steps * 2)));
        }
    }
};

// The white card of the options, inset in its outer box.
QWidget *cardFrame(QSize outer, QWidget **inner)
{
    // Returned without a parent, so the caller must hand it to an owner. Its size is fixed, and
    // the face gets what is left inside the inset.
    auto *box = new CardBox;
    box->setObjectName(QStringLiteral("selectiveCard"));
    box->setFixedSize(outer);
    auto *lay = new QVBoxLayout(box);
    const int inset = ISelectiveCell::kCardInset;
    lay->setContentsMargins(inset, inset, inset, inset);
    auto *card = new Tappable(IColors::c_white(), std::nullopt, kBoxRadius, box);
    card->setObjectName(QStringLiteral("selectiveCardFace"));
    // The face has no tap handler, so the hand cursor Tappable sets is taken back; it still
    // swallows clicks between the options.
    card->setCursor(Qt::ArrowCursor);
    lay->addWidget(card);
    *inner = card;
    return box;
}

} // namespace

AnimationIcon::AnimationIcon(double size, FilterState state, QWidget *parent) : QWidget(parent), _size(size)
{
    setObjectName(QStringLiteral("AnimationIcon"));
    setFixedSize(int(size), int(size));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _anim = new QVariantAnimation(this);
    _anim->setStartValue(0.0);
    // The value counts full turns: 0 points down and 0.5, or 180 degrees, points up. setState()
    // replaces both ends before each run.
    _anim->setEndValue(0.5);
    _anim->setDuration(200);
    _anim->setEasingCurve(QEasingCurve::InCubic);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _turn = v.toDouble();
        update();
    });
    // An icon made while the card is open starts turned, without an animation; build() relies on
    // this when it recreates the row.
    if (state == FilterState::selecting)
        _turn = 0.5;
}

void AnimationIcon::setState(FilterState state)
{
    const bool up = state == FilterState::selecting;
    // Skipped only when the arrow already rests at the wanted end.
    if ((up && _turn >= 0.5) || (!up && _turn <= 0))
        return;
    _anim->stop();
    // Starting from the current angle avoids a jump when the direction changes midway: an arrow at
    // 0.3 that must close runs from 0.3 to 0.
    _anim->setStartValue(_turn);
    _anim->setEndValue(up ? 0.5 : 0.0);
    _anim->start();
}

void AnimationIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rendered at double size, 36 pixels for an 18 icon, so it stays smooth when turned or shown
    // on a dense screen.
    const QPixmap pm = IImage::renderedSvg(QStringLiteral("icon_arrow_down"), QSize(int(_size) * 2, int(_size) * 2),
                                           IColors::c_black());
    // The origin moves to the centre first, so the rotation turns the arrow in place.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(_turn * 360);
    p.drawPixmap(QRectF(-_size / 2, -_size / 2, _size, _size), pm, QRectF(pm.rect()));
}

ISelectiveCell::ISelectiveCell(QList<FilterChecker> selectedCheckers, ISelectiveCellArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args)), _ownerSelection(selectedCheckers), _logic(new ISelectiveCellLogic(this)),
      _controller(std::make_unique<IPopupMenuController>())
{
    setObjectName(QStringLiteral("ISelectiveCell"));
    // _ownerSelection took its copy in the initialiser list, so the list can be moved now. Setting
    // it before the signals are connected keeps refreshValue() from running before the widgets
    // exist.
    _logic->selection.set(std::move(selectedCheckers));
    // A first guess for the card's width; eventFilter() replaces it with the real size of the
    // value box.
    _boxSize = QSize(int(ISize::tabletSize().width() / 2), kBoxMinHeight);
    // The one place where the popup's state enters _logic; the arrow follows through popState, and
    // the owner is told afterwards.
    _controller->stateCallback = [this](bool shown) {
        _logic->popState.set(shown ? FilterState::selecting : FilterState::normal);
        if (_args.popStateCallback)
            _args.popStateCallback(shown);
    };
    // Whoever sets the selection need not redraw anything: the value and the rows of an open card
    // both follow from here.
    connect(&_logic->selection, &RxBase::changed, this, [this] {
        refreshValue();
        refreshOptionRows();
    });
    connect(&_logic->popState, &RxBase::changed, this, [this] {
        if (_arrow)
            _arrow->setState(_logic->popState());
    });
    build();
}

ISelectiveCell::~ISelectiveCell()
{
    // The popup's builder and callbacks capture this object, so the card is taken down while the
    // members they use still exist.
    if (_menu)
        _menu->_hideMenu();
}

bool ISelectiveCell::sameOption(const FilterChecker &a, const FilterChecker &b)
{
    // An empty tag matches nothing, not even itself, so an option needs a non-empty tag to be
    // shown as chosen or to be toggled off.
    return !a.tag.isEmpty() && a.tag == b.tag;
}

bool ISelectiveCell::isChosen(const FilterChecker &option) const
{
    for (const FilterChecker &c : _logic->selection())
        if (sameOption(option, c))
            return true;
    return false;
}

FilterChecker ISelectiveCell::firstChosen() const
{
    const auto &sel = _logic->selection();
    // With nothing chosen an empty checker is returned, whose empty text makes refreshValue() fall
    // back to the hint.
    return sel.isEmpty() ? FilterChecker{} : sel.first();
}

QString ISelectiveCell::shownText() const
{
    // A navigation row shows the first entry exactly as given. With options, blank texts are
    // dropped and the rest joined: "A", " " and "B" give "A、B".
    if (_args.checkers.isEmpty())
        return firstChosen().text;
    QStringList parts;
    for (const FilterChecker &c : _logic->selection())
        if (const QString t = c.text.trimmed(); !t.isEmpty())
            parts << t;
    return parts.join(QStringLiteral("、"));
}

QSize ISelectiveCell::cardSize() const
{
    // With maxShowCount 5, eight options and an add entry this is 6 rows; the other options are
    // reached by scrolling.
    const int rows = std::min(_args.maxShowCount, int(_args.checkers.size())) + (_args.onTapAdd ? 1 : 0);
    const int h = kOptionHeight * rows + 2 * kCardInset + 2 * kListInset;
    // The inset on both sides is room for the shadow, so the white face itself is as wide as the
    // value box or popShowWidth.
    const int w = int(_args.popShowWidth.value_or(_boxSize.width())) + 2 * kCardInset;
    return QSize(w, h);
}

bool ISelectiveCell::isCardOpen() const { return _controller->isShowing(); }

// Null for a navigation row, which has no popup.
QWidget *ISelectiveCell::card() const { return _menu ? _menu->menuWidget() : nullptr; }

QList<QWidget *> ISelectiveCell::optionRows() const
{
    QList<QWidget *> rows;
    // The entries are guarded pointers, so rows already destroyed with their card are skipped.
    for (const auto &r : _optionRows)
        if (r)
            rows << r.data();
    return rows;
}

void ISelectiveCell::rebuild(QList<FilterChecker> selectedCheckers, ISelectiveCellArgs args)
{
    // Read before the old menu is hidden and replaced, as the decision to reopen depends on it.
    const bool open = _controller->isShowing();
    // The old card goes quietly; the new row shows its own in its place.
    if (open && _menu)
        _menu->_hideMenu();
    _args = std::move(args);
    _ownerSelection = std::move(selectedCheckers);
    build();
    // An open card stays open and shows the new options, placed once the new row is laid out.
    if (open) {
        // The new arguments have no options, so nothing can reopen. Calling the callback by hand
        // turns popState back to normal and tells the owner the card is closed.
        if (!_menu) {
            _controller->stateCallback(false);
        } else {
            // Another rebuild before the timer fires deletes this menu; the guarded pointer then
            // turns null and the stale request does nothing.
            QPointer<IPopupMenu> menu(_menu);
            QTimer::singleShot(0, this, [menu] {
                if (menu && !menu->isShowing())
                    menu->_showMenu();
            });
        }
    }
    QPointer<ISelectiveCell> self(this);
    // Until this fires the row shows the old selection with the new arguments. The lambda reads
    // _ownerSelection when it runs, so after several quick rebuilds each timer applies the latest
    // one.
    QTimer::singleShot(int(kOwnerUpdateSeconds * 1000), this, [self] {
        if (self)
            self->_logic->selection.set(self->_ownerSelection);
    });
}

void ISelectiveCell::build()
{
    // Deletion is deferred because a rebuild can start inside a tap handler of one of these
    // children. Direct children are enough, as deeper widgets go with their parents.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->deleteLater();
    // A widget takes only one layout, so the old one must be gone at once for the new one below to
    // be installed.
    delete layout();
    // These pointed into the tree just scheduled for deletion, and some layouts do not set them
    // again: a navigation row has no menu and no turning arrow.
    _menu = nullptr;
    _arrow = nullptr;
    _value = nullptr;
    if (_args.width)
        setFixedWidth(int(*_args.width));

    // The row with its margin is the anchor of the card.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *anchor = new QWidget;
    anchor->setObjectName(QStringLiteral("selectiveRow"));
    auto *anchorLayout = new QVBoxLayout(anchor);
    anchorLayout->setContentsMargins(_args.margin);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("selectiveContent"));
    if (_args.backgroundColor) {
        // A plain QWidget does not paint its palette's window colour unless this is on.
        content->setAutoFillBackground(true);
        QPalette pal = content->palette();
        pal.setColor(QPalette::Window, *_args.backgroundColor);
        content->setPalette(pal);
    }
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(_args.padding);
    col->setSpacing(0);
    anchorLayout->addWidget(content);

    // Stays null without a title; the star's place and the order of the column are decided by it.
    QWidget *titleLine = nullptr;
    if (!_args.title.isEmpty()) {
        titleLine = new QWidget(content);
        titleLine->setObjectName(QStringLiteral("titleLine"));
        auto *row = new QHBoxLayout(titleLine);
        row->setContentsMargins(0, 0, 0, 0);
        auto *title = new ICommonText(TextSet::normal(_args.title), {}, titleLine);
        title->setObjectName(QStringLiteral("cellTitle"));
        row->addWidget(title, 0, Qt::AlignVCenter);
        row->addStretch(1);
        if (_args.titleTail) {
            _args.titleTail->setParent(titleLine);
            row->addWidget(_args.titleTail, 0, Qt::AlignVCenter);
            // The widget now belongs to the title line, so the pointer is dropped; a rebuild has
            // to bring a new one in its arguments.
            _args.titleTail = nullptr;
        }
        if (_args.showRedStar) {
            // Drawn after the title without taking room of its own.
            QWidget *star = _args.redStar ? _args.redStar : ICellText::redStar(10, 14);
            _args.redStar = nullptr;
            star->setParent(titleLine);
            star->setObjectName(QStringLiteral("redStar"));
            title->installEventFilter(this);
            // The star is in no layout: eventFilter() finds it through this property and moves it
            // whenever the title moves or changes size.
            title->setProperty("_star", QVariant::fromValue<QObject *>(star));
            // Reparenting hides a widget, and with no layout to bring it back it must be shown
            // explicitly.
            star->show();
        }
    }

    auto *box = new Tappable(IColors::c_white(), _args.borderColor.value_or(IColors::c_border_color()), kBoxRadius, content);
    box->setObjectName(QStringLiteral("selectiveValueBox"));
    _valueBox = box;
    box->setMinimumHeight(kBoxMinHeight);
    box->onTap = [this] { tapValueBox(); };
    box->feedback = true;
    box->installEventFilter(this);
    auto *row = new QHBoxLayout(box);
    // An empty option list switches the row to navigation: a right arrow or the owner's tail in
    // place of the turning arrow, and no popup.
    const bool navigation = _args.checkers.isEmpty();
    // A tail widget reaches to the box's right edge and brings its own spacing.
    row->setContentsMargins(kBoxMargin, 0, _args.valueTail ? 0 : kBoxMargin, 0);
    row->setSpacing(0);
    if (_args.showRedStar && !titleLine) {
        // No title to follow: the mark stands before the value.
        QWidget *star = _args.redStar ? _args.redStar : ICellText::redStar(10, 14);
        _args.redStar = nullptr;
        star->setParent(box);
        star->setObjectName(QStringLiteral("redStar"));
        star->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(star, 0, Qt::AlignVCenter);
    }
    auto *valueHolder = new QWidget(box);
    // refreshValue() looks the holder up by this name to swap the text, so the two must stay the
    // same.
    valueHolder->setObjectName(QStringLiteral("valueHolder"));
    valueHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *vl = new QVBoxLayout(valueHolder);
    vl->setContentsMargins(0, navigation ? 5 : 0, 0, navigation ? 5 : 0);
    row->addWidget(valueHolder, 1);
    if (navigation) {
        if (_args.valueTail) {
            _args.valueTail->setParent(box);
            row->addWidget(_args.valueTail, 0, Qt::AlignVCenter);
            _args.valueTail = nullptr;
        } else {
            auto *icon = IImage::assetSvg(QStringLiteral("icon_arrow_right"),
                                          {.color = IColors::c_black(Opa::p80), .size = QSizeF(kSelArrow, kSelArrow)}, box);
            icon->setFixedSize(kSelArrow, kSelArrow);
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(icon, 0, Qt::AlignVCenter);
        }
    } else {
        // Takes the current state, so a row rebuilt under an open card starts with its arrow up.
        _arrow = new AnimationIcon(kSelArrow, _logic->popState(), box);
        row->addWidget(_arrow, 0, Qt::AlignVCenter);
    }

    if (_args.titlePosition == MarkPosition::bottom) {
        col->addWidget(box);
        if (titleLine) {
            col->addSpacing(kSelTitleGap);
            col->addWidget(titleLine);
        }
    } else {
        if (titleLine) {
            col->addWidget(titleLine);
            col->addSpacing(kSelTitleGap);
        }
        // The subtitle belongs between the title and the box; with the title at the bottom it is
        // not shown.
        if (!_args.subtitle.isEmpty()) {
            auto *sub = new ICommonText(TextSet::normal(_args.subtitle, {.color = IColors::c_black(Opa::p60)}), {},
                                        content);
            sub->setObjectName(QStringLiteral("cellSubtitle"));
            col->addWidget(sub);
            col->addSpacing(6);
        }
        col->addWidget(box);
    }

    if (navigation) {
        outer->addWidget(anchor);
    } else {
        const bool top = _args.popPosition == MarkPosition::top;
        // The anchor includes the row's margin and the card its shadow inset, so both are taken
        // back to bring the white face to the content's edge. Below the row, with offsetDy 0 and a
        // bottom margin of 8, the offset is -(kCardInset + 8).
        const double dy = top ? _args.offsetDy + kCardInset + _args.margin.top()
                              : _args.offsetDy - kCardInset - _args.margin.bottom();
        // The builder runs when the popup asks for its content, so the card reflects the arguments
        // and selection of that moment.
        _menu = new IPopupMenu({.child = anchor, .offsetDx = _args.offsetDx, .offsetDy = dy,
                                .menuBuilder = [this] { return buildCard(); },
                                .preferredPosition = top ? PreferredPosition::top : PreferredPosition::bottom,
                                .controller = _controller.get()},
                               this);
        outer->addWidget(_menu);
    }
    // Comes last because it needs the value box and its holder in place.
    refreshValue();
}

bool ISelectiveCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _valueBox && event->type() == QEvent::Resize) {
        // The card takes the value box's width.
        QPointer<ISelectiveCell> self(this);
        // The size is read when the timer fires, not from the event, so a run of resizes ends with
        // the settled width. cardSize() uses it for the next card.
        QTimer::singleShot(200, this, [self] {
            if (self && self->_valueBox)
                self->_boxSize = self->_valueBox->size();
        });
    } else if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && watched->isWidgetType()) {
        auto *title = static_cast<QWidget *>(watched);
        if (auto *star = qobject_cast<QWidget *>(title->property("_star").value<QObject *>())) {
            // QRect's right() is left + width - 1, so a title at 0 with width 60 puts the star at
            // 60, the first pixel after it.
            star->move(title->geometry().right() + 1, title->geometry().top());
            star->raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ISelectiveCell::refreshValue()
{
    if (!_valueBox)
        return;
    auto *holder = _valueBox->findChild<QWidget *>(QStringLiteral("valueHolder"));
    if (_value)
        _value->deleteLater();
    const FilterChecker first = firstChosen();
    const QString text = shownText();
    TextSet set;
    // The first chosen entry's own style wins over the row's cellStyle and, with several choices,
    // applies to the whole joined text.
    if (!text.isEmpty())
        set = first.textSet ? TextSet::toTextSetFromStyleSet(text, *first.textSet) : ICellText::byCellStyle(text, _args.cellStyle);
    else
        set = TextSet::hint(first.hintText.isEmpty() ? QStringLiteral("请选择") : first.hintText);
    // A joined list of choices may take 5 lines; a navigation row follows maxLines.
    const int lines = _args.checkers.isEmpty() ? _args.maxLines : 5;
    _value = new ICommonText(set, {.textAlign = _args.valueAlign, .overflow = TextOverflow::ellipsis, .maxLines = lines},
                             holder);
    _value->setObjectName(QStringLiteral("selectiveValue"));
    holder->layout()->addWidget(_value);
    // The holder may already be visible, and a child added to a visible parent stays hidden until
    // shown.
    _value->show();
}

void ISelectiveCell::tapValueBox()
{
    // Runs before the checks below, so the owner hears of each tap even when no card will open.
    if (_args.onTap)
        _args.onTap();
    if (_args.forceHidePop)
        return;
    if (_args.mayOpen && !_args.mayOpen())
        return;
    // Nothing could stand in the card: neither an option nor the add entry.
    if (_args.checkers.isEmpty() && !_args.onTapAdd)
        return;
    // A navigation row has no menu, so it stops here even with an add handler.
    if (_menu)
        _controller->showMenu();
}

void ISelectiveCell::tapOption(const FilterChecker &option)
{
    // A disabled option changes nothing and leaves the card open; the owner may still react, for
    // example with an explanation.
    if (option.cellStatus == CellStatus::disable) {
        if (_args.popCellDisabledOnTap)
            _args.popCellDisabledOnTap(option);
        return;
    }
    // Copied first, because hiding the card or setting the selection can run owner code that calls
    // rebuild() and replaces _args.
    const auto onTapSelect = _args.onTapSelect;
    if (!_args.multiChoice) {
        _controller->hideMenu();
        // Without changeValueNow the row keeps showing the old value, and the owner must rebuild
        // it to accept the choice.
        if (_args.changeValueNow) {
            _logic->selection.set({option});
            if (onTapSelect)
                onTapSelect(_logic->selection());
        } else if (onTapSelect) {
            onTapSelect({option});
        }
        return;
    }
    // Works on a copy, so the stored selection changes in one step, if at all.
    QList<FilterChecker> next = _logic->selection();
    bool removed = false;
    for (int i = 0; i < next.size(); ++i) {
        if (sameOption(option, next[i])) {
            next.removeAt(i);
            removed = true;
            break;
        }
    }
    // A new choice goes to the end, so the order is that of tapping: with A and B chosen, tapping
    // A twice gives B, A, and B then sets the text style.
    if (!removed)
        next.append(option);
    if (_args.changeValueNow)
        _logic->selection.set(next);
    // Passes the new list rather than the stored one, which is unchanged when changeValueNow is
    // off.
    if (onTapSelect)
        onTapSelect(next);
}

QWidget *ISelectiveCell::buildCard()
{
    QWidget *inner = nullptr;
    QWidget *outer = cardFrame(cardSize(), &inner);
    auto *col = new QVBoxLayout(inner);
    // The add entry sits flush with the card's lower edge, so the bottom inset is left out when
    // there is one.
    col->setContentsMargins(0, kListInset, 0, _args.onTapAdd ? 0 : kListInset);
    col->setSpacing(0);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("selectiveListBody"));
    auto *ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    auto *scroll = new ICommonRefresher(RefreshController::make(), false, int(_args.checkers.size()),
                                        {.enablePullUp = false, .listViewType = ListViewType::useChild, .child = list},
                                        inner);
    scroll->setObjectName(QStringLiteral("selectiveList"));
    // The list stands on the white card: the room the card's height leaves under the last option
    // stays white as well.
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, IColors::c_white());
    white.setColor(QPalette::Base, IColors::c_white());
    scroll->setPalette(white);
    list->setPalette(white);
    // The stretch gives the list whatever height the add entry leaves, and longer lists scroll
    // inside it.
    col->addWidget(scroll, 1);
    if (_args.onTapAdd) {
        col->addWidget(new ILineSolid({}, inner));
        auto add = _args.onTapAdd;
        _addEntry = new ICustomButton({.text = QStringLiteral("+新增"),
                                       .textStyleSet = TextSet::medium(QString(), {.color = IColors::c_main_default()}),
                                       .backgroundColors = {IColors::c_white()}, .height = kOptionHeight,
                                       .onTap = [this, add] {
                                           // The card is closed before the owner's handler runs,
                                           // so what that handler opens does not compete with it.
                                           _controller->hideMenu();
                                           if (add)
                                               add();
                                       }},
                                      inner);
        col->addWidget(_addEntry);
    }
    // Drops the references without deleting: these rows belong to the earlier card and go with it.
    _optionRows.clear();
    // The list is passed in because card() reaches only a card the popup already holds, and this
    // one has not been returned yet.
    refreshOptionRows(list);
    return outer;
}

void ISelectiveCell::refreshOptionRows(QWidget *list)
{
    // Called without a list, as on a selection change, it looks for the open card's list by the
    // name buildCard() gave it.
    if (!list) {
        QWidget *c = card();
        list = c ? c->findChild<QWidget *>(QStringLiteral("selectiveListBody")) : nullptr;
    }
    if (!list)
        return; // no card open
    // This can run inside the tap of one of these very rows, through the selection's change
    // signal, so they are deleted only after control returns to the event loop.
    for (const auto &r : _optionRows)
        if (r)
            r->deleteLater();
    _optionRows.clear();
    auto *ll = static_cast<QVBoxLayout *>(list->layout());
    // Empties the layout, the closing stretch included. Deleting an item does not delete its
    // widget, so the new rows start from the top while the old ones await deletion.
    while (QLayoutItem *item = ll->takeAt(0))
        delete item;
    const FilterChecker first = firstChosen();
    for (int i = 0; i < _args.checkers.size(); ++i) {
        const FilterChecker option = _args.checkers[i];
        const bool disabled = option.cellStatus == CellStatus::disable;
        auto *row = new Tappable(IColors::c_white(), std::nullopt, 0, list);
        row->setObjectName(QStringLiteral("selectiveOption"));
        row->setFixedHeight(kOptionHeight);
        // Each row but the last draws a dividing line.
        row->bottomLine = i + 1 < _args.checkers.size();
        // The option is captured by value, so the tap still works on valid data if _args is
        // replaced meanwhile.
        row->onTap = [this, option] { tapOption(option); };
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(kBoxMargin, 0, kBoxMargin, 0);
        h->setSpacing(0);
        if (_args.multiChoice) {
            // The check box and the row around it both lead to tapOption(), so a tap on either
            // toggles the choice.
            auto *box = new ICheckBox({.selected = isChosen(option), .margin = QMargins(0, 4, 6, 7),
                                       .onTap = [this, option](bool) { tapOption(option); }},
                                      row);
            h->addWidget(box, 0, Qt::AlignVCenter);
            const TextSet set =
                TextSet::medium(option.text, {.color = disabled ? IColors::c_text_stop() : IColors::c_text_black()});
            auto *text = new ICommonText(set, {.overflow = TextOverflow::ellipsis, .maxLines = 2}, row);
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            h->addWidget(text, 1, Qt::AlignVCenter);
        } else {
            // A single-choice card marks just the first selected entry, even if the owner passed
            // in several.
            const bool chosen = sameOption(option, first);
            QColor color = chosen ? IColors::c_main_default() : IColors::c_text_black();
            // Disabled outranks chosen, so a chosen option that is disabled gets the grey text but
            // can still carry the done mark.
            if (disabled)
                color = IColors::c_text_stop();
            // An option with its own text style is drawn with it instead of the colour worked out
            // above.
            const TextSet set = option.textSet ? TextSet::toTextSetFromStyleSet(option.text, *option.textSet)
                                               : TextSet::normal(option.text, {.color = color});
            auto *text = new ICommonText(set, {.textAlign = _args.popValueAlign.value_or(_args.valueAlign),
                                               .overflow = TextOverflow::ellipsis, .maxLines = 2},
                                         row);
            text->setObjectName(QStringLiteral("optionText"));
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            h->addWidget(text, 1, Qt::AlignVCenter);
            if (_args.showPopRightMark) {
                // Each row gets the slot, chosen or not, so the texts keep the same width and stay
                // aligned.
                auto *slot = new QWidget(row);
                slot->setFixedSize(kMarkSlot, kOptionHeight);
                slot->setAttribute(Qt::WA_TransparentForMouseEvents);
                auto *sl = new QHBoxLayout(slot);
                sl->setContentsMargins(0, 0, 0, 0);
                if (chosen) {
                    // The artwork at its own size, smaller only where the slot is too small for it.
                    auto *done = IImage::assetSvg(QStringLiteral("icon_done"),
                                                  {.color = IColors::c_main_default(), .fit = BoxFit::scaleDown,
                                                   .size = QSizeF(kMarkSlot, kOptionHeight)},
                                                  slot);
                    done->setObjectName(QStringLiteral("optionDone"));
                    sl->addWidget(done);
                }
                h->addWidget(slot);
            }
        }
        ll->addWidget(row);
        _optionRows << row;
    }
    // Takes up spare height, so a short list stays at the top of the card.
    ll->addStretch(1);
}
