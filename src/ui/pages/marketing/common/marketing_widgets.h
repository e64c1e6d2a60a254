#pragma once
// The plain text pieces every marketing page builds its rows from: a pixel-sized font and a label
// in one colour.
#include "common/style/i_colors.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>

inline QFont marketingFont(int px, bool bold = false)
{
    QFont f;
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

inline QLabel *marketingLabel(const QString &text, int px, QWidget *parent, const QColor &color = IColors::c_text_title(),
                              bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setFont(marketingFont(px, bold));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}
