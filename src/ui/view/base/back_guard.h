#pragma once
// The system back on a page that may not simply be popped (a back gesture, the Back key, the
// mouse's back button, a navigator's back request): the page's own back action runs instead, and
// the route stays unless that action closes it. Explicit pops are not asked.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class BackGuard : public QObject {
    Q_OBJECT
public:
    // Guards page from now on; the guard lives as long as the page.
    static BackGuard *install(QWidget *page, std::function<void()> onBack);

    // A system back reaching the page: runs the back action when the page's route is on top.
    bool request();
    int requests() const { return _requests; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    BackGuard(QWidget *page, std::function<void()> onBack);
    void bindRoute();

    QPointer<QWidget> _page;
    std::function<void()> _onBack;
    bool _bound = false;
    int _requests = 0;
};
