/*
 * Holds one painted row object per cart line and draws those in the exposed area into the
 * viewport, with a photo widget laid over each row. showLines replaces the rows whose drawn
 * content differs, lets syncPhotos match the photo cells to them, then either has layoutRows
 * measure everything again or repaints just the replaced rows. layoutRows fills _tops and
 * _rowWidth, which rowRect combines with the scroll value into the rectangles that painting and
 * photo placing both use. Scrolling measures nothing: it moves the photos and repaints. bindScroll
 * ties the scroll bar to a controller in both directions.
 */
#include "ui/pages/func_module/second_screen/iview/cashier_product_list.h"

#include "ui/base/refresh_controller.h"
#include "ui/component/photos/i_browser_photos.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVariantAnimation>
#include <algorithm>

namespace second_screen {

CashierProductList::CashierProductList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    // Qt does not erase the viewport before painting under this attribute, so paintEvent has to
    // fill the exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The chip's frame in the style sheet's own drawing (its rounded border), never shown itself.
    auto *chip = new QFrame(this);
    // The name is what the style sheet's selector matches, which keeps the border off other
    // frames.
    chip->setObjectName(QStringLiteral("SecondScreenSpecChip"));
    chip->setStyleSheet(QStringLiteral("#SecondScreenSpecChip { background: white; border: 1px solid #D9D9D9; border-radius: 4px; }"));
    chip->hide();
    _chip = chip;
}

// _photos holds plain pointers: the cells are children of the viewport, so Qt deletes them with
// it.
CashierProductList::~CashierProductList() = default;

int CashierProductList::showLines(const QList<SaleItem> &items, int priceDigits, int qtyDigits, const QList<int> *changed)
{
    // Other decimals change every row.
    if (priceDigits != _priceDigits || qtyDigits != _qtyDigits)
        changed = nullptr;
    _priceDigits = priceDigits;
    _qtyDigits = qtyDigits;
    int made = 0;
    const int had = int(_rows.size());
    // Another number of lines changes the content's height and the scroll range, so it forces a
    // full layout.
    bool moved = had != items.size();
    // The lines to look at: the changed ones, then every one past the rows shown.
    QList<int> looked;
    if (changed) {
        // Places past the rows shown are left to the next loop, so no line is looked at twice:
        // with 3 rows shown, 5 items and changed {1, 3, 4}, this loop takes 1 and the next takes 3
        // and 4.
        for (int i : *changed)
            if (i >= 0 && i < std::min(had, int(items.size())))
                looked << i;
        for (int i = had; i < items.size(); ++i)
            looked << i;
    } else {
        for (int i = 0; i < items.size(); ++i)
            looked << i;
    }
    QList<int> redrawn;
    for (int i : looked) {
        const size_t at = size_t(i);
        // Compared by what is drawn, so a line whose other fields changed keeps its row and is not
        // measured again.
        if (at < _rows.size() && _rows[at]->drawn() == CashierProductCell::drawnOf(items[i], priceDigits, qtyDigits))
            continue;
        auto row = std::make_unique<CashierProductCell>(items[i], priceDigits, qtyDigits);
        ++made;
        if (at < _rows.size()) {
            // A row of another height moves every row under it.
            if (_rowWidth > 0 && row->heightForWidth(_rowWidth) != _tops[i + 1] - _tops[i])
                moved = true;
            // _tops still describes the layout before this call, which is why the old height could
            // be taken from it above. Only a row of equal height may be replaced without a new
            // layout.
            _rows[at] = std::move(row);
            redrawn << i;
        } else {
            _rows.push_back(std::move(row));
        }
    }
    // Only ever shortens here: the loop has already appended a row for each new line, so this
    // drops the rows past the end of a smaller cart.
    _rows.resize(size_t(items.size()));
    // Runs before the layout, so new rows have no entry in _tops yet and their photos stay hidden
    // until layoutRows places them. When no layout follows, the old tops still hold and this
    // placement is the final one.
    syncPhotos(changed ? &looked : nullptr);
    if (moved || _rowWidth <= 0) {
        layoutRows();
        return made;
    }
    for (int i : redrawn)
        viewport()->update(rowRect(i));
    return made;
}

QRect CashierProductList::rowRect(int i) const
{
    // _tops has one entry more than there are rows, so the last row is at size - 2. Before the
    // first layout it is empty and each index gives a null rectangle.
    if (i < 0 || i + 1 >= _tops.size())
        return {};
    // With tops {0, 80, 160} and the bar at 50, row 1 starts at y = 30 and is 80 high.
    return QRect(0, _tops[i] - verticalScrollBar()->value(), _rowWidth, _tops[i + 1] - _tops[i]);
}

QStringList CashierProductList::texts() const
{
    QStringList out;
    for (const auto &row : _rows)
        out << row->texts();
    return out;
}

QSize CashierProductList::sizeHint() const
{
    // The size of a column holding the rows, bounded as a scroll area bounds its content.
    QSize content;
    // Rows stack, so the widest one gives the width while the heights add up.
    for (const auto &row : _rows) {
        const QSize s = row->naturalSize();
        content = QSize(std::max(content.width(), s.width()), content.height() + s.height());
    }
    const int h = fontMetrics().height();
    return content.boundedTo(QSize(36 * h, 24 * h));
}

int CashierProductList::heightAt(int width) const
{
    int h = 0;
    for (const auto &row : _rows)
        h += row->heightForWidth(width);
    return h;
}

void CashierProductList::layoutRows()
{
    // The rows are laid out at the width they will be shown at: the whole viewport, or less the
    // scroll bar when they are higher than it (never both in turn).
    const QSize full = maximumViewportSize();
    // resizeEvent compares against this to tell a real resize from the bar appearing or
    // disappearing.
    _laidFor = full;
    const int n = int(_rows.size());
    // The cheap lower bound comes first: if the rows overflow even at their minimum height, the
    // bar is certain and measuring them all at full width is skipped.
    const bool bar = n * CashierProductCell::minimumHeight() > full.height() || heightAt(full.width()) > full.height();
    _rowWidth = std::max(0, bar ? full.width() - verticalScrollBar()->sizeHint().width() : full.width());
    _tops.resize(n + 1);
    int y = 0;
    for (int i = 0; i < n; ++i) {
        _tops[i] = y;
        y += _rows[size_t(i)]->heightForWidth(_rowWidth);
    }
    // The closing entry gives the last row its height in the same way as the others, as the next
    // top minus its own.
    _tops[n] = y;
    QScrollBar *v = verticalScrollBar();
    v->setPageStep(full.height());
    // Narrowing the range can move the bar's value and so call scrollContentsBy at once, which
    // reads _tops; they must be complete by now.
    v->setRange(0, std::max(0, y - full.height()));
    placePhotos();
    viewport()->update();
}

void CashierProductList::syncPhotos(const QList<int> *rows)
{
    for (size_t i = _rows.size(); i < _photos.size(); ++i)
        delete _photos[i];
    // New places start as null and are filled only for the rows given, so a caller passing `rows`
    // must include each new row, as showLines does.
    _photos.resize(_rows.size(), nullptr);
    QList<int> all;
    if (!rows) {
        for (int i = 0; i < int(_rows.size()); ++i)
            all << i;
        rows = &all;
    }
    for (int r : *rows) {
        const size_t i = size_t(r);
        const QStringList paths{_rows[i]->picture()};
        // An unchanged picture keeps its widget; only another path costs a new cell.
        if (_photos[i] && _photos[i]->paths() == paths)
            continue;
        delete _photos[i];
        auto *cell = new IBrowserPhotosCell(paths, 56.0, viewport());
        cell->setObjectName(QStringLiteral("SecondScreenRowPhoto"));
        cell->setAttribute(Qt::WA_TransparentForMouseEvents); // the customer's screen takes no taps
        _photos[i] = cell;
    }
    placePhotos(rows);
}

void CashierProductList::placePhotos(const QList<int> *rows)
{
    const QRect shown = viewport()->rect();
    QList<int> all;
    if (!rows) {
        for (int i = 0; i < int(_photos.size()); ++i)
            all << i;
        rows = &all;
    }
    for (int row : *rows) {
        const size_t i = size_t(row);
        if (i >= _photos.size())
            continue;
        const QRect r = rowRect(int(i));
        if (r.isNull()) {
            _photos[i]->hide();
            continue;
        }
        const QRect at = CashierProductCell::photoRect(r);
        _photos[i]->setGeometry(at);
        // Cells outside the viewport are hidden, and a newly made cell gets shown here.
        _photos[i]->setVisible(at.intersects(shown));
    }
}

// Each call adds its own connections and animation. Moves run from controller to bar, and the
// bar's value and range are reported back, so the controller also follows wheel and drag
// scrolling.
void CashierProductList::bindScroll(ScrollController *scroll)
{
    QScrollBar *bar = verticalScrollBar();
    scroll->attach(bar->maximum());
    // The controller may be destroyed before the list, so the bar's handlers check it on each
    // signal.
    QPointer<ScrollController> guard(scroll);
    connect(bar, &QScrollBar::rangeChanged, this, [guard](int, int max) {
        if (guard)
            guard->setMaxScrollExtent(max);
    });
    connect(bar, &QScrollBar::valueChanged, this, [guard](int v) {
        if (guard)
            guard->setOffset(v);
    });
    auto *anim = new QVariantAnimation(this);
    connect(anim, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &v) { bar->setValue(v.toInt()); });
    connect(scroll, &ScrollController::moveRequested, this, [bar, anim](double offset, int ms) {
        // A move still running is stopped first, so the new one starts from where the bar is now
        // rather than competing with it.
        anim->stop();
        // Already there (the newest line in view after a change of it): no frames to run.
        if (ms <= 0 || bar->value() == int(offset)) {
            bar->setValue(int(offset));
            return;
        }
        anim->setDuration(ms);
        anim->setStartValue(bar->value());
        anim->setEndValue(int(offset));
        anim->start();
    });
    connect(this, &QObject::destroyed, scroll, [guard] {
        if (guard)
            guard->detach();
    });
}

void CashierProductList::resizeEvent(QResizeEvent *)
{
    // Showing or hiding the bar resizes the viewport but not its maximum size, so the range set in
    // layoutRows does not start another layout.
    if (maximumViewportSize() != _laidFor)
        layoutRows();
}

void CashierProductList::scrollContentsBy(int, int)
{
    // The photos are real widgets over painted rows, so they have to be moved by hand to stay on
    // them.
    placePhotos();
    viewport()->update();
}

void CashierProductList::paintEvent(QPaintEvent *e)
{
    QPainter p(viewport());
    const QRect area = e->rect();
    p.fillRect(area, Qt::white);
    if (_rows.empty())
        return;
    const int offset = verticalScrollBar()->value();
    // The first row that reaches into the area, then every row down to its bottom.
    const auto after = std::upper_bound(_tops.cbegin(), _tops.cend() - 1, area.top() + offset);
    // The search leaves out the closing entry and finds the first top past the area, so the row
    // before it is the one wanted: tops {0, 80, 160, 240}, offset 50 and area top 40 look for 90,
    // find 160 at index 2 and start at row 1.
    for (int i = std::max(0, int(after - _tops.cbegin()) - 1); i < int(_rows.size()); ++i) {
        const QRect r = rowRect(i);
        if (r.top() > area.bottom())
            break;
        _rows[size_t(i)]->paint(p, r, viewport(), _chip);
    }
}

} // namespace second_screen
