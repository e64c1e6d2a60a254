#pragma once
// The search field of the bill lists (sale, purchase, stocktake): typed text refreshes 300 ms
// after the last change, a submit at once with the loading overlay, a scanned code becomes the
// product filter shown as the field's label, and clearing the label drops it.
#include "common/utils/i_debounce.h"
#include "ui/base/base_list_controller.h"
#include "ui/component/bar/i_search_bar.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ISearchBar;
class QWidget;

class BillListSearch {
public:
    static constexpr int kSearchDebounceMs = IDebounce::kValueChangeDelayMs;

    void scanCodeCallBack(const QString &code);
    void searchChanged(const QString &text);
    void searchSubmitted(const QString &text);
    void productCodeCleared();

    // The debounced search waits on the program's value-change debounce, or on this clock when
    // one is set (tests drive it).
    using Scheduler = std::function<void(int ms, std::function<void()> step)>;
    void setScheduler(Scheduler scheduler) { _scheduler = std::move(scheduler); }

    // The field bound to a list: its texts, its callbacks (guarded by owner), and the list's own
    // search-bar controller, whose slots it fills so a scan can clear it and show the code.
    // Built with the pages (bill_list_search_view.cpp): the controller side never makes the widget.
    struct BarArgs {
        QString hint;
        std::optional<QColor> fillColor;
        QString objectName;
        TailStyle tailStyle = TailStyle::none;
        std::function<void()> onTail;
    };
    static ISearchBar *buildBar(BillListSearch *search, QObject *owner, const BarArgs &args, QWidget *parent);

protected:
    virtual ~BillListSearch() = default;
    virtual ISearchBarController &_searchBar() = 0;
    virtual QString &_searchTextRef() = 0;
    virtual QString &_productCodeRef() = 0;
    virtual void _searchRefresh(bool showLoading) = 0;
    virtual QObject *_searchScope() const = 0;
    // The typed text as the query sends it (the purchase and sale lists trim it).
    virtual QString _typedText(const QString &text) const { return text; }
    void _schedule(int ms, std::function<void()> step);

private:
    quint64 _searchSerial = 0;
    Scheduler _scheduler;
};

// A list-and-detail controller of bills with the search field.
template <typename Item>
class BillListDetailController : public BaseListDetailController<Item>, public BillListSearch {
public:
    using BaseListDetailController<Item>::BaseListDetailController;
    using BillListSearch::kSearchDebounceMs;

protected:
    ISearchBarController &_searchBar() override { return this->searchBarController; }
    QString &_searchTextRef() override { return this->searchText; }
    QString &_productCodeRef() override { return this->productCode; }
    void _searchRefresh(bool showLoading) override { this->onRefresh(std::nullopt, showLoading); }
    QObject *_searchScope() const override { return this->callScope(); }

    // After a save or void the list reloads on the bill: its row when it is on the first page,
    // else a blank row with the id, which still opens the detail.
    void _openSavedBill(int64_t billId)
    {
        const QList<Item> &rows = this->items();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].id == billId) {
                this->goToDetail(rows[i], i, true);
                return;
            }
        _openPlaceholder(billId);
    }
    void _openPlaceholder(int64_t billId)
    {
        Item blank = Item::fromJson(Json::object());
        blank.id = billId;
        this->goToDetail(blank, -1, true);
    }
};
