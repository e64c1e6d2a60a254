/*
 * Turns what happens in the search field into reloads of the list. Each handler first writes the
 * text or the product code through the virtual references and then calls _searchRefresh, so the
 * reload reads the new values. Only typing waits for a pause; the other handlers reload at once.
 */
#include "ui/pages/bill/common/bill_list_search.h"

#include "common/utils/i_debounce.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/bar/i_search_bar.h"

#include <QPointer>
#include <QTimer>

void BillListSearch::_schedule(int ms, std::function<void()> step)
{
    if (_scheduler) {
        _scheduler(ms, std::move(step));
        return;
    }
    // With scope as its context, Qt drops the step if that object dies before the time is up.
    if (QObject *scope = _searchScope())
        QTimer::singleShot(ms, scope, std::move(step));
}

void BillListSearch::scanCodeCallBack(const QString &code)
{
    if (const ISearchBarController &bar = _searchBar(); bar.setText)
        bar.setText(QString());
    _searchTextRef() = QString();
    _productCodeRef() = code;
    if (const ISearchBarController &bar = _searchBar(); bar.setLabelText)
        bar.setLabelText(code);
    _searchRefresh(true);
}

void BillListSearch::searchChanged(const QString &text)
{
    _searchTextRef() = _typedText(text);
    // Each step keeps its own number: after two changes step 1 finds _searchSerial at 2 and does
    // nothing.
    const quint64 serial = ++_searchSerial;
    auto step = [this, serial] {
        if (serial == _searchSerial)
            _searchRefresh(false);
    };
    if (_scheduler) {
        _scheduler(kSearchDebounceMs, std::move(step));
        return;
    }
    // The program's one value-change timer: the next change anywhere takes its place.
    QPointer<QObject> scope(_searchScope());
    // The step holds a bare this, so it may run only while the scope object lives.
    if (!scope)
        return;
    IDebounce::debounceValueChange([scope, step = std::move(step)] {
        if (scope)
            step();
    });
}

void BillListSearch::searchSubmitted(const QString &text)
{
    _searchTextRef() = text;
    _searchRefresh(true);
}

void BillListSearch::productCodeCleared()
{
    MineLogUtil::log(QStringLiteral("labelClearOnPress labelClearOnPress"));
    _productCodeRef() = QString();
    if (const ISearchBarController &bar = _searchBar(); bar.setLabelText)
        bar.setLabelText(QString());
    _searchRefresh(false);
}
