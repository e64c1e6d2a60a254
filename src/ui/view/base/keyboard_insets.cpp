/*
 * Tracks the keyboard's covered height and adjusts layouts to it. Both input method signals and
 * setReported lead to platformChanged, which compares bottom() with the last known height and
 * emits changed when it differs. Each keepClear call hangs its own handler on that signal.
 */
#include "ui/view/base/keyboard_insets.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLayout>
#include <QScrollArea>
#include <QTimer>

KeyboardInsets &KeyboardInsets::instance()
{
    static KeyboardInsets *insets = new KeyboardInsets;
    return *insets;
}

KeyboardInsets::KeyboardInsets()
{
    if (QInputMethod *im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::keyboardRectangleChanged, this, &KeyboardInsets::platformChanged);
        connect(im, &QInputMethod::visibleChanged, this, &KeyboardInsets::platformChanged);
    }
    _last = bottom();
}

int KeyboardInsets::bottom() const
{
    // A reported height wins over the platform until nullopt is set; a negative one counts as 0.
    if (_reported)
        return std::max(0, *_reported);
    const QInputMethod *im = QGuiApplication::inputMethod();
    if (!im || !im->isVisible())
        return 0;
    return std::max(0, int(im->keyboardRectangle().height()));
}

void KeyboardInsets::setReported(std::optional<int> height)
{
    _reported = height;
    platformChanged();
}

void KeyboardInsets::platformChanged()
{
    const int now = bottom();
    // Rectangle and visibility often change together; this keeps the second signal from announcing
    // the same height again.
    if (now == _last)
        return;
    _last = now;
    emit changed(now);
}

void KeyboardInsets::keepClear(QWidget *w, QScrollArea *scroll)
{
    QLayout *layout = w ? w->layout() : nullptr;
    if (!layout)
        return;
    // Read once, so heights never add up: with a base of 12, a keyboard of 300 gives 312, and
    // hiding it gives 12 again. A bottom margin set on the layout later is overwritten at the next
    // change.
    const QMargins base = layout->contentsMargins();
    QPointer<QWidget> guard(w);
    QPointer<QScrollArea> area(scroll);
    const auto showFocused = [area] {
        QWidget *focus = QApplication::focusWidget();
        if (area && area->widget() && focus && area->widget()->isAncestorOf(focus))
            area->ensureWidgetVisible(focus, 0, 16);
    };
    const auto apply = [guard, base, showFocused](int bottom) {
        if (!guard || !guard->layout())
            return;
        QMargins m = base;
        m.setBottom(base.bottom() + bottom);
        guard->layout()->setContentsMargins(m);
        if (bottom > 0)
            // After the layout has taken the new margin.
            QTimer::singleShot(0, guard, showFocused);
    };
    connect(&instance(), &KeyboardInsets::changed, w, apply);
    if (scroll)
        connect(qApp, &QApplication::focusChanged, w, [showFocused] {
            if (instance().bottom() > 0)
                showFocused();
        });
    // A keyboard that is already up sends no change, so the margin is set once here.
    apply(instance().bottom());
}
