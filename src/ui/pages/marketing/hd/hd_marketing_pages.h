#pragma once
// The desktop marketing tab: the status tabs, the activity list (full width or beside the detail),
// the activity detail with its goods and its actions, and the tab page switching between them.
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/product/product_trans.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"
#include "ui/pages/bill/common/hd_list_detail_frame.h"
#include "ui/pages/marketing/common/marketing_status_bar_view.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class CommonListDetailView;
class ISearchBar;
class QLabel;
class QVBoxLayout;
class TabMarketingLogic;

// One row of the activity list: five columns on the full-width page, two lines beside the detail.
class HDMarketingListCell {
public:
    static constexpr int kFullHeight = 56;
    static constexpr int kShortHeight = 64;
    static constexpr int kButtonWidth = 52;
    static constexpr int kButtonHeight = 28;
    static constexpr int kButtonGap = 8;

    static QList<CommonListItem> columns();
    // The row's buttons for the user's rights, in order ("编辑", "结束" or "复制").
    static QStringList operations(const Marketing &m);
    // Where those buttons lie inside the operations cell.
    static QList<QRect> buttonRects(const QRect &cell, int count);
    static HDCommonListCell row(TabMarketingLogic *logic, int index, bool isFullList, bool isSelected);
    // The operations column's tap: runs the button under pos (cell coordinates); true when one was hit.
    static bool tapOperation(TabMarketingLogic *logic, const Marketing &m, const QSize &cell, const QPoint &pos);
};

// The list pane over the controller, in both layouts.
class HDMarketingListView {
public:
    static CommonListDetailView *make(TabMarketingLogic *logic, bool scrollToRow, QWidget *parent);
};

class HDMarketingListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDMarketingListPage(TabMarketingLogic *logic, QWidget *parent = nullptr);
    TabMarketingLogic *logic() const;
    ISearchBar *searchBar() const { return _search; }
    QWidget *addButton() const { return _add; }
    HDMarketingStatusBarView *statusBar() const { return _status; }
    CommonListDetailView *list() const { return _list; }

private:
    QPointer<TabMarketingLogic> _logic;
    ISearchBar *_search = nullptr;
    QWidget *_add = nullptr;
    HDMarketingStatusBarView *_status = nullptr;
    CommonListDetailView *_list = nullptr;
};

// One goods row of the detail.
class HDMarketingDetailProCell : public QWidget {
    Q_OBJECT
public:
    HDMarketingDetailProCell(TabMarketingLogic *logic, const ProductTransItem &item, QWidget *parent = nullptr);
    QStringList texts() const;

private:
    ProductTransItem _item;
};

// The detail's goods table, rebuilt when the goods rows change.
class HDMarketingDetailProView : public QWidget {
    Q_OBJECT
public:
    explicit HDMarketingDetailProView(TabMarketingLogic *logic, QWidget *parent = nullptr);
    QList<HDMarketingDetailProCell *> cells() const;

private:
    void rebuild();
    QPointer<TabMarketingLogic> _logic;
    QVBoxLayout *_rows;
};

// The split page: the short list on the left, the activity on the right.
class HDMarketingDetailPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDMarketingDetailPage(TabMarketingLogic *logic, QWidget *parent = nullptr);
    TabMarketingLogic *logic() const;
    QWidget *rightPane() const { return _right; }
    CommonListDetailView *list() const { return _list; }
    HDMarketingStatusBarView *statusBar() const { return _status; }
    QWidget *addButton() const { return _add; }
    QWidget *body() const { return _detail.body; }
    QWidget *loadingView() const { return _detail.loading; }
    bool isLoadingShown() const;
    QString titleText() const;
    // The texts the detail body shows now.
    QStringList shownTexts() const;
    // The action buttons shown now, in order.
    QStringList buttonTexts() const;
    QWidget *findButton(const QString &text) const;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void rebuildBody();
    QWidget *_layoutHeader(QWidget *parent);
    QWidget *_layoutTerms(QWidget *parent);
    QWidget *_layoutButtons(QWidget *parent);

    QPointer<TabMarketingLogic> _logic;
    QWidget *_right = nullptr;
    CommonListDetailView *_list = nullptr;
    HDMarketingStatusBarView *_status = nullptr;
    QWidget *_add = nullptr;
    QLabel *_title = nullptr;
    HDDetailBody _detail;
};

// The marketing tab "/hd_tab_marking": the list or the split page, as the controller says.
class HDTabMarketingPage : public BaseStateful {
    Q_OBJECT
public:
    explicit HDTabMarketingPage(TabMarketingLogic *logic, QWidget *parent = nullptr);
    TabMarketingLogic *logic() const;
    QWidget *current() const { return _current; }

private:
    void rebuild();
    QPointer<TabMarketingLogic> _logic;
    QPointer<QWidget> _current;
    QVBoxLayout *_col;
    bool _shownFull = true;
};
