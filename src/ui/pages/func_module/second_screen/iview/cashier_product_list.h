#pragma once
// The cart's lines on the customer-facing window: one view that paints its rows (no widget per
// line). A change lays out only the rows of the lines that changed; painting touches only the
// rows in sight, so the cost of a change does not grow with the cart.
#include "ui/pages/func_module/second_screen/iview/cashier_product_cell.h"

#include <QAbstractScrollArea>
#include <memory>
#include <vector>

class IBrowserPhotosCell;
class ScrollController;

namespace second_screen {

class CashierProductList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CashierProductList(QWidget *parent = nullptr);
    ~CashierProductList() override;

    // The lines of the next message: a line that looks as before keeps its row. Gives the rows
    // made. `changed`, when given, are the only lines that may differ from those shown
    // (ascending): no other shown line is looked at.
    int showLines(const QList<SaleItem> &items, int priceDigits, int qtyDigits, const QList<int> *changed = nullptr);
    int count() const { return int(_rows.size()); }
    const CashierProductCell &row(int i) const { return *_rows[size_t(i)]; }
    // Where row i is drawn in the viewport now (above or below it when scrolled out of sight).
    QRect rowRect(int i) const;
    // Every row's texts, top to bottom, as drawn.
    QStringList texts() const;

    // As a scroll area over a column of the rows would ask: the rows' own size, bounded.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

public:
    // The list follows the scroll controller's moves and reports its extent to it.
    void bindScroll(ScrollController *scroll);
    // Row i's photo cell (read-only: a tap on it does nothing).
    IBrowserPhotosCell *photo(int i) const { return i >= 0 && size_t(i) < _photos.size() ? _photos[size_t(i)] : nullptr; }

private:
    void layoutRows();
    int heightAt(int width) const;
    // The photo cells of the rows given (every row by default) made to match them, and placed.
    void syncPhotos(const QList<int> *rows = nullptr);
    void placePhotos(const QList<int> *rows = nullptr);

    std::vector<std::unique_ptr<CashierProductCell>> _rows;
    QList<int> _tops; // each row's top in the content, then the content's height
    int _rowWidth = 0;
    QSize _laidFor; // the viewport's largest size the rows were laid out for
    int _priceDigits = -1, _qtyDigits = -1; // of the rows shown
    QWidget *_chip = nullptr; // hidden: draws the variant tags in their own style
    std::vector<IBrowserPhotosCell *> _photos; // one per row, over its painted place
};

} // namespace second_screen
