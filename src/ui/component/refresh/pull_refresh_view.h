#pragma once
// The pull-to-refresh list facility: content with a pull-down header slot above it and a load-more
// footer slot at its end (after a list's rows or after a plain view), driven by a RefreshController
// that holds the header and footer states. A drag at the top pulls the header into view; released
// past the header's height it refreshes. A drag that reaches the end of the content loads more.
#include "ui/base/refresh_controller.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractScrollArea;
class QMouseEvent;
class QScrollBar;
class QTimer;
class QVariantAnimation;

struct PullRefreshOptions {
    bool enablePullDown = true;
    bool enablePullUp = false;
    int headerHeight = 60;
    int footerHeight = 60;
    // How long the header stays on screen after a refresh completed (or failed).
    int completeDurationMs = 600;
    ScrollController *scrollController = nullptr;
    // Run before the list handles a wheel turn.
    std::function<void(QEvent *wheel)> onPointerSignal;
    // Told of every press and release over the list, before the list handles it.
    std::function<void(QMouseEvent *)> onPointerButton;
};

class PullRefreshView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDragResistance = 0.5;
    static constexpr int kSpringBackMs = 200;

    PullRefreshView(std::shared_ptr<IRefreshController> controller, PullRefreshOptions options, QWidget *parent = nullptr);

    // The content: a scroll area (a list) or any widget (an empty state). An owned old content is
    // deleted when replaced; one that is not owned is only hidden, for its owner to show again.
    void setContent(QWidget *content, bool owned = true);
    // What was given to setContent.
    QWidget *content() const { return _inner; }
    QAbstractScrollArea *scrollArea() const;
    void setHeader(QWidget *header);
    // The footer ends the content: over a list's last slot (footerSlot gives it, in viewport
    // coordinates), or in the room after a plain view.
    void setFooter(QWidget *footer, std::function<QRect()> footerSlot);
    QWidget *header() const { return _header; }
    QWidget *footer() const { return _footer; }
    void setController(std::shared_ptr<IRefreshController> controller);
    RefreshController *controller() const { return _rc; }

    double pullOffset() const { return _pull; }
    bool atTop() const;
    bool atBottom() const;
    void placeFooter();

signals:
    void refreshRequested();
    void loadingRequested();
    void controllerStateChanged();
    void scrolled(int value, int maximum, int minimum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QScrollBar *bar() const;
    void setPull(double pull);
    void animatePullTo(double target);
    void pullBy(double delta);
    void releasePull();
    void onStateChanged();
    void bindScroll();
    void maybeLoadAtEnd();

    std::shared_ptr<IRefreshController> _controller;
    RefreshController *_rc = nullptr;
    PullRefreshOptions _opt;
    QPointer<QWidget> _content; // the scroll area shown
    QPointer<QWidget> _inner;
    bool _innerOwned = true;
    QPointer<QWidget> _header;
    QPointer<QWidget> _footer;
    std::function<QRect()> _footerSlot;
    QPointer<QWidget> _footerRoom; // after a plain view, with pull-up
    QVariantAnimation *_pullAnim;
    QVariantAnimation *_scrollAnim;
    QTimer *_completeHold;
    double _pull = 0;
    bool _pressed = false;
    bool _dragging = false;
    QPointF _pressPos;
    QPointF _lastPos;
    QMetaObject::Connection _stateConn, _refreshConn, _loadConn;
};
