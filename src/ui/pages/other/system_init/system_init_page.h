#pragma once
#include <QWidget>

// The white page at the bottom of the main navigator's stack.
class SystemInitPage : public QWidget {
    Q_OBJECT
public:
    explicit SystemInitPage(QWidget *parent = nullptr);
};
