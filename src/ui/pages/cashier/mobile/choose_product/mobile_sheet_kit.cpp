#include "ui/pages/cashier/mobile/choose_product/mobile_sheet_kit.h"

#include "common/style/i_colors.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/choose/product/common/choose_product_detail_logic.h"
#include "ui/view/base/keyboard_insets.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/text_set.h"

#include <QLabel>
#include <QEvent>
#include <QScrollArea>

#include <algorithm>

QLabel *mobileLabel(const QString &text, int px, const QColor &color, bool medium, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(TextSet::textFontFamily());
    f.setPixelSize(px);
    if (medium)
        f.setWeight(QFont::DemiBold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb))); // a hint colour is black at 40 %
    return l;
}

QWidget *mobileSheetPicture(const QString &picture, QWidget *parent)
{
    auto *cell = new IBrowserPhotosCell({picture}, 56, parent);
    cell->setObjectName(QStringLiteral("mobileSheetPicture"));
    return cell;
}

namespace {

// A plain scroll area asks for no more than 24 text lines, whatever it holds, so a sheet built
// around one came out lower than its body and scrolled with room to spare.
class MobileSheetScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    bool hasHeightForWidth() const override { return widget() != nullptr; }
    int heightForWidth(int w) const override
    {
        QWidget *body = widget();
        if (!body)
            return QScrollArea::heightForWidth(w);
        const int frame = 2 * frameWidth();
        const int inner = std::max(0, w - frame);
        // The area never makes its body lower than the body's minimum.
        const int need = body->hasHeightForWidth() ? body->heightForWidth(inner) : body->sizeHint().height();
        return std::max(need, body->minimumSizeHint().height()) + frame;
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // The body's own layout changed (a line shown or hidden): the sheet asks its height again.
        if (watched == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, e);
    }
    QSize sizeHint() const override
    {
        QSize s = QScrollArea::sizeHint();
        if (QWidget *body = widget())
            s.setHeight(body->sizeHint().height() + 2 * frameWidth());
        return s;
    }
};

} // namespace

QScrollArea *mobileSheetScroll(QWidget *parent)
{
    auto *scroll = new MobileSheetScroll(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

void mobileSheetPanel(QWidget *panel, int maxHeight, QScrollArea *scroll)
{
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#%1 { background: white; border-top-left-radius: 12px; border-top-right-radius: 12px; }")
                             .arg(panel->objectName()));
    // The keyboard's height comes on top of the sheet's own, so the content keeps its room.
    const auto fit = [panel, maxHeight](int bottom) { panel->setMaximumHeight(maxHeight + bottom); };
    QObject::connect(&KeyboardInsets::instance(), &KeyboardInsets::changed, panel, fit);
    fit(KeyboardInsets::instance().bottom());
    KeyboardInsets::keepClear(panel, scroll);
}

void mobileCloseRoute(QWidget *w)
{
    if (Route *route = w ? Route::of(w) : nullptr)
        if (Navigator *nav = route->navigator(); nav && nav->topRoute() == route)
            nav->pop();
}

Route *mobileShowLineSheet(QWidget *view, std::function<void()> onClosed)
{
    CommonSheetArgs a;
    a.onClosed = [onClosed = std::move(onClosed)] {
        DI::remove<ChooseProductDetailLogic>(QString(), true);
        if (onClosed)
            onClosed();
    };
    return iShowCommonSheet(view, a);
}
