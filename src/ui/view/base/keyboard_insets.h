#pragma once
// How much of the window's bottom an on-screen keyboard covers, and the small helper that keeps a
// panel clear of it. The height comes from the platform's input panel (Qt's input method); where
// the platform has none (a desktop without a touch keyboard) it is 0 unless something reports one.
#include <QObject>
#include <QPointer>
#include <optional>

class QScrollArea;
class QWidget;

class KeyboardInsets : public QObject {
    Q_OBJECT
public:
    static KeyboardInsets &instance();

    // The covered height in the window's pixels (0 while no keyboard shows).
    int bottom() const;
    // A keyboard shown by something the input method does not know (a stand-in, a test); nullopt
    // hands the answer back to the platform.
    void setReported(std::optional<int> height);

    // Keeps w's layout bottom margin at its own margin plus the keyboard's height, so the panel
    // moves up with the keyboard; with scroll, the focused field inside it stays in view.
    static void keepClear(QWidget *w, QScrollArea *scroll = nullptr);

signals:
    void changed(int bottom);

private:
    KeyboardInsets();
    void platformChanged();

    std::optional<int> _reported;
    int _last = 0;
};
