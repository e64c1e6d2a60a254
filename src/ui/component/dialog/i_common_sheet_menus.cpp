/*
 * Builds a bottom sheet of tappable rows with a cancel row under them and paints its white
 * background. The static opener creates the widget and hands it to iShowCommonSheet; a tapped row
 * first pops the route and then reports its entry. The height is fixed in the constructor from the
 * number of entries, so the entries can't change afterwards.
 */
#include "ui/component/dialog/i_common_sheet_menus.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "router/i_router.h"
#include "ui/component/dialog/i_common_sheet_chooser.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kMenusRowHeight = int(ISize::s_cell_height);
constexpr double kMenusRadius = 8;

ISheetRow *menuRow(const TextSet &set, std::function<void()> onTap, bool separator, QWidget *parent)
{
    auto *row = new ISheetRow(std::move(onTap), parent);
    row->setFixedHeight(kMenusRowHeight);
    row->separator = separator;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(16, 0, 16, 0);
    auto *text = new ICommonText(set, {.textAlign = Qt::AlignHCenter}, row);
    // Lets presses on the label fall through to the row, which owns the tap.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(text, 1, Qt::AlignVCenter);
    return row;
}
} // namespace

ICommonSheetMenus::ICommonSheetMenus(OnSelect onSelect, QList<TextSet> menus, QWidget *parent)
    : QWidget(parent), _onSelect(std::move(onSelect)), _menus(std::move(menus)),
      _cancel(TextSet::normal(QStringLiteral("取消"), {.tag = QStringLiteral("cancel")}))
{
    setObjectName(QStringLiteral("ICommonSheetMenus"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, kTopInset, 0, 0);
    col->setSpacing(0);
    for (int i = 0; i < _menus.size(); ++i) {
        const TextSet menu = _menus[i];
        auto *row = menuRow(menu, [this, menu] {
            // Copied to a local because the pop closes the sheet that holds _onSelect.
            const OnSelect onSelect = _onSelect;
            IRouter::pop();
            if (onSelect)
                onSelect(menu);
        }, i + 1 < _menus.size(), this);
        col->addWidget(row);
        _rows << row;
    }
    auto *gap = new QWidget(this);
    gap->setObjectName(QStringLiteral("sheetMenusGap"));
    gap->setFixedHeight(kGap);
    // A plain child widget doesn't fill itself; without this the white from paintEvent would show
    // in the gap.
    gap->setAutoFillBackground(true);
    QPalette pal = gap->palette();
    pal.setColor(QPalette::Window, IColors::c_background());
    gap->setPalette(pal);
    col->addWidget(gap);
    _cancelRow = menuRow(_cancel, [] { IRouter::pop(); }, false, this);
    col->addWidget(_cancelRow);
    // Takes up the bottom safe area that sheetHeight adds, keeping the rows packed at the top.
    col->addStretch(1);
    setFixedHeight(sheetHeight(int(_menus.size())));
}

int ICommonSheetMenus::sheetHeight(int menuCount)
{
    // Three entries give four row heights, plus 8 for the gap, 6 for the inset and the rounded
    // safe area.
    return int(std::lround(ISize::bottomSafeAreaHeight())) + (menuCount + 1) * kMenusRowHeight + kGap + kTopInset;
}

void ICommonSheetMenus::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r(rect());
    path.addRoundedRect(r, kMenusRadius, kMenusRadius);
    path.addRect(r.adjusted(0, kMenusRadius, 0, 0));
    // The two shapes overlap, and the default odd-even rule would leave the overlap unpainted.
    // Together they round just the top corners.
    path.setFillRule(Qt::WindingFill);
    p.fillPath(path, IColors::c_white());
}

Route *ICommonSheetMenus::show(OnSelect onSelect, const QList<TextSet> &menus, DialogClosed onClosed)
{
    auto *sheet = new ICommonSheetMenus(std::move(onSelect), menus);
    return iShowCommonSheet(sheet, {.isDismissible = true, .onClosed = std::move(onClosed)});
}
