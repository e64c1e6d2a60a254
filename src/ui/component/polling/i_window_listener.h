#pragma once
#include <QWidget>

// Sits at the application root, gives it one focus scope and logs the window's close, focus,
// blur and restore events.
class IWindowListener : public QWidget {
    Q_OBJECT
public:
    explicit IWindowListener(QWidget *child, QWidget *parent = nullptr);
    ~IWindowListener() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *e) override;

private:
    void watchWindow();
    QPointer<QWidget> _window;
    bool _wasMinimized = false;
};
