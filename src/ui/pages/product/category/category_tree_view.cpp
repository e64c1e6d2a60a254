/*
 * Draws the logic's category tree as rows and turns taps, button clicks and drops into the
 * callbacks of CategoryTreeViewArgs. The expansion state lives in the logic's treeController,
 * which the rows toggle directly; the other actions go out through the callbacks, some after a
 * dialog has asked for a name. buildRow decides what a node becomes: a plain row when choosing, or
 * a draggable row inside a drop target when managing. Since mode and selection are built into the
 * rows, a change of either has to go through setArgs, which rebuilds them.
 */
#include "ui/pages/product/category/category_tree_view.h"

#include "common/i18n/i18n_text.h"
#include "common/i18n/system_def_tr_helper.h"
#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/toast/i_toast.h"

#include <QPointer>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QTransform>
#include <QVBoxLayout>

namespace {

constexpr int kFeedbackShift = 60;

// Makes the row actions in two looks: a link has coloured text on a clear ground without a border,
// the other a white box with a 1 pixel border and wider side padding.
ICustomButton *categoryRowButton(const QString &text, bool link, std::function<void()> onTap)
{
    ICustomButtonArgs a;
    a.text = text;
    TextStyleSet style;
    style.color = link ? IColors::c_main_default() : IColors::c_text_black(Opa::p80);
    style.fontSize = IFontSize::s13;
    a.textStyleSet = style;
    a.backgroundColors = {link ? QColor(Qt::transparent) : QColor(Qt::white)};
    if (!link)
        a.borderColor = IColors::c_border_color();
    a.borderWidth = link ? 0 : 1;
    a.radius = 4;
    a.height = 28;
    a.padding = QMargins(link ? 4 : 12, 0, link ? 4 : 12, 0);
    a.onTap = std::move(onTap);
    return new ICustomButton(a);
}

// The fold arrow: the drop-down arrow when open, the same turned a quarter counter-clockwise when closed.
QWidget *foldArrow(bool open)
{
    auto *arrow = new QLabel;
    const QPixmap down = IImage::renderedSvg(QStringLiteral("icon_drop_down_shap"), QSize(16, 16));
    // A negative angle turns counter-clockwise on screen, so the downward arrow points right when
    // the node is closed.
    arrow->setPixmap(open ? down : down.transformed(QTransform().rotate(-90)));
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setFixedSize(18, 18);
    return arrow;
}

// Makes new widgets on every call, because a widget can have only one parent and each row needs
// its own set.
FoldButtonParts foldParts()
{
    auto *none = new QWidget;
    none->setFixedWidth(1);
    return {.placeholder = none, .openIcon = foldArrow(true), .closedIcon = foldArrow(false)};
}

} // namespace

// For display only: the translated name, with "（系统默认）" added when is_sys is 1. Comparisons and the
// edit dialog use the raw name.
QString CategoryTreeRow::nameText(const ICategory &c)
{
    QString name = SystemDefTrHelper::iTrCategoryName(c.name);
    if (c.is_sys == 1)
        name += QStringLiteral("（") + iTr(QStringLiteral("系统默认")) + QStringLiteral("）");
    return name;
}

CategoryTreeRow::CategoryTreeRow(const TreeEntry<ICategory *> &entry, Look look, QWidget *parent)
    : QWidget(parent), _node(entry.node), _look(look)
{
    setFixedHeight(kHeight);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *h = new QHBoxLayout(content);
    // The bottom margin of 1 leaves the row's last pixel line to the separator from paintEvent;
    // for the same reason the fold button is 47 high in a row of 48.
    h->setContentsMargins(12, 0, 16, 1);
    h->setSpacing(8);
    if (look.editing)
        h->addWidget(IImage::assetSvg(QStringLiteral("icon_drag_sort"), {.size = QSizeF(16, 16)}));
    // A node without children passes nullopt instead of a bool, which is neither open nor closed.
    // The callback looks up onFold at the click, since the row's handlers are assigned only after
    // construction.
    _fold = new FoldButton(entry.hasChildren ? std::optional<bool>(entry.isExpanded) : std::nullopt, foldParts(), [this] {
        if (onFold)
            onFold();
    });
    _fold->setFixedHeight(kHeight - 1);
    h->addWidget(_fold);
    auto *name = new QLabel(nameText(*_node));
    name->setObjectName(QStringLiteral("categoryName"));
    QFont f = name->font();
    f.setPixelSize(15);
    name->setFont(f);
    name->setStyleSheet(QStringLiteral("color: #000;"));
    h->addWidget(name, 1);
    if (look.checked) {
        _check = IImage::assetSvg(QStringLiteral("icon_check"), {.color = IColors::c_main_default(), .size = QSizeF(20, 20)});
        h->addWidget(_check);
    }
    // The floating copy gets a gap in place of the buttons, so those pointers stay null in it.
    if (look.editing && look.dragCopy) {
        h->addSpacing(20);
    } else if (look.editing) {
        // Only top-level rows offer a new child; on deeper rows addChildButton() returns nullptr.
        if (entry.level == 0) {
            _addChild = categoryRowButton(QStringLiteral("+") + iTr(QStringLiteral("新增子分类")), true, [this] {
                if (onAddChild)
                    onAddChild();
            });
            h->addWidget(_addChild);
        }
        _edit = categoryRowButton(iTr(QStringLiteral("编辑")), false, [this] {
            if (onEdit)
                onEdit();
        });
        _delete = categoryRowButton(iTr(QStringLiteral("删除")), false, [this] {
            if (onDelete)
                onDelete();
        });
        h->addWidget(_edit);
        h->addWidget(_delete);
    }
    // The indentation lies inside the row and moves only its content, so the separator, the drop
    // marks and the tap area span the full width at every level.
    outer->addWidget(new TreeIndentation(content, entry.level));
}

// Returns the text as displayed, translated and with any suffix, so it can differ from the node's
// own name.
QString CategoryTreeRow::shownName() const
{
    auto *l = findChild<QLabel *>(QStringLiteral("categoryName"));
    return l ? l->text() : QString();
}

// The order matters: background, then separator, then mark. In a row of 48 the separator is at y
// 47 and the mark for below covers y 46 and 47, so it has to be painted over the separator.
void CategoryTreeRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), IColors::c_line());
    if (!_look.mark)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = IColors::c_main_default();
    switch (*_look.mark) {
    case TreeDropPosition::above: p.fillRect(QRect(0, 0, width(), 2), accent); break;
    case TreeDropPosition::below: p.fillRect(QRect(0, height() - 2, width(), 2), accent); break;
    case TreeDropPosition::inside: {
        p.setPen(QPen(accent, 2));
        p.setBrush(Qt::NoBrush);
        // A pen 2 wide is centred on its path; moving the path in by 1 on each side keeps the
        // whole stroke within the row.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        break;
    }
    }
}

void CategoryTreeRow::mouseReleaseEvent(QMouseEvent *e)
{
    // The position is relative to the row, so letting go outside it cancels the tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap)
        onTap();
}

CategoryTreeView::CategoryTreeView(CategoryManageLogic *logic, CategoryTreeViewArgs args, QWidget *parent)
    : QWidget(parent), _logic(logic), _args(std::move(args))
{
    setObjectName(QStringLiteral("CategoryTreeView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    rebuildRows();
}

// The arguments are replaced first, because buildRow and fillParentOptions read them during the
// rebuild.
void CategoryTreeView::setArgs(CategoryTreeViewArgs args)
{
    _args = std::move(args);
    rebuildRows();
}

// Without a treeController nothing is built, and a later setArgs makes the tree once there is one.
// After that the same tree widget is kept.
void CategoryTreeView::rebuildRows()
{
    if (!_logic || !_logic->treeController)
        return;
    fillParentOptions();
    if (_tree) {
        // The same tree, its rows built again for the new mode or selection; it stays where it was scrolled to.
        _tree->rebuildRows();
        return;
    }
    // The controller still belongs to the logic; the tree only gets a raw pointer to it. The
    // builder runs for the rows as the tree needs them, so it reads the arguments valid at that
    // time.
    _tree = new AnimatedTreeView<ICategory *>(
        _logic->treeController.get(), [this](const TreeEntry<ICategory *> &e) { return buildRow(e); }, {}, this);
    _tree->setFrameShape(QFrame::NoFrame);
    // White by its palette: a style sheet would reach the rows' own widgets and paint over their
    // separators and drop marks.
    _tree->viewport()->setAutoFillBackground(true);
    QPalette white = _tree->viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    _tree->viewport()->setPalette(white);
    layout()->addWidget(_tree);
}

// Lists the top-level categories as choices for the parent field of the add dialog; outside
// management mode the list is empty. An entry is skipped only if both name and id match an earlier
// one: of two "A" with id 5 one stays, but "A" with 5 and "A" with 7 are both kept.
void CategoryTreeView::fillParentOptions()
{
    _parentOptions.clear();
    if (!_args.isEditing || !_logic)
        return;
    for (const ICategoryPtr &c : _logic->root->children) {
        bool there = false;
        for (const FilterChecker &o : std::as_const(_parentOptions))
            there = there || (o.text == c->name && o.id == c->id);
        if (there)
            continue;
        FilterChecker o;
        o.text = c->name;
        o.id = c->id;
        o.tag = QString::number(c->id);
        _parentOptions << o;
    }
}

// Finds the row whatever buildRow wrapped it in: a plain row is the widget itself, a draggable one
// is searched for inside its drop target. The zero-height placeholder contains no row and gives
// nullptr.
CategoryTreeRow *CategoryTreeView::rowOf(const ICategory *node) const
{
    if (!_tree)
        return nullptr;
    QWidget *w = _tree->rowWidgetOf(const_cast<ICategory *>(node));
    if (!w)
        return nullptr;
    if (auto *r = qobject_cast<CategoryTreeRow *>(w))
        return r;
    return w->findChild<CategoryTreeRow *>();
}

QWidget *CategoryTreeView::buildRow(const TreeEntry<ICategory *> &entry)
{
    ICategory *node = entry.node;
    // The order of the tests guards the dereference: selectedId is read only when it holds a
    // value.
    const bool checked = _args.isChoosable && _args.selectedId && node->id == *_args.selectedId;
    // Everything is captured by value, because the drop target and the drag call this again long
    // after buildRow has returned.
    auto make = [this, entry, node, checked](CategoryTreeRow::Look look) {
        look.editing = _args.isEditing;
        look.checked = checked;
        auto *row = new CategoryTreeRow(entry, look);
        QPointer<CategoryManageLogic> logic = _logic;
        row->onFold = [logic, node] {
            if (logic && logic->treeController)
                logic->treeController->toggleExpansion(node);
        };
        row->onTap = [this, node] {
            if (_args.isChoosable && _args.onSelect)
                _args.onSelect(node);
        };
        row->onAddChild = [this, node] { _showAddChild(node); };
        row->onEdit = [this, node] { _showEdit(node); };
        row->onDelete = [this, node] {
            if (_args.onDelete)
                _args.onDelete(node);
        };
        return row;
    };
    if (!_args.isEditing)
        return make({});
    if (node->name == CategoryManageLogic::allCategoryName()) {
        // While managing, the all-categories row keeps its place at the top but takes no height.
        auto *empty = new QWidget;
        empty->setObjectName(QStringLiteral("categoryAllPlaceholder"));
        empty->setFixedHeight(0);
        return empty; // neither edited nor dragged, nor a drop target
    }
    TreeDragTargetArgs<ICategory *> target;
    target.node = node;
    target.onNodeAccepted = [this](const CategoryDropDetails &d) { _onNodeAccepted(d); };
    // Called with details while a drag is over the row and without them otherwise, so the mark
    // appears only under the pointer. Where the pointer stands within the row's height decides
    // between above, inside and below.
    target.builder = [make, node](const std::optional<CategoryDropDetails> &d) -> QWidget * {
        CategoryTreeRow::Look look;
        if (d)
            look.mark = mapTreeDropPosition(d->pointerOffset.y(), d->targetRect.height());
        return new TreeDraggable<ICategory *>(
            node, make(look),
            [make] {
                CategoryTreeRow::Look copy;
                copy.dragCopy = true;
                // The raised card, as wide as its row's content, 60 to the right of the pointer; the
                // holder is clear and leaves the shadow its room.
                auto *holder = new QWidget;
                holder->setObjectName(QStringLiteral("categoryDragFeedback"));
                auto *l = new QHBoxLayout(holder);
                // The right and bottom margins fit the shadow: a blur of 8 reaches 8 to the right,
                // and with the offset of 4 it reaches 12 below.
                l->setContentsMargins(kFeedbackShift, 0, 8, 12);
                QWidget *card = make(copy);
                card->setObjectName(QStringLiteral("categoryDragCard"));
                auto *shadow = new QGraphicsDropShadowEffect(card);
                shadow->setBlurRadius(8);
                shadow->setOffset(0, 4);
                card->setGraphicsEffect(shadow);
                l->addWidget(card);
                return holder;
            },
            [make] {
                // The row left in place during the drag: half transparent, with its buttons still
                // visible but deaf to the mouse.
                QWidget *w = make({});
                auto *o = new QGraphicsOpacityEffect(w);
                o->setOpacity(0.5);
                w->setGraphicsEffect(o);
                w->setAttribute(Qt::WA_TransparentForMouseEvents);
                return w;
            });
    };
    return new TreeDragTarget<ICategory *>(std::move(target));
}

void CategoryTreeView::_onNodeAccepted(const CategoryDropDetails &details)
{
    if (_args.onNodeDrag)
        _args.onNodeDrag(details);
}

void CategoryTreeView::_showAddChild(ICategory *parent)
{
    if (!parent)
        return;
    FrameworkHooks::callHideKeyboard();
    auto nameRow = std::make_shared<NormalAlertFactor>();
    nameRow->title = iTr(QStringLiteral("分类名称"));
    nameRow->hint = iTr(QStringLiteral("请输入商品分类名称，限20个字"));
    nameRow->tag = QStringLiteral("name");
    auto parentRow = std::make_shared<NormalAlertFactor>();
    parentRow->title = iTr(QStringLiteral("上级分类"));
    parentRow->value = parent->name;
    parentRow->factorType = FactorType::select;
    parentRow->tag = QStringLiteral("parent");
    FilterChecker chosen;
    chosen.text = parent->name;
    chosen.id = parent->id;
    // The same form as in fillParentOptions, the id as text, so the preselected parent matches its
    // entry in the list: id 12 gives "12" in both.
    chosen.tag = QString::number(parent->id);
    parentRow->defFactors = {chosen};
    parentRow->factors = _parentOptions;
    IMultiNormalTextFieldAlertArgs a;
    a.autofocus = true;
    a.rightTapAutoDismiss = false;
    // The callback and the parent's name are copied, so the open dialog depends neither on this
    // view nor on the node.
    auto onAdd = _args.onAddChild;
    a.rightOnTap = [onAdd, parentName = parent->name](const QList<NormalAlertValue> &values) {
        const QString name = values.value(0).value;
        if (name.isEmpty()) {
            IToast::showToast(iTr(QStringLiteral("请输入分类名称")));
            return;
        }
        // The values follow the order of the rows given to show(): 0 is the name, 1 the parent. If
        // the user switches to "B" with id 9, the node made here carries 9 and "B". It lives only
        // until this handler returns, so onAdd must not keep the pointer.
        const NormalAlertValue p = values.value(1);
        const ICategoryPtr chosenParent = ICategory::create(p.id, p.value.isEmpty() ? parentName : p.value);
        if (onAdd)
            onAdd(chosenParent.get(), name);
    };
    IMultiNormalTextFieldAlert::show({nameRow, parentRow}, iTr(QStringLiteral("新增子分类")), a);
}

void CategoryTreeView::_showEdit(ICategory *node)
{
    if (!node)
        return;
    auto row = std::make_shared<NormalAlertFactor>();
    // The raw name and not nameText, or the translation and the suffix would end up in the saved
    // name.
    row->value = node->name;
    row->hint = iTr(QStringLiteral("请输入名称"));
    row->tag = QStringLiteral("name");
    IMultiNormalTextFieldAlertArgs a;
    a.autofocus = true;
    auto onEdit = _args.onEdit;
    QPointer<CategoryManageLogic> logic = _logic;
    // Keeps the node alive until the answer arrives, even if the tree is reloaded meanwhile. For a
    // node outside the tree it is null, and nothing is sent.
    const ICategoryPtr keep = _logic ? _logic->sharedOf(node) : nullptr;
    a.rightOnTap = [onEdit, keep](const QList<NormalAlertValue> &values) {
        const QString name = values.value(0).value;
        // The node is renamed only after success, so a failed request leaves the old name in the
        // tree.
        if (onEdit && keep)
            onEdit(keep.get(), name, [keep, name](bool ok) {
                if (ok)
                    keep->name = name;
            });
    };
    IMultiNormalTextFieldAlert::show({row}, iTr(QStringLiteral("编辑分类")), a);
}
