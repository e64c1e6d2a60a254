#pragma once
// The number fields' key panel as a clerk meets it: a focused number field on a touch till opens
// it, and its keyboard closes only when the panel goes (its confirm key or a tap beside it), not
// when the focus is moved away by other means.
#include "common/helper_center/global.h"
#include "ui/component/textfield/number_keyborad/i_number_text_field_follower.h"

#include <QApplication>
#include <QTest>

namespace testkit {

inline NumberKeyboardOverlay *openNumberPanel()
{
    const auto &entries = Global::instance().overlayEntries;
    return entries.isEmpty() ? nullptr : qobject_cast<NumberKeyboardOverlay *>(entries.first().data());
}

// Closes the field's keyboard as a clerk does: a tap on the barrier beside an open number panel,
// else the focus taken elsewhere (the system keyboard closes with it).
inline void closeKeyboard(QWidget *editor)
{
    if (NumberKeyboardOverlay *overlay = openNumberPanel()) {
        const QRect panel = overlay->panel() ? overlay->panel()->geometry() : QRect();
        QPoint at(2, 2);
        if (panel.contains(at))
            at = QPoint(overlay->width() - 3, overlay->height() - 3);
        QTest::mouseClick(overlay, Qt::LeftButton, {}, at);
    } else if (editor) {
        editor->clearFocus();
    }
    QApplication::processEvents();
}

} // namespace testkit
