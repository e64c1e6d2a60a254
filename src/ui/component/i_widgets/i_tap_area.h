#pragma once
// A plain area that runs a function on a left click released over it (rows and backdrops that
// answer a tap anywhere on them; their children pass the click on).
#include <QMouseEvent>
#include <QWidget>
#include <functional>

class ITapArea : public QWidget {
public:
    ITapArea(std::function<void()> onTap, QWidget *parent = nullptr) : QWidget(parent), _onTap(std::move(onTap)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};
