#pragma once
// An alphabetical list of CCode rows: a grey header above the first row of each section (the
// header of the section at the top stays pinned while it scrolls), a side bar of the letters
// present, and a bubble with the touched letter. A finger drags the rows; a press and release
// without a move taps one. Only visible rows are drawn.
#include "ui/component/picker/address/c_code.h"

#include <QAbstractScrollArea>
#include <functional>

class IndexCodeList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeader = 40, kRow = 48, kBubble = 72, kBarWidth = 24;

    explicit IndexCodeList(QWidget *parent = nullptr);

    // Rows with a check mark on the one named checkedName.
    void setRows(const QList<CCode> &rows, const QString &checkedName);
    // Rows with the code at the right in grey; the row of currentCode shows both texts in the main
    // colour. A divider closes a section's rows and the last row.
    void setCodeRows(const QList<CCode> &rows, const QString &currentCode);
    const QList<CCode> &rows() const { return _rows; }
    QStringList letters() const { return _letters; }
    // Top of the row (its header included) in content coordinates.
    int rowTop(int index) const { return _tops.value(index); }
    int contentHeight() const { return _height; }
    // Scrolls so that the section of the letter is at the top (the index bar's touch).
    void jumpToLetter(const QString &letter);
    QString touchedLetter() const { return _touched; }
    int rowAt(int y) const; // y in viewport coordinates; -1 outside every row
    // The section header painted at the top (empty when no row is on screen) and where its top is
    // (0, or above it while the next section's header pushes it away).
    QString pinnedTag() const;
    int pinnedHeaderTop() const;
    bool showsCodes() const { return _showCodes; }
    bool isDragging() const { return _dragging; }

    std::function<void(int index)> onTapRow;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void relayout();
    int pinnedRow() const;
    QRectF barRect() const;
    QString letterAt(double y) const;

    QList<CCode> _rows;
    QList<int> _tops;
    QStringList _letters;
    QString _checked;
    QString _touched;
    int _height = 0;
    QString _current;
    bool _showCodes = false;
    bool _onBar = false;
    int _pressedRow = -1;
    bool _dragging = false;
    QPointF _pressPos;
    int _pressScroll = 0;
};
