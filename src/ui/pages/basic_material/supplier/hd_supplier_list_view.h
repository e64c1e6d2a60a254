#pragma once
// The desktop supplier panel: search, "新增供应商", the heading row and the paged rows, on the right
// 61.8 % of the window. One panel for the three modes of SupplierListLogic.
#include "ui/base/rx.h"
#include "ui/pages/basic_material/supplier/supplier_list_logic.h"
#include "ui/pages/shared/common_list_view.h"

#include <QPointer>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>

class ICommonRefresher;
class ICustomButton;
class ISearchBar;
class ISearchBarController;
class Route;

// The heading row: name and phone, and the actions in manage mode.
class HDSupplierListHeader : public CommonListTitleView {
    Q_OBJECT
public:
    explicit HDSupplierListHeader(bool isSelectMode, QWidget *parent = nullptr);
    // The columns: headings without a supplier, else that supplier's cells.
    static QList<CommonListItem> columnsFor(bool isSelectMode, const SupplierListLogic *logic = nullptr,
                                            const Company *supplier = nullptr);
    QStringList headings() const;
};

// One row of the shared table; the two action buttons of manage mode are hit-tested by position.
class HDSupplierListCell {
public:
    enum class Hit { row, edit, remove };
    static HDCommonListCell row(int index, const SupplierListLogic &logic, const Company &c);
    static Hit hitAt(const QRect &rect, const QPoint &pos, const SupplierListLogic &logic, const Company &c);
    // The buttons inside a row (row coordinates); empty in select mode.
    static QRect editRect(const QRect &rect, bool isSelectMode);
    static QRect deleteRect(const QRect &rect, bool isSelectMode);
};

struct HDSupplierListShowArgs {
    int64_t companyId = 0;
    std::optional<QString> tag;
    std::function<void(const Company &)> onSelectItem;
    std::function<void(bool didPop, const std::any &result)> onPopInvokedWithResult;
};

class HDSupplierListView : public QWidget {
    Q_OBJECT
public:
    explicit HDSupplierListView(SupplierListLogic *logic, QString tag = QString(), QWidget *parent = nullptr);
    ~HDSupplierListView() override;

    // Finds or registers the controller under the tag, sets its mode and opens the panel.
    static Route *show(HDSupplierListShowArgs args = {});

    SupplierListLogic *logic() const { return _logic; }
    ISearchBar *searchBar() const { return _search; }
    ICustomButton *addButton() const { return _add; }
    HDSupplierListHeader *header() const { return _header; }
    ICommonRefresher *refresher() const { return _list; }
    // The rows drawn (the "全部" entry only in filter mode), in list order.
    const QList<Company> &shownRows() const { return _shown; }
    // A tap on row index at pos inside the row (what a mouse tap on the list does).
    void tapRow(int index, const QPoint &pos = QPoint(8, 8));
    void back();

private:
    void syncRows();
    void closePanel();

    QPointer<SupplierListLogic> _logic;
    QString _tag;
    std::unique_ptr<ISearchBarController> _searchController;
    ISearchBar *_search = nullptr;
    ICustomButton *_add = nullptr;
    HDSupplierListHeader *_header = nullptr;
    ICommonRefresher *_list = nullptr;
    QList<Company> _shown;
};
