#pragma once
// "/supplier_list": the phone supplier list; the origin of its arguments picks the mode. In a
// choose mode a tapped row pops the page with a CompanySendPop.
#include "router/router_arguments.h"
#include "ui/pages/basic_material/supplier/supplier_list_logic.h"

#include <QPointer>
#include <QWidget>

class ICommonRefresher;
class ISearchBar;

class MobileSupplierListCell {
public:
    static constexpr int kHeight = 72;
    static constexpr int kMoreWidth = 56;
    static void paint(QPainter &p, const QRect &rect, const SupplierListLogic &logic, const Company &c);
    // Shows the phone line (not for a system supplier or id 0).
    static bool showsPhone(const Company &c) { return c.is_sys != 1 && c.id != 0; }
    static bool showsMore(const SupplierListLogic &logic, const Company &c) { return logic.showsRowActions(c); }
    // "center" or "more".
    static QString tagAt(const QRect &rect, const QPoint &pos, const SupplierListLogic &logic, const Company &c);
};

class MobileSupplierListPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileSupplierListPage(const SendArguments &arguments, QWidget *parent = nullptr);

    static QString tagFor(FromWhere where);
    SupplierListLogic *logic() const { return _logic; }
    ISearchBar *searchBar() const { return _search; }
    ICommonRefresher *refresher() const { return _list; }
    QWidget *addItem() const { return _addItem; }
    const QList<Company> &shownRows() const { return _shown; }
    // A row reports its taps with the tag "center" or "more".
    void onCellTap(const Company &company, int index, const QString &tag);
    void tapRow(int index, const QPoint &pos = QPoint(8, 8));
    void back();

private:
    void syncRows();

    QPointer<SupplierListLogic> _logic;
    QString _tag;
    ISearchBar *_search = nullptr;
    ICommonRefresher *_list = nullptr;
    QWidget *_addItem = nullptr;
    QList<Company> _shown;
};
