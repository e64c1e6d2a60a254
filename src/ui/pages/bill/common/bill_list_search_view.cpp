// The bill lists' search field itself; the search state it feeds stays with the controller.
#include "ui/pages/bill/common/bill_list_search.h"

#include "ui/component/bar/i_search_bar_view.h"

#include <QPointer>

// The callbacks keep search as a bare pointer and test only owner, so owner must not outlive
// search. search must not be null either, as its controller and texts are read right here.
ISearchBar *BillListSearch::buildBar(BillListSearch *search, QObject *owner, const BarArgs &args, QWidget *parent)
{
    QPointer<QObject> guard(owner);
    ISearchBarArgs sa;
    sa.controller = &search->_searchBar(); // the bar fills its slots
    sa.fillColor = args.fillColor;
    sa.hintText = args.hint;
    // Text and label start from the controller's present values, so a field built later shows the
    // filter already in force.
    sa.text = search->_searchTextRef();
    sa.labelText = search->_productCodeRef();
    sa.onChanged = [guard, search](const QString &t) {
        if (guard)
            search->searchChanged(t);
    };
    sa.onSubmitted = [guard, search](const QString &t) {
        if (guard)
            search->searchSubmitted(t);
    };
    sa.onLabelCleared = [guard, search] {
        if (guard)
            search->productCodeCleared();
    };
    sa.tailStyle = args.tailStyle;
    sa.onTail = args.onTail;
    auto *bar = new ISearchBar(sa, parent);
    if (!args.objectName.isEmpty())
        bar->setObjectName(args.objectName);
    return bar;
}
