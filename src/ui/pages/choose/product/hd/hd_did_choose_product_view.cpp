/*
 * Shows the chosen goods as a list with one line per cart entry, above a count and a clear
 * control. The lines are not widgets: each paint or tap builds a short-lived cell from bill type
 * and index, which reads the cart anew from the chooser. Painting and hit testing take the picture
 * and delete rectangles from the same static functions, so they agree as long as both get the same
 * line size. Deleting and clearing are handed to the chooser, and the view follows the cart
 * through its changed signal, which leads to refreshTotals.
 */
#include "ui/pages/choose/product/hd/hd_did_choose_product_view.h"
#include "ui/component/photos/i_browser_photos.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/base/refresh_controller.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <cmath>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QFont didChooseFont(int px, bool medium = false)
{
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::DemiBold);
    return f;
}

// The "清空" control: the delete icon and the text, one tap target.
class DidChooseClearButton : public QWidget {
public:
    explicit DidChooseClearButton(std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent), _onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("didChooseClear"));
        setFixedSize(72, 40);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The icon is centred in the height, (40 - 16) / 2 = 12, and ends at 22; the text starts 4
        // further on, at 26.
        p.drawPixmap(QPoint(6, 12), IImage::renderedSvg(QStringLiteral("icon_delete"), QSize(16, 16)));
        p.setFont(didChooseFont(15));
        p.setPen(IColors::c_text_gray());
        p.drawText(QRect(26, 0, width() - 26, height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("清空"));
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so dragging off cancels the tap. Calling an empty std::function would throw, hence the
        // second test.
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

} // namespace

// Holds a position and not the goods, so a cell is valid only for the cart as it stands and is
// built again for each use.
HDDidChooseProductCell::HDDidChooseProductCell(BillType billType, int index) : _billType(billType), _index(index) {}

ChooseProductLogic *HDDidChooseProductCell::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

QString HDDidChooseProductCell::priceText(const SaleItem &line)
{
    // Without a unit name the slash is left out too.
    QString text = QStringLiteral("￥") + INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), line.prc);
    if (!line.unit_name.isEmpty())
        text += QStringLiteral(" /") + line.unit_name;
    return text;
}

// A square of 24, centred in the height and 16 from the right edge: a line of 400 by 96 puts it at
// x 360, y 36. The result is relative to the line, so paint moves it to the line's place.
QRect HDDidChooseProductCell::deleteRect(const QSize &line)
{
    return QRect(line.width() - 16 - 24, (line.height() - 24) / 2, 24, 24);
}

void HDDidChooseProductCell::paint(QPainter &p, const QRect &rect, QWidget *repaintTarget) const
{
    const ChooseProductLogic *c = logic();
    // The list may still ask for a line that has just left the cart.
    if (!c || _index < 0 || _index >= c->selectedProducts().size())
        return;
    const SaleItem &line = c->selectedProducts().at(_index);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, _index == c->currentDidChooseIndex() ? IColors::c_row_selected() : QColor(Qt::white));

    const QRectF pic = pictureRect(rect.size()).translated(rect.topLeft());
    IBrowserPhotosCell::paint(p, pic, QStringList{line.picture1}, repaintTarget);

    const QRect del = deleteRect(rect.size()).translated(rect.topLeft());
    // The 24 taken off the width is a gap of 12 on each side, towards the picture and towards the
    // delete icon.
    const QRectF text(pic.right() + 12, rect.top() + 10, del.left() - pic.right() - 24, rect.height() - 20);
    const QFont nameFont = didChooseFont(15);
    const QFontMetricsF nfm(nameFont);
    const QFont priceFont = didChooseFont(15, true);
    const QFontMetricsF pfm(priceFont);
    paintMarkedText(p, QRectF(text.left(), text.top(), text.width(), 3 * nfm.lineSpacing()), line.product_name, QString(), nameFont,
                    IColors::c_text_black(), IColors::c_text_black(), 3);
    p.setFont(priceFont);
    p.setPen(IColors::c_text_red());
    // The price is fixed to the bottom of the text area and the name to its top; height() reserves
    // room for both, so a name of three lines does not run into the price.
    p.drawText(QRectF(text.left(), text.bottom() - pfm.height(), text.width(), pfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               pfm.elidedText(priceText(line), Qt::ElideRight, text.width()));

    // The offset of 4 centres the icon of 16 in the tap area of 24.
    p.drawPixmap(del.topLeft() + QPoint(4, 4), IImage::renderedSvg(QStringLiteral("icon_delete"), QSize(16, 16)));
    // bottom() is the last pixel row inside the line, so the separator does not spill into the
    // next one.
    p.fillRect(QRect(rect.left() + 16, rect.bottom(), rect.width() - 16, 1), IColors::c_line());
}

// Adds the margins, three name lines, a gap of 4 and the price, rounded up so that no fraction is
// clipped. With name spacing and price height both 20 this gives 104; with both 17 it gives 92,
// and the minimum of 96 applies.
int HDDidChooseProductCell::height()
{
    const QFontMetricsF name(didChooseFont(15));
    const QFontMetricsF price(didChooseFont(15, true));
    return std::max(96, int(std::ceil(10 + 3 * name.lineSpacing() + 4 + price.height() + 10)));
}

QRectF HDDidChooseProductCell::pictureRect(const QSize &line)
{
    return QRectF(16, (line.height() - kPicture) / 2.0, kPicture, kPicture);
}

// The position is relative to the line, so the rectangles are used here without the shift that
// paint adds. A tap outside the picture and the delete area does nothing.
void HDDidChooseProductCell::tapAt(QPoint pos, const QSize &line) const
{
    ChooseProductLogic *c = logic();
    if (!c || _index < 0 || _index >= c->selectedProducts().size())
        return;
    if (pictureRect(line).contains(pos)) {
        IBrowserPhotosCell::open(QStringList{c->selectedProducts().at(_index).picture1});
        return;
    }
    if (deleteRect(line).contains(pos))
        c->deleteProduct(_index);
}

HDDidChooseProductView::HDDidChooseProductView(BillType billType, QWidget *parent) : QWidget(parent), _billType(billType)
{
    setObjectName(QStringLiteral("HDDidChooseProductView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    ChooseProductLogic *c = logic();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    ICommonRefresherArgs ra;
    ra.itemExtent = HDDidChooseProductCell::height();
    const BillType type = billType;
    ra.itemBuilder = [type](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &o) {
        HDDidChooseProductCell(type, i).paint(p, r, paintTargetOf(o));
    };
    // The size comes from the laid-out line, so the delete area is tested where it was painted at
    // the current width.
    ra.onItemTapAt = [this, type](int i, QPoint pos) { HDDidChooseProductCell(type, i).tapAt(pos, lineRect(i).size()); };
    ra.emptyWidget = [] {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("didChooseEmpty"));
        return w;
    };
    if (c)
        ra.scrollController = &c->didChooseScrollController;
    auto rc = RefreshController::make();
    rc->refreshCompleted(); // the cart is there at once: no first-load placeholder
    _list = new ICommonRefresher(rc, false, c ? int(c->selectedProducts().size()) : 0, std::move(ra), this);
    col->addWidget(_list, 1);

    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(IColors::c_line().name()));
    col->addWidget(line);
    auto *total = new QHBoxLayout;
    total->setContentsMargins(16, 8, 8, 8);
    _count = new QLabel(countText(), this);
    _count->setFont(didChooseFont(15));
    _count->setObjectName(QStringLiteral("didChooseCount"));
    total->addWidget(_count);
    total->addStretch();
    // Lets the clear control do nothing once the chooser is gone.
    QPointer<ChooseProductLogic> lp(c);
    _clear = new DidChooseClearButton([lp] {
        if (lp)
            lp->toClearProduct();
    }, this);
    total->addWidget(_clear);
    col->addLayout(total);

    if (!c)
        return;
    connect(&c->selectedProducts, &RxBase::changed, this, [this] { refreshTotals(); });
    // Moving the current line changes only its background, so a repaint is enough and the count
    // stays.
    connect(&c->currentDidChooseIndex, &RxBase::changed, _list, &ICommonRefresher::reloadItems);
}

ChooseProductLogic *HDDidChooseProductView::logic() const { return ChooseProductHelper::findChooseProductLogic(_billType); }

QString HDDidChooseProductView::countText() const
{
    // Counts cart lines, not quantities: two lines with a quantity of 5 each give 2. Without a
    // chooser the count is 0.
    const ChooseProductLogic *c = logic();
    return QStringLiteral("已选") + QString::number(c ? c->selectedProducts().size() : 0) + QStringLiteral("件");
}

void HDDidChooseProductView::refreshTotals()
{
    const ChooseProductLogic *c = logic();
    if (!c)
        return;
    // The count goes first so that the repaint does not ask for removed lines. The reload is still
    // needed, because an edited line changes the cart without changing its size.
    _list->setItemCount(int(c->selectedProducts().size()));
    _list->reloadItems();
    _count->setText(countText());
}

QRect HDDidChooseProductView::lineRect(int index) const
{
    QListView *v = _list->listView();
    if (!v || index < 0 || index >= _list->itemCount())
        return {};
    // Each model row is one cart line here, so the index is used directly; the result is in
    // viewport coordinates.
    return v->visualRect(v->model()->index(index, 0));
}
