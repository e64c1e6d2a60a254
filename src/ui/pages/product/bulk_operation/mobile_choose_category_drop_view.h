#pragma once
// The phone category drop-down of the bulk pages: "全部类别" and the goods categories (sub-
// categories indented) in a list just below the filter bar; a tap chooses and closes it.
#include "ui/pages/product/category/i_category.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QListWidget;
class Route;

class MobileChooseCategoryDropView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    MobileChooseCategoryDropView(QWidget *anchor, ICategoryPtr current, CategoryType type,
                                 std::function<void(const ICategoryPtr &)> onChoose, QWidget *parent = nullptr);

    // Opens below anchor; onClosed runs when it goes, chosen or not.
    static Route *show(QWidget *anchor, ICategoryPtr current, CategoryType type, std::function<void(const ICategoryPtr &)> onChoose,
                       std::function<void()> onClosed = {});

    QListWidget *list() const { return _list; }
    const QList<ICategoryPtr> &entries() const { return _entries; }
    CategoryType categoryType() const { return _type; }
    CellTailStyle tailStyle() const { return CellTailStyle::oneCheck; }
    bool isLoaded() const { return _loaded; }
    // A row tapped: chosen, then closed.
    void choose(int row);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void load();
    void fill();

    QPointer<QWidget> _anchor;
    ICategoryPtr _current;
    CategoryType _type;
    std::function<void(const ICategoryPtr &)> _onChoose;
    QWidget *_panel = nullptr;
    QListWidget *_list = nullptr;
    QList<ICategoryPtr> _entries;
    bool _loaded = false;
};

// The camera scanner: the keyboard goes, and 0.2 s later "/scan_code" opens; a code it returns
// (its pop result's remark, or "code" of its payload) reaches done.
void bulkScanCode(QObject *context, std::function<void(const QString &code)> done);
