#pragma once
// Small pieces the merchant, staff, role and account screens share: the white panel, labels,
// bordered buttons and the check cell of the permission tables.
#include "ui/pages/shared/common_list_item.h"

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

class ICustomButton;
class QPainter;
class QVBoxLayout;

namespace settingkit {

// A white panel with rounded corners.
QWidget *panel(const QString &objectName, QWidget *parent = nullptr);
QLabel *label(const QString &text, int pixelSize = 16, QColor color = QColor(0, 0, 0), int weight = 400, QWidget *parent = nullptr);
// A bordered white button (filled in the main colour when primary).
ICustomButton *button(const QString &text, std::function<void()> onTap, const QString &objectName, bool primary = false,
                      int fontSize = 16, QWidget *parent = nullptr);
// The white panel filling host, and the column laid inside it (margins 16) for a table view.
QVBoxLayout *tablePanel(QWidget *host, const QString &objectName, int spacing);
// The "新增…" button above a table: main-colour text and border, the add icon.
ICustomButton *addButton(const QString &text, std::function<void()> onTap, const QString &objectName, QWidget *parent);
// One column of a table: heading, cell text and share of the width.
CommonListItem tableColumn(const QString &title, const QString &text, int flex);
// A button-sized empty slot that keeps the others in place.
QWidget *placeholder(int width = 64, int height = 32, QWidget *parent = nullptr);
// Clicks the widget's centre as a tap would (tests and keyboard users).
void tap(QWidget *w);

// Bordered buttons painted in one line inside a table cell, from its left edge; an empty label is
// an invisible slot that keeps the following buttons in place.
struct ActionSlots {
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;
    static constexpr int kGap = 8;
    static void paint(QPainter &p, const QRect &cell, const QStringList &labels, int fontSize = 16);
    // The slot under a point of the cell (cell coordinates), -1 for none.
    static int hit(const QPoint &posInCell, int count);
    // Where slot i lies inside a cell of the given height.
    static QRect slotRect(int i, int cellHeight);

    // The same buttons as one group centred in the cell (cell coordinates for hit and slot).
    static void paintCentred(QPainter &p, const QRect &cell, const QStringList &labels, int fontSize = 16);
    static int hitCentred(const QPoint &posInCell, int count, const QSize &cell);
    static QRect centredSlotRect(int i, int count, const QSize &cell);
};

} // namespace settingkit

// A square check box followed by its label; holds only what it shows.
class SettingCheckCell : public QWidget {
    Q_OBJECT
public:
    SettingCheckCell(QString text, std::function<void()> onTap, QWidget *parent = nullptr);
    void setState(bool checked, bool enabled);
    bool isChecked() const { return _checked; }
    bool isCellEnabled() const { return _enabled; }
    QString text() const { return _text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString _text;
    std::function<void()> _onTap;
    bool _checked = false;
    bool _enabled = true;
};
