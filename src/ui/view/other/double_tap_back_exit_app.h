#pragma once
// Wraps the tab frame's body and refuses every back request (the Back key, the mouse's back
// button) while it is shown, so the frame's route can never be left that way.
#include <QPointer>
#include <QWidget>

class DoubleTapBackExitApp : public QWidget {
    Q_OBJECT
public:
    explicit DoubleTapBackExitApp(QWidget *child, QWidget *parent = nullptr);
    ~DoubleTapBackExitApp() override;

    QWidget *child() const { return _child.data(); }
    // A back request reached the wrapper; gives whether a pop happened (never).
    bool onBackRequest();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> _child;
};
