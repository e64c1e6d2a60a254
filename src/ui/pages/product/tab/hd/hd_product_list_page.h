#pragma once
// The desktop goods list: the page (search, category, hide switches, column titles with the stock
// sort), the paged list whose rows are painted with their hit areas (check box, picture, unit
// drop-down), and the bulk bar.
#include "api_center/model/product/product_trans.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/product/tab/common/product_list_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class ICheckBox;
class ICheckCell;
class ICommonRefresher;
class ICustomButton;
class IPopupMenu;
class IPopupMenuController;
class ISearchBar;
class ISearchBarController;
class ProductListLogic;
class QLabel;


// One goods row: the texts it shows and where its hit areas lie.
class HDProductListCell {
public:
    static constexpr int kHeight = 80;
    static constexpr int kBoxSize = 20;
    static constexpr int kPictureSize = 56;

    int index = 0;
    ProductTransItem item;
    std::function<void(const ProductTransItem &, int)> onTap;
    // The phone list selects nothing: its rows have no check box and the picture comes first.
    bool showsBox = true;

    QString getBuilderTag() const { return QStringLiteral("product_") + QString::number(item.id); }
    // The chosen unit of a multi-unit row, else the first unit (an empty one when there is none).
    Unit getCurrentUnit(const ProductListLogic *logic) const;
    // Stock x shown in unit, carried down the unit chain ("2箱1盒3个"); a negative stock is the
    // text of its absolute value with a leading "-".
    static QString getMultipleUnitStock(const Unit &unit, const QString &prefix, double x, const QList<Unit> &units);
    // A drop-down option: name, and for a further unit "（1箱 = 12.0个）".
    static QString unitOptionText(const Unit &unit, const QList<Unit> &units);

    QString codeText(const Unit &unit) const;
    QString unitText() const { return item.unit_name; }
    QString retailText(const Unit &unit) const;
    QString memberText(const Unit &unit) const;
    QString stockText(const Unit &unit) const;
    bool isMultiUnit() const { return item.unit_list.size() > 1; }

    // Column rectangles of a row (weights 3 : 1 : 1 : 1 : 1, the unit column left out when hidden).
    static QList<QRect> columns(const QRect &row, bool showUnit);
    static QRect boxRect(const QRect &row);
    static QRect pictureRect(const QRect &row, bool showsBox = true);
    static QRect unitDropRect(const QRect &row, bool showUnit);
    void paint(QPainter &p, const QRect &rect, const ProductListLogic *logic, bool showUnit, QWidget *repaintTarget) const;
};

// The paged list, shared with the phone list (whose rows select nothing: showsSelection false).
class ProductListView : public QWidget {
    Q_OBJECT
public:
    explicit ProductListView(ProductListLogic *logic, QWidget *parent = nullptr, bool showsSelection = true);
    ~ProductListView() override;
    ICommonRefresher *refresher() const { return _refresher; }
    // The open unit drop-down of a row (nullptr while closed) and its options, in unit order.
    QWidget *unitMenu() const;
    QList<ICustomButton *> unitOptions() const;
    void closeUnitMenu();
    // A tap at pos inside row index (check box, picture, unit drop-down, else the detail).
    void tapRow(int index, QPoint posInItem);
    HDProductListCell cellAt(int index) const;
    bool showsUnit() const;
    bool showsSelection() const { return _showsSelection; }

private:
    void rewire();
    void openUnitMenu(int index);
    QWidget *buildUnitMenu();
    QPointer<ProductListLogic> _logic;
    ICommonRefresher *_refresher = nullptr;
    std::unique_ptr<IPopupMenuController> _unitMenuController;
    QPointer<IPopupMenu> _unitPopup;
    int _unitRow = -1;
    bool _showsSelection = true;
};

class HDProductListBottomView : public QWidget {
    Q_OBJECT
public:
    explicit HDProductListBottomView(ProductListLogic *logic, QWidget *parent = nullptr);
    ICheckBox *allBox() const { return _box; }
    QLabel *allLabel() const { return _allText; }
    QLabel *countLabel() const { return _count; }
    ICustomButton *bulkButton() const { return _bulk; }
    ICustomButton *printButton() const { return _print; }
    IPopupMenuController *menuController() const { return _menu.get(); }
    // The bulk menu's entries as shown (their texts).
    QStringList menuTexts() const;
    // Chooses the entry with that text, as a tap in the open menu does.
    void chooseMenu(const QString &text);
    bool isAllTicked() const;
    void tapAllText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    QPointer<ProductListLogic> _logic;
    QWidget *_boxHolder;
    ICheckBox *_box = nullptr;
    QLabel *_allText;
    QLabel *_count;
    ICustomButton *_bulk = nullptr;
    ICustomButton *_print;
    std::unique_ptr<IPopupMenuController> _menu;
};

class HDProductListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDProductListPage(QWidget *parent = nullptr);
    ~HDProductListPage() override;
    ProductListLogic *logic() const { return _logic.data(); }
    ISearchBar *searchBar() const { return _search; }
    ICustomButton *categoryButton() const { return _category; }
    ICustomButton *importButton() const { return _import; }
    ICustomButton *addButton() const { return _add; }
    ICheckCell *hideNoStockCell() const { return _hideNoStock; }
    ICheckCell *hideStopCell() const { return _hideStop; }
    QStringList columnTitles() const { return _titles; }
    QLabel *sortIcon() const { return _sortIcon; }
    QString sortIconName() const;
    ProductListView *listView() const { return _list; }
    HDProductListBottomView *bottomView() const { return _bottom; }
    // A tap on the "库存" title or its icon.
    void tapStockSort();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void refreshHeader();
    QPointer<ProductListLogic> _logic;
    std::unique_ptr<ISearchBarController> _searchController;
    ISearchBar *_search = nullptr;
    QWidget *_categoryHolder = nullptr;
    ICustomButton *_category = nullptr;
    ICustomButton *_import = nullptr;
    ICustomButton *_add = nullptr;
    QWidget *_switches = nullptr;
    ICheckCell *_hideNoStock = nullptr;
    ICheckCell *_hideStop = nullptr;
    QStringList _titles;
    QLabel *_sortIcon = nullptr;
    ProductListView *_list = nullptr;
    HDProductListBottomView *_bottom = nullptr;
};
