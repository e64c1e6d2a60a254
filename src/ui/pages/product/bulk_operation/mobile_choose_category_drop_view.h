#pragma once
// The phone category drop-down of the goods list and the bulk pages: "全部类别" and the goods
// category tree just below the filter bar; a tap on a leaf chooses it and closes the drop-down.
#include "ui/component/popup/orvane_popup.h"
#include "ui/pages/shared/i_category.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;
class QVBoxLayout;
class Route;

// One category row of the phone drop-down, with its sub-categories under it while expanded. A
// parent's tap opens or closes it (it cannot be chosen); a leaf's tap calls onTap.
class MobileCategoryCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kIconBox = 24;
    static constexpr int kCheckSize = 20;

    MobileCategoryCell(ICategoryPtr category, QString selectedId, CellTailStyle tailStyle, int depth,
                       std::function<void(const ICategoryPtr &)> onTap, QWidget *parent = nullptr);

    const ICategoryPtr &category() const { return _category; }
    int depth() const { return _depth; }
    bool isParent() const { return _category && !_category->isNoChildren(); }
    bool isExpanded() const { return _expanded; }
    // The name as shown: a system category carries "（系统默认）".
    QString nameText() const;
    QColor nameColor() const;
    bool showsCheck() const;
    bool hasDivider() const;
    int indent() const { return _depth * 20 + 30; }
    // The expand icon's turn: 0 collapsed, 1 a quarter turn (expanded).
    double iconTurn() const { return _turn; }
    QRect iconRect() const;
    QWidget *rowWidget() const { return _row; }
    // The rows of the open children (none while collapsed).
    QList<MobileCategoryCell *> childCells() const;

    // A tap on the row, and on the expand icon.
    void tapRow();
    void toggleExpanded();

    void paintRow(QPainter &p) const;

private:
    void buildChildren();

    ICategoryPtr _category;
    QString _selectedId;
    CellTailStyle _tailStyle;
    int _depth;
    std::function<void(const ICategoryPtr &)> _onTap;
    QWidget *_row = nullptr;
    QWidget *_children = nullptr;
    QVBoxLayout *_childLayout = nullptr;
    QVariantAnimation *_anim = nullptr;
    bool _expanded = false;
    double _turn = 0;
};

// The panel slides down from its top edge (200 ms) over the popup route's mask; a choice or a tap
// outside closes the route, and onHide runs at every dismissal (twice for one closing, at times).
class MobileChooseCategoryDropView : public OrvanePopupChild {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;

    MobileChooseCategoryDropView(double top, ICategoryPtr current, std::function<void()> onHide,
                                 std::function<void(const ICategoryPtr &)> onChoose, QWidget *parent = nullptr);

    // Opens with its top edge at offset's height (a point of context's window: the callers give the
    // bottom centre of their filter bar); onHide runs whenever it is dismissed.
    static OrvanePopupRoute *show(QWidget *context, ICategoryPtr current, std::function<void()> onHide,
                                  std::function<void(const ICategoryPtr &)> onChoose, QPointF offset);

    void dismiss() override;

    // The top-level rows (the whole-tree entry first).
    QList<MobileCategoryCell *> cells() const;
    // Every category of the tree, parents before their children.
    const QList<ICategoryPtr> &entries() const { return _entries; }
    CategoryType categoryType() const { return _type; }
    CellTailStyle tailStyle() const { return CellTailStyle::oneCheck; }
    bool isLoaded() const { return _loaded; }
    QWidget *panel() const { return _panel; }
    // 0 above its place, 1 in place.
    double slide() const { return _slide; }
    // A row tapped: chosen, then closed.
    void choose(int row);

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void fill();
    void placePanel();

    double _top = 0;
    ICategoryPtr _current;
    CategoryType _type = CategoryType::productType;
    std::function<void(const ICategoryPtr &)> _onChoose;
    std::function<void()> _onHide;
    QWidget *_clip = nullptr;
    QWidget *_panel = nullptr;
    QWidget *_rows = nullptr;
    QVBoxLayout *_rowLayout = nullptr;
    QVariantAnimation *_anim = nullptr;
    QList<ICategoryPtr> _entries;
    bool _loaded = false;
    double _slide = 0;
};

// The camera scanner: the keyboard goes, and 0.2 s later "/scan_code" opens; a code it returns
// (its pop result's remark, or "code" of its payload) reaches done.
void bulkScanCode(QObject *context, std::function<void(const QString &code)> done);
