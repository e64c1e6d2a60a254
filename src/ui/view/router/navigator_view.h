#pragma once
// The widget that shows a route stack (router/navigator.h): each route's page fills it, dialogs and
// bottom sheets lie over a dimmed barrier, and a page slides in as it is pushed. Also the page a
// route key shows until its real page is registered.
#include "router/i_build_page.h"
#include "router/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class Navigator : public QWidget, public RouteStack {
    Q_OBJECT
public:
    Navigator(NavigatorKey *key, RouteFactory factory, QWidget *parent = nullptr);
    ~Navigator() override;

    // The stack's count of routes, not the paint device's colour depth.
    using RouteStack::depth;

    // Overlay routes; content is owned by the route from now on.
    Route *showDialog(QWidget *content, Route::Completion onComplete, bool barrierDismissible = true);
    Route *showBottomSheet(QWidget *content, Route::Completion onComplete, bool barrierDismissible = true);

signals:
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

    void buildPage(Route *route) override;
    void showPage(Route *route, bool animate) override;
    void hidePage(Route *route) override;
    void updateVisibility() override;
    void notifyStackChanged() override;

private:
    // A dialog or bottom sheet: the content over a barrier that a tap can dismiss.
    Route *showOverRoute(RouteKind kind, RouteSlide slide, QWidget *content, Route::Completion onComplete,
                         bool barrierDismissible);
    void layoutRoute(Route *route);
};

// The page a key shows until its real page is registered.
class RoutePlaceholderPage : public QWidget {
    Q_OBJECT
public:
    RoutePlaceholderPage(const QString &routerKey, const QString &pageName, QWidget *parent = nullptr);
    QString routerKey() const { return _key; }
    QString pageName() const { return _page; }
    QString shownText() const;

private:
    QString _key;
    QString _page;
    QLabel *_label;
};

// Lets the route table show RoutePlaceholderPage for a key without a page (RouteHooks).
void installNavigatorViews();
