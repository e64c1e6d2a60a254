#pragma once
// The one loading or toast box of the application and its timer. Widget-free on purpose:
// controllers reach it; the overlay that draws the box is in loading_overlay.h, and the widgets
// are made through LoadingViews, which installToastViews() (toast_view.h) fills at start-up.
#include "ui/component/toast/loading/loading_box_set.h"

#include <QObject>
#include <functional>
#include <optional>

class CustomLoadingStack;
class QTimer;
class QWidget;

struct LoadingShowArgs {
    std::function<QWidget *(QWidget *parent)> indicator; // empty: the white spinner
    QString text;
    double topOfEnable = 0;
    std::optional<double> progress; // set by a progress box: the fraction its bar shows
};

// The widget that shows the box; the manager tells it each change.
class LoadingBoxHost {
public:
    virtual ~LoadingBoxHost() = default;
    virtual void rebuild(const std::optional<LoadingBoxSet> &set) = 0;
    virtual CustomLoadingStack *box() const = 0;
};

// The makers of the box's widgets. Unset, a box still counts as shown but draws no indicator,
// and builder hands the content back unwrapped.
struct LoadingViews {
    std::function<QWidget *(QWidget *content)> overlay;
    std::function<QWidget *(QWidget *parent)> spinner;
    // The progress bar under "正在加载", filling from `from` to `to`; onEnd when the fill ends.
    std::function<QWidget *(double from, double to, std::function<void()> onEnd, QWidget *parent)> progress;

    static LoadingViews &instance();
};

// Owns the one box over the whole application (loading or toast) and its one timer.
class LoadingManager : public QObject {
    Q_OBJECT
public:
    static LoadingManager *instance();

    static void showLoading(bool enable, double seconds, const LoadingShowArgs &args = {});
    static void showToast(const QString &text, double seconds);
    // Safe when nothing is shown; the router calls it before it opens a page.
    static void dismiss();
    // Ends a loading box only; a toast stays up for its time.
    static void dismissLoading();

    // Wraps the application's content in the overlay that shows the box.
    static QWidget *builder(QWidget *content);

    // What is shown now (tests and the overlay read it).
    static const std::optional<LoadingBoxSet> &currentBox();
    static CustomLoadingStack *currentWidget();
    static bool isTimerActive();
    static int timerIntervalMs();

    void _runTimer(double seconds);
    void _cancelTimer();
    void setOverlayEntry(LoadingBoxHost *entry);
    LoadingBoxHost *overlayEntry() const;

signals:
    // Test seam: a toast went up (its text). Only tests listen: a toast that a later box replaces
    // at once is otherwise gone before a test can look.
    void toastShown(const QString &text);

private:
    LoadingManager();
    void rebuild();

    LoadingBoxHost *_entry = nullptr; // the host takes itself out as it goes
    std::optional<LoadingBoxSet> _box;
    QTimer *_timer = nullptr;
};
