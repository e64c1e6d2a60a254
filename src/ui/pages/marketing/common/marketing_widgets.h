/*
 * Makes fonts and coloured labels, and paints a row of rounded pills that wraps to the width it
 * gets. In the pill widget rects does the whole layout; the height, the size hint and the painting
 * all ask it, so they agree on where lines break.
 */
#pragma once
// The plain text pieces every marketing page builds its rows from: a pixel-sized font and a label
// in one colour.
#include "common/style/i_colors.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>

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
    // The colour is set on a copy of the label's palette, which is then put back.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// The label of an activity: pills left to right, wrapping, each line centred, 16 between pills
// and 8 between lines.
class MarketingPillFlow : public QWidget {
public:
    MarketingPillFlow(const QStringList &pills, QColor color, int px, QWidget *parent)
        : QWidget(parent), _pills(pills), _color(color), _px(px)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true); // more pills than fit take more lines
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const QList<QRect> r = rects(w);
        // QRect::bottom is top + height - 1, hence the 1; the last pill lies on the lowest line.
        return r.isEmpty() ? 0 : r.last().bottom() + 1;
    }
    QSize sizeHint() const override { return QSize(300, heightForWidth(300)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(marketingFont(_px));
        const QList<QRect> r = rects(width());
        for (int i = 0; i < r.size(); ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(_color);
            p.drawRoundedRect(r[i], r[i].height() / 2.0, r[i].height() / 2.0);
            p.setPen(Qt::white);
            p.drawText(r[i], Qt::AlignCenter, _pills[i]);
        }
    }

private:
    QList<QRect> rects(int width) const
    {
        // Must be the font paintEvent draws with, or the texts would not fit their pills.
        const QFontMetrics fm(marketingFont(_px));
        const int h = fm.height() + 10, hGap = 16, vGap = 8;
        QList<QRect> out;
        QList<QRect> line;
        int y = 0, used = 0;
        // Centres the collected line and moves it to the result. With width 300 and pills of 100
        // and 120, used is 236, so they start at 32 and 148.
        auto flush = [&] {
            int x = (width - used) / 2;
            for (QRect r : line) {
                r.moveLeft(x);
                x += r.width() + hGap;
                out << r;
            }
            line.clear();
            used = 0;
        };
        for (const QString &t : _pills) {
            const int w = fm.horizontalAdvance(t) + 24;
            // After those two a pill of 90 would need 342 of 300 and starts a new line. A pill
            // wider than the widget still gets a line of its own, because an empty line takes
            // whatever comes.
            if (!line.isEmpty() && used + hGap + w > width) {
                flush();
                y += h + vGap;
            }
            used += (line.isEmpty() ? 0 : hGap) + w;
            line << QRect(0, y, w, h);
        }
        // The loop leaves its last line unflushed. Pills come out in their original order, and
        // paintEvent relies on that to pair rectangle i with text i.
        flush();
        return out;
    }

    QStringList _pills;
    QColor _color;
    int _px;
};
