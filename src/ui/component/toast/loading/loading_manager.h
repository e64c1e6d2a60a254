#pragma once
#include "ui/component/toast/loading/custom_loading_stack.h"

#include <QObject>
#include <QPointer>
#include <optional>

class LoadingOverlayBuilder;
class QTimer;

struct LoadingShowArgs {
    std::function<QWidget *(QWidget *parent)> indicator; // empty: the white spinner
    QString text;
    double topOfEnable = 0;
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
    // Counts every box shown (loading or toast). A caller that keeps the number it saw right after
    // its own show can end that box alone: dismissIfShown does nothing once another box came.
    static quint64 shownSerial();
    static void dismissIfShown(quint64 serial);

    // Wraps the application's content in the overlay that shows the box.
    static QWidget *builder(QWidget *content);

    // What is shown now (tests and the overlay read it).
    static const std::optional<LoadingBoxSet> &currentBox();
    static CustomLoadingStack *currentWidget();
    static bool isTimerActive();
    static int timerIntervalMs();

    void _runTimer(double seconds);
    void _cancelTimer();
    void setOverlayEntry(LoadingOverlayBuilder *entry);
    LoadingOverlayBuilder *overlayEntry() const { return _entry; }

signals:
    // A toast went up (its text); it stays for its seconds unless another box replaces it.
    void toastShown(const QString &text);

private:
    LoadingManager();
    void rebuild();

    QPointer<LoadingOverlayBuilder> _entry;
    std::optional<LoadingBoxSet> _box;
    QTimer *_timer = nullptr;
    quint64 _shownSerial = 0;
};

// Puts the loading box above the application's content.
class LoadingOverlayBuilder : public QWidget {
    Q_OBJECT
public:
    explicit LoadingOverlayBuilder(QWidget *child = nullptr, QWidget *parent = nullptr);
    ~LoadingOverlayBuilder() override;
    QWidget *child() const { return _child; }
    CustomLoadingStack *box() const { return _box; }
    void rebuild(const std::optional<LoadingBoxSet> &set);

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QPointer<QWidget> _child;
    QPointer<CustomLoadingStack> _box;
};
