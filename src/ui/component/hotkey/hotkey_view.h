#pragma once
#include "common/utils/i_hotkey.h"

#include "ui/view/base/svg_picture.h"

#include <QWidget>

// The help panel that lists the cashier's hot keys. Esc or the close icon asks to close it.
class HotkeyView : public QWidget {
    Q_OBJECT
public:
    explicit HotkeyView(QWidget *parent = nullptr);

    // The panel's key scope: Esc closes, every other key does nothing here.
    void hotkeyCallBack(Hotkey key);
    // The panel's background picture, drawn covering it.
    const SvgPicture &background() const { return _background; }

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    SvgPicture _background;
};
