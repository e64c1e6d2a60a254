#pragma once
// Builds a view's content again from its controller a turn of the event loop later, once per
// turn (a control may notify from inside its own tap), and never under a pressed finger. A
// rebuild between a press and its lift takes away the control the press went to, and the lift
// then reaches nothing: the tap is lost. That happens when an answer lands while the clerk's
// finger is down, more often on a slow till or a slow cloud. So the rebuild waits until no button
// is held, the lift delivered first (a long press gives up waiting after kLongestWaitMs).
#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <initializer_list>

class QWidget;
class RxBase;

class RebuildLater : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 30;
    static constexpr int kLongestWaitMs = 3000;

    // Lives as long as view; rebuild is what the view runs.
    RebuildLater(QWidget *view, std::function<void()> rebuild);
    // The same, asked again whenever one of values changes.
    RebuildLater(QWidget *view, std::initializer_list<RxBase *> values, std::function<void()> rebuild);

    void follow(std::initializer_list<RxBase *> values);
    void request();
    bool isPending() const { return _pending; }

private:
    void run();

    std::function<void()> _rebuild;
    bool _pending = false;
    QElapsedTimer _waiting;
};
