/*
 * Paints and scrolls a sectioned list by hand, with a pinned section header and a letter bar at
 * the right edge. setRows stores the rows, collects the section letters and has relayout compute
 * the top of each row; hit testing, jumping and painting all work from those tops and the scroll
 * bar's value. The rows must arrive sorted with opensSection set, as Address::getCodeList delivers
 * them. A press is decided once, as letter bar or list, and the moves and the release that follow
 * keep to that decision.
 */
#include "ui/component/picker/address/index_code_list.h"

#include "common/style/i_colors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

IndexCodeList::IndexCodeList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the letter bar stands where a scroll bar would
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    // Without tracking, moves arrive only while a button is down, which mouseMoveEvent relies on
    // for the letter bar.
    viewport()->setMouseTracking(false);
}

void IndexCodeList::setCodeRows(const QList<CCode> &rows, const QString &currentCode)
{
    // Selects the second way of painting, with the code at the right and the current row found by
    // code. The checked name is therefore left empty.
    _showCodes = true;
    _current = currentCode;
    setRows(rows, QString());
}

// The scroll value is not reset; relayout only brings it into the new range.
void IndexCodeList::setRows(const QList<CCode> &rows, const QString &checkedName)
{
    _rows = rows;
    _checked = checkedName;
    _letters.clear();
    for (const CCode &r : _rows)
        if (r.opensSection)
            _letters << r.tag;
    relayout();
    viewport()->update();
}

// A top is where the row's block starts, header included if it opens a section. With header height
// H and row height R, the tags A, A, B give the tops 0, H+R and H+2R and a total of 2H+3R.
void IndexCodeList::relayout()
{
    _tops.clear();
    int y = 0;
    for (const CCode &r : _rows) {
        _tops << y;
        y += (r.opensSection ? kHeader : 0) + kRow;
    }
    _height = y;
    // Clamped at 0 so that content shorter than the viewport does not scroll.
    verticalScrollBar()->setRange(0, qMax(0, _height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kRow);
}

void IndexCodeList::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The scroll range depends on the viewport's height, so it is computed again.
    relayout();
}

QRectF IndexCodeList::barRect() const
{
    // 18 pixels per letter, centred vertically: 10 letters in a viewport 600 high make a bar of
    // 180 starting at 210. letterAt and paintEvent use the same 18 and have to change with it.
    const double h = _letters.size() * 18.0;
    return QRectF(viewport()->width() - kBarWidth, (viewport()->height() - h) / 2, kBarWidth, h);
}

QString IndexCodeList::letterAt(double y) const
{
    const QRectF bar = barRect();
    if (_letters.isEmpty())
        return QString();
    // Clamping keeps a finger beyond either end on the first or last letter. With the bar starting
    // at 210, y = 250 gives int(40 / 18) = 2, the third letter. An empty list has returned before,
    // as the upper bound would be -1.
    const int i = qBound(0, int((y - bar.top()) / 18.0), int(_letters.size()) - 1);
    return _letters.at(i);
}

void IndexCodeList::jumpToLetter(const QString &letter)
{
    for (int i = 0; i < _rows.size(); ++i)
        if (_rows[i].opensSection && _rows[i].tag == letter) {
            // Brings the section's header to the top; near the end the scroll bar stops at its
            // maximum, so the header may stay lower.
            verticalScrollBar()->setValue(_tops[i]);
            break;
        }
    viewport()->update();
}

int IndexCodeList::rowAt(int y) const
{
    const int cy = y + verticalScrollBar()->value();
    for (int i = 0; i < _rows.size(); ++i) {
        // Headers are not part of a row, so a point on one matches nothing and gives -1.
        const int top = _tops[i] + (_rows[i].opensSection ? kHeader : 0);
        if (cy >= top && cy < top + kRow)
            return i;
    }
    return -1;
}

// Finds the last section that starts at or above the top edge. The tops ascend, so the scan can
// stop at the first one below it; without rows the result is -1.
int IndexCodeList::pinnedRow() const
{
    const int off = verticalScrollBar()->value();
    int row = -1;
    for (int i = 0; i < _rows.size() && _tops[i] <= off; ++i)
        if (_rows[i].opensSection)
            row = i;
    return row;
}

QString IndexCodeList::pinnedTag() const
{
    const int row = pinnedRow();
    return row < 0 ? QString() : _rows[row].tag;
}

// The pinned header stays at 0 until the next section's header comes closer than one header
// height, and is then pushed up by it. If kHeader were 30 and the next header lay 10 below the
// edge, the result would be 10 - 30 = -20.
int IndexCodeList::pinnedHeaderTop() const
{
    const int row = pinnedRow();
    if (row < 0)
        return 0;
    const int off = verticalScrollBar()->value();
    for (int j = row + 1; j < _rows.size(); ++j)
        if (_rows[j].opensSection)
            return qMin(0, _tops[j] - off - kHeader);
    return 0;
}

void IndexCodeList::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const int off = verticalScrollBar()->value();
    const int w = viewport()->width();
    QFont f = font();
    f.setPixelSize(16);
    QFont headerFont = f;
    headerFont.setPixelSize(14);
    // Binary search would do; sections are short enough that a scan from the first visible row is cheap.
    for (int i = 0; i < _rows.size(); ++i) {
        int y = _tops[i] - off;
        const int h = (_rows[i].opensSection ? kHeader : 0) + kRow;
        // Rows above the viewport are skipped, and the first one below it ends the loop, since the
        // tops only grow.
        if (y + h < 0)
            continue;
        if (y > viewport()->height())
            break;
        if (_rows[i].opensSection) {
            p.fillRect(QRect(0, y, w, kHeader), IColors::c_background());
            p.setFont(headerFont);
            p.setPen(IColors::c_text_gray());
            p.drawText(QRect(16, y, w - 32, kHeader), Qt::AlignVCenter | Qt::AlignLeft, _rows[i].tag);
            y += kHeader;
        }
        p.setFont(f);
        if (_showCodes) {
            const bool current = _rows[i].code == _current;
            const QRect text(16, y, w - 16 - kBarWidth - 12, kRow);
            const int codeWidth = p.fontMetrics().horizontalAdvance(_rows[i].code);
            p.setPen(current ? IColors::c_main_default() : IColors::c_text_black(Opa::p80));
            // The name gets the width the code leaves over, less a gap of 12, and is elided there
            // so that the two do not overlap.
            p.drawText(text.adjusted(0, 0, -codeWidth - 12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(_rows[i].name, Qt::ElideRight, text.width() - codeWidth - 12));
            p.setPen(current ? IColors::c_main_default() : IColors::c_text_gray());
            p.drawText(text, Qt::AlignVCenter | Qt::AlignRight, _rows[i].code);
            // The line is left out under the last row of a section, where the next header
            // separates already, but is drawn under the very last row.
            const bool sameTagNext = i + 1 < _rows.size() && _rows[i + 1].tag == _rows[i].tag;
            if (sameTagNext || i + 1 == _rows.size())
                p.fillRect(QRect(16, y + kRow - 1, w - 16, 1), IColors::c_line());
            continue;
        }
        // The match is by name because town and province rows carry no code.
        const bool checked = !_checked.isEmpty() && _rows[i].name == _checked;
        p.setPen(checked ? IColors::c_main_default() : QColor(Qt::black));
        p.drawText(QRect(16, y, w - 80, kRow), Qt::AlignVCenter | Qt::AlignLeft, _rows[i].name);
        if (checked) {
            QPen pen(IColors::c_main_default(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            const double cx = w - kBarWidth - 28, cy = y + kRow / 2.0;
            p.drawPolyline(QPolygonF({QPointF(cx - 7, cy), QPointF(cx - 2, cy + 5), QPointF(cx + 7, cy - 5)}));
        }
        p.fillRect(QRect(16, y + kRow - 1, w - 16, 1), IColors::c_line());
    }
    // The header of the section at the top stays where it is while its rows scroll under it.
    const int pinned = pinnedRow();
    if (pinned >= 0) {
        const int y = pinnedHeaderTop();
        p.fillRect(QRect(0, y, w, kHeader), IColors::c_background());
        p.setFont(headerFont);
        p.setPen(IColors::c_text_gray());
        p.drawText(QRect(16, y, w - 32, kHeader), Qt::AlignVCenter | Qt::AlignLeft, _rows[pinned].tag);
    }
    // The index bar and the bubble of the touched letter.
    const QRectF bar = barRect();
    QFont small = f;
    small.setPixelSize(12);
    p.setFont(small);
    for (int i = 0; i < _letters.size(); ++i) {
        const QRectF cell(bar.left(), bar.top() + i * 18.0, bar.width(), 18);
        const bool touched = _letters[i] == _touched;
        if (touched) {
            QColor mark = IColors::c_main_default();
            mark.setAlphaF(0.15);
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawEllipse(QRectF(cell.center() - QPointF(8, 8), QSizeF(16, 16)));
        }
        p.setPen(touched ? IColors::c_main_default() : IColors::c_text_gray());
        p.drawText(cell, Qt::AlignCenter, _letters[i]);
    }
    // _touched is filled only while a press that began on the letter bar lasts, so the bubble
    // vanishes on release.
    if (!_touched.isEmpty()) {
        const QRectF bubble((w - kBubble) / 2.0, (viewport()->height() - kBubble) / 2.0, kBubble, kBubble);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 140));
        p.drawRoundedRect(bubble, 8, 8);
        QFont big = f;
        big.setPixelSize(32);
        p.setFont(big);
        p.setPen(Qt::white);
        p.drawText(bubble, Qt::AlignCenter, _touched);
    }
}

void IndexCodeList::mousePressEvent(QMouseEvent *e)
{
    _dragging = false;
    // The touch area reaches 6 pixels further left than the painted bar, which makes the narrow
    // strip easier to hit.
    _onBar = barRect().adjusted(-6, 0, 0, 0).contains(e->position());
    if (_onBar) {
        _touched = letterAt(e->position().y());
        jumpToLetter(_touched);
        return;
    }
    _pressPos = e->position();
    // Dragging is measured from this value and the press point instead of from move to move, so
    // rounding to whole pixels does not add up.
    _pressScroll = verticalScrollBar()->value();
    _pressedRow = rowAt(int(e->position().y()));
}

void IndexCodeList::mouseMoveEvent(QMouseEvent *e)
{
    // The press began on the bar, so letters go on changing even if the finger drifts sideways off
    // it.
    if (_onBar) {
        const QString l = letterAt(e->position().y());
        if (l != _touched) {
            _touched = l;
            jumpToLetter(l);
        }
        return;
    }
    if (!(e->buttons() & Qt::LeftButton))
        return;
    const double dy = e->position().y() - _pressPos.y();
    // Small movements below the platform's drag distance still count as a tap. Once passed, the
    // flag stays set until release, so returning to the start does not turn a drag into a tap.
    if (!_dragging && qAbs(dy) >= QApplication::startDragDistance())
        _dragging = true;
    if (_dragging) {
        // Content follows the finger: pressed at scroll 100 and moved down by 40, the value
        // becomes 60.
        verticalScrollBar()->setValue(_pressScroll - int(dy));
        viewport()->update();
    }
}

void IndexCodeList::mouseReleaseEvent(QMouseEvent *e)
{
    if (_onBar) {
        _onBar = false;
        _touched.clear();
        viewport()->update();
        return;
    }
    const bool dragged = _dragging;
    _dragging = false;
    const int row = rowAt(int(e->position().y()));
    // A tap needs press and release on the same row without a drag. The test for row >= 0 matters
    // because a press and release on headers would give -1 both times and compare equal.
    if (!dragged && row >= 0 && row == _pressedRow && onTapRow)
        onTapRow(row);
    _pressedRow = -1;
}
