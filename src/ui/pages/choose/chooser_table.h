#pragma once
// The desktop choosers' table: a heading row and rows painted into the model/view list of the
// pull-to-refresh control, columns sized by flex.
#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

struct ChooserColumn {
    QString heading;
    int flex = 1;
    Qt::Alignment headingAlign = Qt::AlignCenter;
    Qt::Alignment cellAlign = Qt::AlignCenter;
};

struct ChooserCell {
    QString text;
    QColor color;      // invalid: the title colour
    bool bold = false;
};

class ChooserTable {
public:
    static constexpr int kRowHeight = 56;
    static constexpr int kHeaderHeight = 44;
    static constexpr int kPaddingH = 16;

    static QList<QRect> columnRects(const QRect &row, const QList<ChooserColumn> &columns);
    // One row: a highlighted background when chosen, the cells, the divider.
    static void paintRow(QPainter &p, const QRect &row, const QList<ChooserColumn> &columns, const QList<ChooserCell> &cells,
                         bool highlighted);
};

// The heading row.
class ChooserTableHeader : public QWidget {
    Q_OBJECT
public:
    explicit ChooserTableHeader(QList<ChooserColumn> columns, QWidget *parent = nullptr);
    const QList<ChooserColumn> &columns() const { return _columns; }
    QStringList headings() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<ChooserColumn> _columns;
};

// Texts of the phone rows: the search text drawn in the main colour where it occurs.
class ChooserText {
public:
    static QFont titleFont();
    static QFont secondaryFont();
    static void drawHighlighted(QPainter &p, const QRect &rect, const QString &text, const QString &match, const QFont &font,
                                const QColor &color);
};
