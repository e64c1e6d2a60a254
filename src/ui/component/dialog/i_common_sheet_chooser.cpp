/*
 * Shows a bottom sheet that lists Chooser items under a title bar and reports the one picked. The
 * constructor makes one ISheetRow per item and fixes the sheet's height from the item count and
 * the window; extra rows scroll. A release on a row runs its onTap, which leads to
 * ICommonSheetChooser::tap: that closes the sheet and then calls onSelect if the id differs from
 * the current one. Since closing may destroy sheet and row, both steps work on copies of the
 * callbacks.
 */
#include "ui/component/dialog/i_common_sheet_chooser.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "router/i_router.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kChooserRowHeight = int(ISize::s_cell_height);
constexpr int kRowInset = 16;
constexpr int kRowEndGap = 24;
constexpr double kChooserRadius = 8;

// The desktop reports no safe area; a small one gets a little room of its own.
int safeBottom(int extraWhenSmall)
{
    const double safe = ISize::bottomSafeAreaHeight();
    // The extra applies only below 2: a safe area of 0 with an extra of 20 gives 20, one of 34
    // stays 34.
    return int(std::lround(safe + (safe < 2 ? extraWhenSmall : 0)));
}
} // namespace

ISheetRow::ISheetRow(std::function<void()> tap, QWidget *parent) : QWidget(parent), onTap(std::move(tap))
{
    setCursor(Qt::PointingHandCursor);
}

void ISheetRow::mousePressEvent(QMouseEvent *e)
{
    // Accepting the press makes this row the receiver of the release, even when the pointer has
    // moved off it by then. That is why the release checks the position against rect().
    e->accept();
}

void ISheetRow::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap) {
        // The copy also keeps alive the Chooser captured in it, which ICommonSheetChooser::tap
        // still reads by reference after the pop.
        const auto tap = onTap; // the tap may close the sheet that owns this row
        tap();
    }
}

void ISheetRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (background.alpha() > 0)
        p.fillRect(rect(), background);
    if (separator)
        p.fillRect(QRect(0, height() - 1, width(), 1), IColors::c_line());
}

ICommonSheetChooser::ICommonSheetChooser(const Chooser &current, QList<Chooser> items, OnSelect onSelect,
                                         QString title, std::optional<QColor> mainColor, QWidget *parent)
    : BaseStateful(parent), _mainColor(mainColor), _title(std::move(title)), _items(std::move(items)),
      _current(current), _onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("ICommonSheetChooser"));
    const QColor main = _mainColor.value_or(IColors::c_main_default());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    NavigationBarOptions bar;
    bar.appBarStyle = QStringLiteral("onlyNavBar");
    bar.transition = ITransition::none;
    bar.leadIconStyle = QStringLiteral("close");
    bar.radius = kChooserRadius;
    bar.backgroundColor = IColors::c_white();
    bar.titleText = _title;
    QWidget *navBar = navigationBar(bar);
    navBar->setFixedHeight(kTitleBarHeight);
    col->addWidget(navBar);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("sheetChooserList"));
    auto *lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 0, 0, safeBottom(10));
    lv->setSpacing(0);
    for (const Chooser &item : _items) {
        // Items are matched by id alone, so an item whose name differs from the current one's is
        // still highlighted if the id agrees.
        const bool isCurrent = item.id == _current.id;
        // The item is captured by value, so the row does not depend on the loop variable or on
        // _items.
        auto *row = new ISheetRow([this, item] { tap(item); }, list);
        row->setFixedHeight(kChooserRowHeight);
        if (isCurrent) {
            QColor bg = main;
            bg.setAlphaF(0.05);
            row->background = bg;
        }
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(kRowInset, 0, kRowInset + kRowEndGap, 0);
        const TextSet set = isCurrent ? TextSet::medium(item.name, {.color = main})
                                      : TextSet::normal(item.name, {.color = IColors::c_text_black()});
        auto *text = new ICommonText(set, {.textAlign = Qt::AlignLeft}, row);
        // The label covers the row, so it must let the mouse through for the row to get the press.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(text, 1);
        lv->addWidget(row);
        _rows << row;
        _texts << text;
    }
    // Takes up spare height, so rows stay at the top at their fixed height when the list is
    // shorter than the scroll area.
    lv->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sheetChooserScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    transparentScrollArea(scroll);
    list->setAutoFillBackground(false);
    scroll->setWidget(list);
    col->addWidget(scroll, 1);
    setFixedHeight(sheetHeight(int(_items.size()), dialogWindowSize().height()));
}

int ICommonSheetChooser::sheetHeight(int itemCount, int windowHeight)
{
    // The bottom room here uses 20 where the list's margin uses 10, so without a safe area a short
    // list has 10 pixels to spare and does not scroll. A window 800 high caps the sheet at 400.
    const int natural = kTitleBarHeight + kChooserRowHeight * itemCount + safeBottom(20);
    return std::min(natural, windowHeight / 2);
}

void ICommonSheetChooser::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r(rect());
    path.addRoundedRect(r, kChooserRadius, kChooserRadius);
    path.addRect(r.adjusted(0, kChooserRadius, 0, 0)); // square bottom corners
    // The two shapes overlap, and the default odd-even rule would leave the overlap unpainted; the
    // winding rule fills their union.
    path.setFillRule(Qt::WindingFill);
    p.fillPath(path, IColors::c_white());
}

void ICommonSheetChooser::tap(const Chooser &item)
{
    const bool changed = item.id != _current.id;
    // Everything needed from the members is read before the pop, since the sheet may be gone after
    // it.
    const OnSelect onSelect = _onSelect;
    IRouter::pop();
    if (changed && onSelect)
        onSelect(item);
}

Route *ICommonSheetChooser::show(const Chooser &current, const QList<Chooser> &items, OnSelect onSelect,
                                 const QString &title, std::optional<QColor> mainColor, DialogClosed onClosed)
{
    auto *sheet = new ICommonSheetChooser(current, items, std::move(onSelect), title, mainColor);
    // An outside tap may close this sheet; it does not go through tap, so onSelect is not called
    // then.
    return iShowCommonSheet(sheet, {.isDismissible = true, .onClosed = std::move(onClosed)});
}
