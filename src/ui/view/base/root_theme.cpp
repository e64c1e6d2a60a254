#include "ui/view/base/root_theme.h"

#include "common/style/i_colors.h"

#include <QApplication>
#include <QPalette>

void applyRootTheme()
{
    QPalette p = QApplication::palette();
    const QColor main = IColors::c_main_default();
    QColor selection = main;
    selection.setAlpha(60);
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Highlight, selection);
    p.setColor(QPalette::HighlightedText, IColors::c_text_title());
    p.setColor(QPalette::Link, main);
    // One theme, light and dark alike.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Highlight, selection);
    QApplication::setPalette(p);
}
