/*
 * Shows the matched goods as a scrolling column of cells between a navigation bar and a bottom bar
 * with the counts. The page owns a dispatcher, fills it from the route arguments and builds one
 * cell per row. A tap on a cell's replace label calls the dispatcher with the row's index; when
 * the dispatcher reports changed rows, all cells are built anew from its data. Cells take their
 * values once in the constructor and are not updated afterwards.
 */
#include "ui/pages/ai/recognition/v1/ai_product_list_page.h"

#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/ai/recognition/v1/ai_product_list_dispatcher.h"
#include "ui/pages/ai/recognition/v1/ai_v1_widgets.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>

namespace {

const QColor kListCellTint(0xF8, 0xE8, 0xD4);

// At most two lines, cut with an ellipsis.
ICommonText *listWrapped(const QString &name, const TextSet &set, QWidget *parent)
{
    auto *t = new ICommonText(set, {.overflow = TextOverflow::ellipsis, .maxLines = 2}, parent);
    t->setObjectName(name);
    return t;
}

// The tags stand in one row without wrapping. The stretch at the end takes the spare width, so the
// tags keep their own size at the left.
QWidget *listTags(const QStringList &tags, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("aiListTags"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const QString &t : tags) {
        QLabel *tag = aiv1::label(t, QStringLiteral("aiListTag"),
                                  QStringLiteral("font-size: 12px; color: rgba(0,0,0,153); border: 1px solid #D9D9D9; border-radius: 3px; padding: 1px 4px;"), w);
        row->addWidget(tag);
    }
    row->addStretch(1);
    return w;
}

} // namespace

// Builds the cell from the static text helpers of the dispatcher, and an empty text or list leaves
// its part out altogether. The row is only read during construction, so the cell holds no
// reference to it.
AIProductCell::AIProductCell(const AIProductModel &row, std::function<void()> replace, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AIProductCell"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(8);
    auto *white = new aiv1::RoundBox(Qt::white, 8, aiv1::RoundBox::Corners::all, this);
    auto *whiteCol = new QVBoxLayout(white);
    whiteCol->setContentsMargins(12, 10, 12, 10);
    whiteCol->setSpacing(8);
    const QString keyword = AIProductListDispatcher::keywordText(row);
    if (!keyword.isEmpty())
        whiteCol->addWidget(aiv1::label(keyword, QStringLiteral("aiListKeyword"), QStringLiteral("font-size: 13px; color: rgba(0,0,0,153);"), white));
    auto *line = new QHBoxLayout();
    line->setSpacing(12);
    auto *photos = new IBrowserPhotosCell(AIProductListDispatcher::pictures(row), 64.0, white);
    photos->setObjectName(QStringLiteral("aiListPhotos"));
    line->addWidget(photos, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout();
    right->setSpacing(6);
    // The name, tags and quantity appear only for a matched line. An unmatched one shows the
    // notice instead, while its keyword and pictures are still shown, so the user can tell which
    // line was meant.
    if (row.has_product) {
        right->addWidget(listWrapped(QStringLiteral("aiListName"),
                                     TextSet::medium(row.name, {.fontSize = IFontSize::s15}), white));
        const QStringList tags = AIProductListDispatcher::specTags(row);
        if (!tags.isEmpty())
            right->addWidget(listTags(tags, white));
        const QString qty = AIProductListDispatcher::qtyText(row);
        right->addWidget(listWrapped(QStringLiteral("aiListQty"), TextSet::normal(qty, {.fontSize = IFontSize::s14}), white));
    } else {
        right->addWidget(aiv1::label(QStringLiteral("未识别到匹配商品不录单据"), QStringLiteral("aiListNotice"),
                                     QStringLiteral("font-size: 14px; color: #FE6F29;"), white));
    }
    // Keeps the texts at the top when the pictures beside them are taller.
    right->addStretch(1);
    line->addLayout(right, 1);
    whiteCol->addLayout(line);
    col->addWidget(white);

    const QString replaceText = AIProductListDispatcher::replaceText(row);
    // Without a text there is no label to tap, and the replace function is dropped unused.
    // Otherwise it is moved into the label, so it must not be used after that point.
    if (!replaceText.isEmpty()) {
        auto *replaceRow = new QHBoxLayout();
        replaceRow->setContentsMargins(4, 0, 4, 0);
        replaceRow->addWidget(aiv1::label(replaceText, QStringLiteral("aiListReplaceText"), QStringLiteral("font-size: 13px; color: #643B21;"), this));
        replaceRow->addStretch(1);
        auto *tap = new ITapLabel(QStringLiteral("点击更换"), std::move(replace), this);
        tap->setObjectName(QStringLiteral("aiListReplace"));
        tap->setStyleSheet(QStringLiteral("font-size: 13px; color: #643B21; text-decoration: underline;"));
        replaceRow->addWidget(tap);
        col->addLayout(replaceRow);
    }
}

// Paints the tinted card under the children. The white box sits 8 inside the edges, so the tint
// shows as a frame around it and as the ground of the replace line.
void AIProductCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, kListCellTint);
}

AIProductListPage::AIProductListPage(const AIBillPorts &ports, const AIRecognitionV1Ports &pickers, const SendArguments &arguments,
                                     QWidget *parent)
    : BaseStateful(parent), _dispatcher(new AIProductListDispatcher(ports, pickers, this))
{
    setObjectName(QStringLiteral("AIProductListPage"));
    setAutoFillBackground(true);
    // The rows must be loaded before the widgets are built, because the count labels further down
    // read their texts just once.
    _dispatcher->setArguments(arguments);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions o;
    o.titleText = QStringLiteral("确认商品");
    o.transition = arguments.transition;
    o.leadIconStyle = QStringLiteral("back");
    o.leadCallback = [](const QString &) { IRouter::pop(); };
    col->addWidget(navigationBar(o));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("aiListScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Viewport and host are made transparent so that the page's own background shows behind the
    // cells.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *host = new QWidget();
    _rows = new QVBoxLayout(host);
    _rows->setContentsMargins(16, 12, 16, 12);
    _rows->setSpacing(12);
    // The scroll area takes ownership of the host here. Since it is resizable, the host follows
    // the width of the viewport, and the cells with it.
    scroll->setWidget(host);
    col->addWidget(scroll, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("aiListBottom"));
    IWidgetUtil::fillBackground(bottom, Qt::white);
    auto *shadow = new QGraphicsDropShadowEffect(bottom);
    shadow->setBlurRadius(12);
    // The negative offset throws the shadow upwards, over the end of the list, since the bar
    // stands at the bottom.
    shadow->setOffset(0, -2);
    shadow->setColor(QColor(0, 0, 0, 30));
    bottom->setGraphicsEffect(shadow);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(16, 10, 16, 10);
    auto *counts = new QVBoxLayout();
    counts->setSpacing(2);
    counts->addWidget(aiv1::label(_dispatcher->matchedText(), QStringLiteral("aiListMatched"), QStringLiteral("font-size: 15px; font-weight: 600;"), bottom));
    // This text is not refreshed after a replacement. It stays right because a replacement swaps a
    // line in place and leaves the number of rows alone.
    counts->addWidget(aiv1::label(_dispatcher->totalText(), QStringLiteral("aiListTotal"), QStringLiteral("font-size: 13px; color: rgba(0,0,0,153);"), bottom));
    bottomRow->addLayout(counts, 1);
    QPointer<AIProductListPage> self(this);
    ICustomButton *sure = aiv1::button(
        QStringLiteral("确定"), QStringLiteral("aiListSure"), aiv1::ButtonLook::gradient,
        [self] {
            // Where the matched lines should go is not settled for this page: it only drops the focus.
            if (self && self->focusWidget())
                self->focusWidget()->clearFocus();
        },
        true, bottom);
    sure->setFixedWidth(140);
    bottomRow->addWidget(sure);
    col->addWidget(bottom);

    // Later changes arrive through the signal. The first build is called directly below, as
    // setArguments() emits nothing.
    connect(_dispatcher, &AIProductListDispatcher::rowsChanged, this, [this] { setState([this] { rebuildRows(); }); });
    rebuildRows();
}

QList<AIProductCell *> AIProductListPage::cells() const
{
    QList<AIProductCell *> out;
    // The layout also holds the closing stretch, whose widget() is null. The cast turns that into
    // null too, so only cells are returned, in row order.
    for (int i = 0; i < _rows->count(); ++i)
        if (auto *c = qobject_cast<AIProductCell *>(_rows->itemAt(i)->widget()))
            out << c;
    return out;
}

// Throws away the cells and builds them all again, also when a single row changed. Each tap
// function carries the index its cell was built with. It matches the rows because they are
// exchanged in place and every rowsChanged leads back here. The new cells have no parent until
// addWidget() gives them to the host.
void AIProductListPage::rebuildRows()
{
    IWidgetUtil::clearLayout(_rows);
    for (int i = 0; i < _dispatcher->rows.size(); ++i) {
        QPointer<AIProductListDispatcher> d(_dispatcher);
        _rows->addWidget(new AIProductCell(_dispatcher->rows[i], [d, i] {
            if (d)
                d->replace(i);
        }));
    }
    // With few rows the stretch takes the remaining height, so the cells stay at the top instead
    // of spreading out.
    _rows->addStretch(1);
}
