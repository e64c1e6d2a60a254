#pragma once
// Small widget pieces the pages share.
#include <QLabel>
#include <functional>

class QLayout;

// A label that runs a function on a left click released over it.
class ITapLabel : public QLabel {
    Q_OBJECT
public:
    ITapLabel(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);
    explicit ITapLabel(std::function<void()> onTap, QWidget *parent = nullptr) : ITapLabel(QString(), std::move(onTap), parent) {}

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void()> _onTap;
};

namespace IWidgetUtil {
// Empties a layout built again from scratch: its widgets go later (a tap may still run in one),
// nested layouts are emptied too.
void clearLayout(QLayout *layout);
} // namespace IWidgetUtil
