#pragma once
// "更换商品": the merchant's goods page by page under a search field that starts from the
// recognised keyword; a goods is ticked, or its attribute chosen, and the page pops with the
// recognised line rebuilt around it.
#include "api_center/model/product/product_trans.h"
#include "router/router_arguments.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class AIReplaceProductDispatcher;
class ICommonRefresher;
class ICustomButton;
class ISearchBar;
class ISearchBarController;
class QPainter;
class IRefreshController;

// One goods of the list, painted by the list's delegate; it keeps nothing between paints.
class AIReplaceProductCell {
public:
    static constexpr int kPictureSide = 56;
    // The white box is never lower than this; longer names and tags make it higher.
    static constexpr int kLeastBoxHeight = 84;

    AIReplaceProductCell(const ProductTransItem &goods, bool selected, QString searchText, std::function<void()> onSelect,
                         std::function<void()> onChooseSpec);

    bool hasSpecs() const { return _goods.spec_num >= 1; }
    // Places inside a cell of that size (cell coordinates).
    static QRect boxRect(const QSize &cell);
    static QRect pictureRect(const QSize &cell);
    static QRect checkRect(const QSize &cell);
    static QRect specButtonRect(const QSize &cell);
    QString skuText() const;
    // The row's height at a list width: the gap above plus the box around what it holds.
    int extentAt(int width) const;

    void paint(QPainter &p, const QRect &rect, QWidget *repaintTarget = nullptr) const;
    // A tap at pos (cell coordinates): the picture opens the browser, "选规格" chooses an attribute,
    // the rest of the box ticks a goods without attributes.
    void tap(const QPoint &pos, const QSize &cell) const;

private:
    const ProductTransItem &_goods;
    bool _selected;
    QString _searchText;
    std::function<void()> _onSelect;
    std::function<void()> _onChooseSpec;
};

class AIReplaceProductPage : public QWidget {
    Q_OBJECT
public:
    // The page is this share of the screen's width wide, as a route and as a panel.
    static constexpr double kWidthShare = 0.618;

    explicit AIReplaceProductPage(const SendArguments &arguments, QWidget *parent = nullptr);
    ~AIReplaceProductPage() override;

    AIReplaceProductDispatcher *dispatcher() const { return _dispatcher; }
    ISearchBar *searchBar() const { return _search; }
    ICommonRefresher *refresher() const { return _list; }
    ICustomButton *confirmButton() const { return _confirm; }
    // Where row index lies in the list's viewport.
    QRect rowRect(int index) const;

    void tapConfirm();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    AIReplaceProductCell _cellAt(int index) const;
    void _onLoadEnded();

    AIReplaceProductDispatcher *_dispatcher;
    std::unique_ptr<ISearchBarController> _searchController;
    std::shared_ptr<IRefreshController> _refresh;
    ISearchBar *_search = nullptr;
    ICommonRefresher *_list = nullptr;
    ICustomButton *_confirm = nullptr;
    QPointer<QWidget> _watched;
};
