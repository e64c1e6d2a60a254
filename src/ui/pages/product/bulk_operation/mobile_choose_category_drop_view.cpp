/*
 * Shows the category tree in a panel that slides down from a given height, and reports the
 * category tapped. Showing it starts the slide and the query together; the answer fills in the
 * rows. A tap goes from the painted row to its cell and on to the view, which reports the category
 * before it closes the popup. Cells below a parent exist while that parent is open. Slide steps,
 * resizes and changes of the rows' height all end in placing the panel anew. A small helper passes
 * on scanned codes while their receiver still lives.
 */
#include "ui/pages/product/bulk_operation/mobile_choose_category_drop_view.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"

#include "api_center/api/category_api.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "router/i_router.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/toast/i_toast.h"

#include "common/utils/mine_log_util.h"
#include "ui/component/file_image/i_image.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A line 0.6 high, 16 in from both sides.
class CategoryCellDivider : public QWidget {
public:
    explicit CategoryCellDivider(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("categoryCellDivider"));
        // Widget heights are whole pixels, so the 0.6 line is drawn antialiased inside a height of
        // 1.
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(16, 0, std::max(0, width() - 32), 0.6), QColor(0xE6E6E6));
    }
};

QWidget *categoryCellDivider(QWidget *parent) { return new CategoryCellDivider(parent); }

// Taps on the panel stay on it; only taps beside it reach the popup route.
class CategoryDropPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
};

// The painted row of a category cell; its taps go to the cell.
class CategoryCellRowWidget : public QWidget {
public:
    CategoryCellRowWidget(MobileCategoryCell *cell, QWidget *parent) : QWidget(parent), _cell(cell)
    {
        setFixedHeight(MobileCategoryCell::kRowHeight);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        _cell->paintRow(p);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A release outside the row does not count, so dragging off it cancels the tap.
        if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint()))
            return;
        // For a parent both branches end in toggleExpanded; a leaf has no icon box and is chosen.
        if (_cell->isParent() && _cell->iconRect().contains(e->position().toPoint()))
            _cell->toggleExpanded();
        else
            _cell->tapRow();
    }

private:
    MobileCategoryCell *_cell;
};

} // namespace

// ---- one category row -------------------------------------------------------------------------

MobileCategoryCell::MobileCategoryCell(ICategoryPtr category, QString selectedId, CellTailStyle tailStyle, int depth,
                                       std::function<void(const ICategoryPtr &)> onTap, QWidget *parent)
    : QWidget(parent), _category(std::move(category)), _selectedId(std::move(selectedId)), _tailStyle(tailStyle), _depth(depth),
      _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("MobileCategoryCell"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    _row = new CategoryCellRowWidget(this, this);
    col->addWidget(_row);
    // A leaf gets no child box and no animation, so code that uses them has to check isParent()
    // first, as toggleExpanded does.
    if (!isParent()) {
        col->addWidget(categoryCellDivider(this));
        return;
    }
    _children = new QWidget(this);
    _childLayout = new QVBoxLayout(_children);
    _childLayout->setContentsMargins(0, 0, 0, 0);
    _childLayout->setSpacing(0);
    _children->hide();
    col->addWidget(_children);
    // Only a top-level parent gets a line, below its whole block of children; a nested parent has
    // none. hasDivider() follows the same rule.
    if (_depth == 0)
        col->addWidget(categoryCellDivider(this));
    _anim = new QVariantAnimation(this);
    _anim->setDuration(200);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // 0 is closed and 1 is open; paintRow turns the arrow by this share of 90 degrees.
        _turn = v.toDouble();
        _row->update();
    });
}

QString MobileCategoryCell::nameText() const
{
    if (!_category)
        return {};
    QString name = _category->name;
    if (_category->is_sys == 1)
        name += QStringLiteral("（系统默认）");
    return name;
}

QColor MobileCategoryCell::nameColor() const
{
    // Ids are compared as text. Without a current category the selected id is empty and equals no
    // number, so no row is coloured.
    return _category && QString::number(_category->id) == _selectedId ? IColors::c_main_default() : IColors::c_text_black();
}

// A selected parent shows its colour but no check; the check is for leaves in the one-check style.
bool MobileCategoryCell::showsCheck() const
{
    return !isParent() && _tailStyle == CellTailStyle::oneCheck && _category && QString::number(_category->id) == _selectedId;
}

bool MobileCategoryCell::hasDivider() const { return !isParent() || _depth == 0; }

QRect MobileCategoryCell::iconRect() const
{
    // The empty rectangle of a leaf contains no point, so no tap can hit it.
    return isParent() ? QRect(indent(), (kRowHeight - kIconBox) / 2, kIconBox, kIconBox) : QRect();
}

QList<MobileCategoryCell *> MobileCategoryCell::childCells() const
{
    return _children && _expanded ? _children->findChildren<MobileCategoryCell *>(Qt::FindDirectChildrenOnly) : QList<MobileCategoryCell *>();
}

// A parent opens or closes instead of being chosen, so a tap reports leaves only.
void MobileCategoryCell::tapRow()
{
    if (isParent()) {
        toggleExpanded();
        return;
    }
    if (_onTap)
        _onTap(_category);
}

// Builds the child cells at opening and deletes them at closing. Deleting them at once is possible
// because the tap that closes a parent comes from its own row, not from a child.
void MobileCategoryCell::toggleExpanded()
{
    if (!isParent())
        return;
    _expanded = !_expanded;
    if (_expanded) {
        buildChildren();
        _children->show();
    } else {
        // Children start collapsed at every opening.
        _children->hide();
        for (MobileCategoryCell *c : _children->findChildren<MobileCategoryCell *>(Qt::FindDirectChildrenOnly))
            delete c;
    }
    _anim->stop();
    // Starts from where the arrow stands, so a tap halfway turns it back without a jump: closed at
    // 0.4, it runs from 0.4 to 0.
    _anim->setStartValue(_turn);
    _anim->setEndValue(_expanded ? 1.0 : 0.0);
    _anim->start();
}

void MobileCategoryCell::buildChildren()
{
    // Each child is one level deeper and gets the same callback, so a tap at any depth ends up in
    // the drop-down's choose().
    for (const ICategoryPtr &child : _category->children)
        _childLayout->addWidget(new MobileCategoryCell(child, _selectedId, _tailStyle, _depth + 1, _onTap, _children));
}

void MobileCategoryCell::paintRow(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect r = _row->rect();
    int x = indent();
    if (isParent()) {
        const QRect box = iconRect();
        p.save();
        // The origin moves to the middle of the icon box and the arrow is drawn from -8 to 8
        // around it, so it turns in place. At _turn 0.5 it stands at 45 degrees, at 1 it points
        // down.
        p.translate(box.center() + QPointF(0.5, 0.5));
        p.rotate(90.0 * _turn);
        // Rendered in device pixels to stay sharp: at a ratio of 2 the picture is 32 by 32 and
        // drawn into 16 by 16.
        p.drawPixmap(QRect(-8, -8, 16, 16), IImage::renderedSvg(QStringLiteral("icon_arrow_right"), QSize(16, 16) * p.device()->devicePixelRatio()));
        p.restore();
        x = box.right() + 5;
    }
    // In a row 375 wide this is 358. With a check the text has to end 8 before it, at 350 -
    // kCheckSize.
    int right = r.right() - 16;
    if (showsCheck()) {
        const QRect check(right - kCheckSize, (kRowHeight - kCheckSize) / 2, kCheckSize, kCheckSize);
        p.drawPixmap(check, IImage::renderedSvg(QStringLiteral("icon_check"), check.size() * p.device()->devicePixelRatio(),
                                                IColors::c_main_default()));
        right = check.left() - 8;
    }
    QFont f = p.font();
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(nameColor());
    // The width is held at 0 or more, since deep indents in a narrow row could make it negative.
    const QRect text(x, 0, std::max(0, right - x), kRowHeight);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(nameText(), Qt::ElideRight, text.width()));
}

// ---- the drop-down ----------------------------------------------------------------------------

MobileChooseCategoryDropView::MobileChooseCategoryDropView(double top, ICategoryPtr current, std::function<void()> onHide,
                                                           std::function<void(const ICategoryPtr &)> onChoose, QWidget *parent)
    : OrvanePopupChild(parent), _top(top), _current(std::move(current)), _onChoose(std::move(onChoose)), _onHide(std::move(onHide))
{
    setObjectName(QStringLiteral("MobileChooseCategoryDropView"));
    _clip = new QWidget(this); // the panel slides inside this strip and is cut at its top
    _panel = new CategoryDropPanel(_clip);
    _panel->setObjectName(QStringLiteral("categoryDropPanel"));
    _panel->setAttribute(Qt::WA_StyledBackground);
    _panel->setStyleSheet(QStringLiteral("#categoryDropPanel { background: white; border-bottom-left-radius: 12px; "
                                         "border-bottom-right-radius: 12px; }"));
    auto *col = new QVBoxLayout(_panel);
    col->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(_panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _rows = new QWidget;
    _rowLayout = new QVBoxLayout(_rows);
    _rowLayout->setContentsMargins(0, 0, 0, 0);
    _rowLayout->setSpacing(0);
    // The scroll area stretches the rows to its own height; this stretch takes the surplus so they
    // stay together at the top. fill() inserts the cells before it.
    _rowLayout->addStretch(1);
    scroll->setWidget(_rows);
    col->addWidget(scroll);
    _rows->installEventFilter(this);
    _anim = new QVariantAnimation(this);
    _anim->setDuration(kAnimationMs);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _slide = v.toDouble();
        placePanel();
    });
    // The slide does not wait for the query. Until cells arrive the rows need no height and the
    // panel stays invisible; if they arrive after the slide has ended, it appears in full at once.
    _anim->start();
    load();
}

OrvanePopupRoute *MobileChooseCategoryDropView::show(QWidget *context, ICategoryPtr current, std::function<void()> onHide,
                                                     std::function<void(const ICategoryPtr &)> onChoose, QPointF offset)
{
    // Only the y value matters, turned from window into popup coordinates; the panel spans the
    // full width.
    const double top = OrvanePopup::fromWindow(context, offset).y();
    auto *child = new MobileChooseCategoryDropView(top, std::move(current), std::move(onHide), std::move(onChoose));
    return OrvanePopup::show(context, child, true, QPointF(0, top));
}

// Plays the slide backwards and calls the hide callback as that begins, not when it ends.
void MobileChooseCategoryDropView::dismiss()
{
    _anim->stop();
    _anim->setDirection(QAbstractAnimation::Backward);
    _anim->start();
    if (_onHide)
        _onHide();
}

void MobileChooseCategoryDropView::load()
{
    QPointer<MobileChooseCategoryDropView> self(this);
    IToastLoadingArgs busy;
    busy.message = iTr(QStringLiteral("处理中"));
    IToast::showLoading(busy);
    CategoryApi::queryProductType(
        this,
        [self](BackCode, const QString &, const Json &result) {
            // Before the check on self, so the loading hint goes away even if the drop-down was
            // closed while waiting.
            FrameworkHooks::callDismissLoadingOnly();
            if (!self)
                return;
            const Json types = Check::checkListValue(result.is_object() && result.contains("types") ? result["types"] : Json());
            // Put in front of the answer's own types, so an answer without any still leaves one
            // row to choose.
            self->_entries = {ICategory::create(0, QStringLiteral("全部类别"), 1)};
            for (const Json &t : types)
                self->_entries << ICategory::fromJson(t);
            self->_loaded = true;
            self->fill();
        },
        [self](BackCode, const QString &msg) {
            // The panel stays open and empty; a tap outside closes it.
            FrameworkHooks::callDismissLoading();
            FrameworkHooks::callShowToast(msg);
            if (self) {
                self->_loaded = true;
                self->placePanel();
            }
        });
}

QList<MobileCategoryCell *> MobileChooseCategoryDropView::cells() const
{
    // Direct children are the top-level cells; nested ones sit in their parent's child box.
    return _rows->findChildren<MobileCategoryCell *>(Qt::FindDirectChildrenOnly);
}

// Makes a cell for each top-level category and replaces _entries by the whole tree, each parent
// followed by its children: A with A1 and A2, then B, becomes A, A1, A2, B. A nested category thus
// has an index that choose() can take.
void MobileChooseCategoryDropView::fill()
{
    for (MobileCategoryCell *c : cells())
        delete c;
    QList<ICategoryPtr> flat;
    // A std::function because the lambda calls itself.
    std::function<void(const ICategoryPtr &)> add = [&](const ICategoryPtr &c) {
        flat << c;
        for (const ICategoryPtr &k : c->children)
            add(k);
    };
    const QString selectedId = _current ? QString::number(_current->id) : QString();
    QPointer<MobileChooseCategoryDropView> self(this);
    int at = 0;
    for (const ICategoryPtr &c : std::as_const(_entries)) {
        // Entries with a parent are reached through it by add(); taking them here too would list
        // them twice.
        if (c->parent)
            continue;
        add(c);
        _rowLayout->insertWidget(at++, new MobileCategoryCell(c, selectedId, tailStyle(), 0, [self](const ICategoryPtr &chosen) {
            // Looked up at the tap, when _entries is already the flat list.
            if (self)
                self->choose(int(self->_entries.indexOf(chosen)));
        }, _rows));
    }
    // Replaced after the loop, which still walks the old list.
    _entries = flat;
    placePanel();
}

// Takes an index into the flat list. A category that is not found comes in as -1 and is refused by
// the range check.
void MobileChooseCategoryDropView::choose(int row)
{
    if (row < 0 || row >= _entries.size())
        return;
    const ICategoryPtr chosen = _entries.at(row);
    MineLogUtil::log(QStringLiteral("choose category: ") + chosen->name);
    // Reported before the popup closes, so the hide callback already finds the new category.
    if (_onChoose)
        _onChoose(chosen);
    OrvanePopupRoute::pop(this);
}

bool MobileChooseCategoryDropView::eventFilter(QObject *watched, QEvent *event)
{
    // An opened or closed parent changes the height the panel needs.
    if (watched == _rows && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, [this] { placePanel(); });
    return QWidget::eventFilter(watched, event);
}

void MobileChooseCategoryDropView::resizeEvent(QResizeEvent *) { placePanel(); }

// Example: view and window 800 high, top 144 and rows needing 1000 give h = min(656, 400, 1000) =
// 400. At _slide 0.25 the panel stands at y -300 inside the strip, so its lowest 100 pixels show.
void MobileChooseCategoryDropView::placePanel()
{
    if (!_panel || !_rows)
        return;
    // At most half the screen, and no taller than the rows.
    const int top = qMax(0, int(_top));
    const int wanted = _rowLayout->sizeHint().height();
    const int h = qMax(0, qMin(qMin(height() - top, window()->height() / 2), wanted));
    _clip->setGeometry(0, top, width(), h);
    _panel->setGeometry(0, int(-h * (1 - _slide)), width(), h);
}

// Calls done only for a non-empty code and while context lives. Otherwise done is not called at
// all, so callers cannot rely on it to learn that a scan ended; a null context means it is not
// called either.
void bulkScanCode(QObject *context, std::function<void(const QString &code)> done)
{
    QPointer<QObject> guard(context);
    IScanCodeDispatcher::scanCode([guard, done](const QString &code) {
        if (guard && !code.isEmpty() && done)
            done(code);
    });
}
