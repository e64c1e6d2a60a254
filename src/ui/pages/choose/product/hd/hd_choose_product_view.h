#pragma once
// The desktop goods panel of one bill type's chooser: a search row over a paged grid of goods
// tiles, with the category column at its right. It keeps no data: everything comes from the
// chooser ChooseProductHelper finds for the bill type, which the embedding page registered first.
#include "common/enum/shared_enums.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/i_category.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class ChooseAiBalanceProductLogic;
class ChooseProductLogic;
class HDAiBalanceProductView;
class ISearchBar;
class ISearchBarController;
class QScrollArea;
class IPopUpFollowerView;
class IScanCodeView;

// The category column: top-level rows of 58, the children of the open one as rows of 44.
class HDChooseCategoryColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 100, kRowHeight = 58, kChildHeight = 44;
    explicit HDChooseCategoryColumn(BillType billType, QWidget *parent = nullptr);

    struct Row {
        ICategoryPtr category;
        bool isChild = false;
        QRect rect;
    };
    QList<Row> rows() const;
    // A tap on the row's category, throttled as every category tap.
    void tapRow(int index);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    ChooseProductLogic *logic() const;
    BillType _billType;
};

class HDChooseProductView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kGolden = 0.618;
    static constexpr int kSpacing = 10;

    // screenWidth: absent takes the window's.
    explicit HDChooseProductView(BillType billType, std::optional<double> screenWidth = std::nullopt,
                                 QWidget *parent = nullptr);
    ~HDChooseProductView() override;

    // Columns and tile height of the grid for the bill type on a screen that wide.
    static GridDelegate gridFor(BillType billType, double screenWidth);
    static QString hintFor(BillType billType);
    // The panel's width and grid for a screen that wide (the page got its real size).
    void setScreenWidth(double screenWidth);
    double screenWidth() const { return _screenWidth; }

    BillType billType() const { return _billType; }
    ISearchBar *searchBar() const { return _search; }
    ICommonRefresher *grid() const { return _grid; }
    HDChooseCategoryColumn *categoryColumn() const { return _categories; }
    // The grid's cell of item index in the grid's viewport (empty when not laid out).
    QRect tileRect(int index) const;
    void tapTile(int index, QPoint posInTile = QPoint(1, 1));
    IPopUpFollowerView *activityBubble() const;
    // Marketing only: the "全选" box and text (null on other bill types).
    QWidget *selectAllControl() const { return _selectAll; }
    bool isSelectAllTicked() const;
    // The camera scanner shown while the chooser's scan flag is on (null otherwise).
    IScanCodeView *scanView() const { return _scanView; }
    // The AI scale's goods panel while it takes the goods area's place (null otherwise).
    HDAiBalanceProductView *aiPanel() const;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    ChooseProductLogic *logic() const;
    QWidget *emptyView();
    void rebuildSelectAll();
    void syncPanels();
    QWidget *_main = nullptr;
    IScanCodeView *_scanView = nullptr;
    QPointer<HDAiBalanceProductView> _aiPanel;
    QPointer<ChooseAiBalanceProductLogic> _ai;
    QWidget *_selectAll = nullptr;
    QPointer<QWidget> _selectAllBox;
    void showActivityBubble(int index);

    BillType _billType;
    double _screenWidth;
    GridDelegate _gridDelegate;
    std::unique_ptr<ISearchBarController> _searchController;
    ISearchBar *_search = nullptr;
    ICommonRefresher *_grid = nullptr;
    HDChooseCategoryColumn *_categories = nullptr;
    QScrollArea *_categoryScroll = nullptr;
    QPointer<IPopUpFollowerView> _bubble;
};
