/*
 * Shows the goods, quantity and unit rows held by AIResultDispatcher and lets the user correct
 * them before going on. A tap on a cell reaches touchRow(), which opens the row editor; the edited
 * copy goes to replaceRow(), whose rowsChanged signal makes rebuildRows() lay out the table body
 * again. The page keeps no rows of its own, so what is drawn and what next() sends come from the
 * same list.
 */
#include "ui/pages/ai/recognition/v1/ai_recognition_result_page.h"

#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/i_widgets/i_tap_area.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/ai/recognition/v1/ai_modify_info_alert_view.h"
#include "ui/pages/ai/recognition/v1/ai_result_dispatcher.h"
#include "ui/pages/ai/recognition/v1/ai_v1_widgets.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace {

const QColor kResultHeaderTint(0xF8, 0xF7, 0xFF);
const QColor kResultLine(0xE5, 0xE2, 0xF7);

// The goods name: at most 3 lines at the cell's width, cut with an ellipsis; the whole cell takes the tap.
QWidget *resultNameCell(const QString &name, std::function<void()> tap, QWidget *parent)
{
    auto *cell = new ITapArea(std::move(tap), parent);
    auto *lay = new QVBoxLayout(cell);
    lay->setContentsMargins(6, 6, 6, 6);
    auto *text = new ICommonText(TextSet::normal(name, {.fontSize = IFontSize::s14}),
                                 {.textAlign = Qt::AlignCenter, .overflow = TextOverflow::ellipsis, .maxLines = 3}, cell);
    text->setObjectName(QStringLiteral("aiResultNameText"));
    // Mouse events pass through the text to the ITapArea under it; otherwise a press on the
    // letters could stop at the label.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(text, 0, Qt::AlignVCenter);
    return cell;
}

// One row of the table: three cells in the proportion 2 : 1 : 1.
QWidget *resultRow(const QStringList &texts, const QStringList &names, const QList<std::function<void()>> &taps, QColor fill,
                   aiv1::RoundBox::Corners corners, bool header)
{
    // No parent is given: the layout the row is added to supplies one. Each row draws its own
    // outline, and stacked without spacing the rows read as one table rounded at its outer
    // corners.
    auto *row = new aiv1::RoundBox(fill, 8, corners, nullptr, kResultLine);
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // Of a row 400 wide the name gets 200 and the other two 100 each, as long as the cells'
    // minimum widths allow it.
    const int stretch[] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
        QWidget *cell = nullptr;
        // A data row has to bring three taps, one per column; the header brings none, which is
        // what selects the plain labels below.
        if (i == 0 && !header) {
            cell = resultNameCell(texts[i], taps[i], row);
        } else {
            QLabel *l = taps.isEmpty() ? new QLabel(texts[i], row) : new ITapLabel(texts[i], taps[i], row);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignCenter);
            l->setStyleSheet(header ? QStringLiteral("font-size: 14px; font-weight: 600; padding: 6px;")
                                    : QStringLiteral("font-size: 14px; padding: 6px;"));
            cell = l;
        }
        cell->setObjectName(names[i]);
        cell->setMinimumHeight(header ? 40 : 48);
        lay->addWidget(cell, stretch[i]);
    }
    return row;
}

} // namespace

AIRecognitionResultPage::AIRecognitionResultPage(const AIBillPorts &ports, const SendArguments &arguments, QWidget *parent)
    : BaseStateful(parent), _dispatcher(new AIResultDispatcher(ports, this))
{
    setObjectName(QStringLiteral("AIRecognitionResultPage"));
    setAutoFillBackground(true);
    _dispatcher->setArguments(arguments);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions o;
    o.titleText = QStringLiteral("图片识别结果");
    o.transition = arguments.transition;
    o.leadIconStyle = arguments.transition == ITransition::present ? QStringLiteral("close") : QStringLiteral("back");
    o.leadCallback = [](const QString &) { IRouter::pop(); };
    col->addWidget(navigationBar(o));

    auto *body = new QWidget(this);
    auto *bodyCol = new QVBoxLayout(body);
    bodyCol->setContentsMargins(16, 12, 16, 12);
    auto *card = new aiv1::Card(body);
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(16, 16, 16, 16);
    cardCol->setSpacing(10);
    cardCol->addWidget(aiv1::label(QStringLiteral("点击对应的信息可修改"), QStringLiteral("aiResultHint"),
                                   QStringLiteral("font-size: 14px; color: rgba(0,0,0,153);"), card));
    // The header row heads the table: no gap between it and the first row.
    auto *table = new QVBoxLayout;
    table->setContentsMargins(0, 0, 0, 0);
    table->setSpacing(0);
    // The header stands outside the scroll area, so it stays in place while the rows scroll and
    // rebuildRows() does not touch it.
    table->addWidget(resultRow({QStringLiteral("商品"), QStringLiteral("数量"), QStringLiteral("单位")},
                                 {QStringLiteral("aiResultHeadName"), QStringLiteral("aiResultHeadQty"), QStringLiteral("aiResultHeadUnit")}, {},
                                 kResultHeaderTint, aiv1::RoundBox::Corners::top, true));
    auto *scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("aiResultScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rule reaches the scroll area, its viewport and rowsHost, so the card's background shows
    // through below a short table.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *rowsHost = new QWidget();
    _rows = new QVBoxLayout(rowsHost);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    scroll->setWidget(rowsHost);
    table->addWidget(scroll, 1);
    cardCol->addLayout(table, 1);
    bodyCol->addWidget(card, 1);
    col->addWidget(body, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("aiResultBottom"));
    IWidgetUtil::fillBackground(bottom, Qt::white);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(16, 10, 16, 10);
    QPointer<AIResultDispatcher> d(_dispatcher);
    bottomRow->addWidget(aiv1::button(QStringLiteral("下一步"), QStringLiteral("aiResultNext"), aiv1::ButtonLook::gradient,
                                      [d] {
                                          if (d)
                                              d->next();
                                      },
                                      true, bottom));
    col->addWidget(bottom);

    connect(_dispatcher, &AIResultDispatcher::rowsChanged, this, [this] { setState([this] { rebuildRows(); }); });
    // setArguments() emits nothing and ran before the connection, so the first rows are laid out
    // by a direct call.
    rebuildRows();
}

void AIRecognitionResultPage::touchRow(int index, TouchRowWhere where)
{
    // A tap carries the index its row had when it was laid out, so it is checked against the list
    // as it is now.
    if (index < 0 || index >= _dispatcher->rows.size())
        return;
    MineLogUtil::log(QStringLiteral("rowWhere rowWhere rowWhere: ") + enumName(where));
    // The dispatcher is a child of this page. Should the page go while the editor is open, the
    // pointer turns null and the edit is dropped.
    QPointer<AIResultDispatcher> d(_dispatcher);
    AIModifyInfoAlertView::show(
        _dispatcher->rows[index],
        [d, index](const AIPictureModel &copy) {
            if (d)
                d->replaceRow(index, copy);
        },
        where);
}

// Lays out all rows afresh, even when a single one changed. An empty list leaves just the stretch
// under the header.
void AIRecognitionResultPage::rebuildRows()
{
    IWidgetUtil::clearLayout(_rows);
    const int count = int(_dispatcher->rows.size());
    for (int i = 0; i < count; ++i) {
        const AIPictureModel &r = _dispatcher->rows[i];
        QPointer<AIRecognitionResultPage> self(this);
        // tap(w) makes the handler for one column: in row 2, tap(TouchRowWhere::qty) gives a
        // function that calls touchRow(2, TouchRowWhere::qty). It keeps the index, not the row, so
        // it still fits after replaceRow() overwrites the entry.
        auto tap = [self, i](TouchRowWhere w) {
            return [self, i, w] {
                if (self)
                    self->touchRow(i, w);
            };
        };
        const QString suffix = QString::number(i);
        // A missing name or unit shows as empty text. With three rows, 0 and 1 stay square and 2
        // equals count - 1 and is rounded at the bottom; a single row is the last one at once.
        _rows->addWidget(resultRow({r.product_name.value_or(QString()), AIResultDispatcher::qtyText(r.qty),
                                    r.unit_name.value_or(QString())},
                                   {QStringLiteral("aiResultName") + suffix, QStringLiteral("aiResultQty") + suffix,
                                    QStringLiteral("aiResultUnit") + suffix},
                                   {tap(TouchRowWhere::name), tap(TouchRowWhere::qty), tap(TouchRowWhere::unit)}, Qt::white,
                                   i == count - 1 ? aiv1::RoundBox::Corners::bottom : aiv1::RoundBox::Corners::none, false));
    }
    // Takes the spare height, so a few rows stay at the top instead of spreading over the
    // viewport.
    _rows->addStretch(1);
}
