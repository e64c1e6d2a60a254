/*
 * Requests exports and shows the record sheet that lists them. A starter in ExportHelper sends its
 * request, and on success exportOpens calls HDExportHomeView::show for the same kind. show finds
 * or creates the controller under the kind's tag, starts a refresh and builds the view, which
 * looks up that controller by the same tag. Rows are painted by HDExportTaskListCell instead of
 * being widgets, and its downloadRect serves both drawing and tap testing. Header and rows take
 * their columns from fileTaskColumns, which keeps them aligned.
 */
#include "ui/pages/func_module/export/hd_export_home_view.h"

#include "api_center/model/bill/bill_list_request.h"
#include "api_center/model/report/fund_flow_request.h"
#include "api_center/model/report/stock_statistic_request.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/popup/popup_bulk_menu_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/func_module/export/hd_file_task_list.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QApplication>
#include <QTextLayout>
#include <QVBoxLayout>

// Ratios are weights and need not add up to 100. A row 1182 wide at x 0 with padding 16 has 1150
// to share; weights 40, 30, 30, 15 add up to 115 and give widths 400, 300, 300, 150 starting at
// 16, 416, 716, 1016. If the weights add up to 0, the columns have no width.
QList<QRect> fileTaskColumns(const QRect &row, const QList<int> &ratios, int paddingH)
{
    QList<QRect> out;
    int sum = 0;
    for (int r : ratios)
        sum += r;
    const int inner = row.width() - 2 * paddingH;
    // Kept as a double so that the fractions cut off in each rectangle don't add up and shift the
    // later columns.
    double x = row.left() + paddingH;
    for (int r : ratios) {
        const double w = sum > 0 ? inner * double(r) / sum : 0;
        out << QRect(int(x), row.top(), int(w), row.height());
        x += w;
    }
    return out;
}

void fileTaskDrawLines(QPainter &p, const QRect &rect, Qt::Alignment align, const QString &text, int maxLines)
{
    const QFontMetricsF fm(p.font());
    QTextLayout layout(text, p.font());
    QTextOption option;
    // Breaks inside a word when it must, since a long file name may hold no space to wrap at.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before textLength is read, because it decides how much text the
        // line takes.
        line.setLineWidth(rect.width());
        // With maxLines 4 this is reached when three lines are stored. simplified() turns line
        // breaks in the remaining text into spaces, so it can be drawn as one line; elidedText
        // leaves it whole if it fits.
        if (lines.size() == maxLines - 1) {
            // The last line allowed takes the rest, cut to the width.
            lines << fm.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, rect.width());
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    const qreal height = fm.lineSpacing() * lines.size();
    // Two lines of 16 in a rectangle 60 high start 14 below its top. Text taller than the
    // rectangle starts above it, so maxLines must suit the height.
    qreal y = rect.top() + (rect.height() - height) / 2;
    const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines) {
        p.drawText(QRectF(rect.left(), y, rect.width(), fm.lineSpacing()), int(h | Qt::AlignVCenter), line);
        y += fm.lineSpacing();
    }
}

// With a line spacing of 15 this is 76. The cell insets its texts by 4 at top and bottom, which
// leaves 68 for the 60 that four lines take.
int fileTaskRowHeight() { return 4 * QFontMetrics(QApplication::font()).lineSpacing() + 16; }

namespace {

void exportFailed(BackCode, const QString &msg)
{
    if (!msg.isEmpty())
        IToast::showToast(msg);
}

// The answer's content is not used, because the sheet fetches the task list itself. kind is
// captured by value since the callback may run after the starter has returned.
ApiSuccessCallBack exportOpens(ExportType kind)
{
    return [kind](BackCode, const QString &, const Json &) { HDExportHomeView::show(kind); };
}

// A tappable half of the split button.
class ExportEntryPart : public QWidget {
public:
    ExportEntryPart(const QString &icon, const QString &text, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(36);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(4);
        IImageView *img = IImage::assetSvg(icon, {.fileFormat = IFileFormat::svg, .size = QSizeF(16, 16)}, this);
        // Icon and label let the mouse through, so the release reaches this widget in its own
        // coordinates.
        img->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(img);
        if (!text.isEmpty()) {
            auto *label = new QLabel(text, this);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(label);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Acts on release and only inside the widget, so dragging off before letting go cancels
        // the tap.
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(IColors::c_line().darker(115), 1));
        p.setBrush(Qt::white);
        // The half-pixel inset puts the one-pixel outline on whole pixels and keeps it inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    std::function<void()> _onTap;
};

} // namespace

// In each starter the ExportType must belong to the request it goes with: it selects the
// controller and the list that open afterwards.
void ExportHelper::_exportSaleList(const CommonTransRequest &request)
{
    ExportApi::exportSaleList(ApiContext::none(), request, exportFailed, exportOpens(ExportType::sale));
}

void ExportHelper::_exportSaleReport(const Json &query)
{
    ExportApi::exportSaleReport(ApiContext::none(), query, exportFailed, exportOpens(ExportType::saleReport));
}

void ExportHelper::_exportProductReport(const Json &query)
{
    ExportApi::exportProductReport(ApiContext::none(), query, exportFailed, exportOpens(ExportType::productReport));
}

void ExportHelper::_exportStockReport(const StockStatisticRequest &request)
{
    ExportApi::exportStockReport(ApiContext::none(), request.toJson(), exportFailed, exportOpens(ExportType::stockReport));
}

void ExportHelper::_exportStockFlow(const Json &query)
{
    ExportApi::exportStockFlow(ApiContext::none(), query, exportFailed, exportOpens(ExportType::stockFlow));
}

void ExportHelper::_exportFundReport(const FundFlowRequest &request)
{
    ExportApi::exportFundReport(ApiContext::none(), request.toJson(), exportFailed, exportOpens(ExportType::fundReport));
}

HdExportEntry::HdExportEntry(QMargins margin, std::function<void()> exportCallback,
                             std::function<void(const QString &code)> recordCallback, QWidget *parent)
    : QWidget(parent), _exportCallback(std::move(exportCallback)), _recordCallback(std::move(recordCallback))
{
    setObjectName(QStringLiteral("HdExportEntry"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(margin);
    row->setSpacing(0);
    // The callback is tested at tap time, so an entry built without one shows the button but does
    // nothing.
    _export = new ExportEntryPart(QStringLiteral("icon_export"), iTr(QStringLiteral("导出")), [this] {
        if (_exportCallback)
            _exportCallback();
    }, this);
    _arrow = new ExportEntryPart(QStringLiteral("icon_arrow_down"), QString(), [this] { openMenu(); }, this);
    row->addWidget(_export);
    row->addWidget(_arrow);
}

QPointF HdExportEntry::menuPoint() const
{
    // Mapped to the top-level window, not the screen. An arrow corner at (300, 40) gives (300,
    // 50), and openMenu then passes 240 as the left edge.
    const QPoint corner = _arrow->mapTo(window(), _arrow->rect().bottomLeft());
    return QPointF(corner.x(), corner.y() + 10);
}

void HdExportEntry::openMenu()
{
    OperationItem item;
    item.name = QStringLiteral("导出记录");
    // This id is what the record callback receives, so callers that compare codes depend on it.
    item.id = QStringLiteral("export_record");
    const QPointF at = menuPoint();
    // The menu can outlive the entry, so the choice goes through a QPointer and is dropped if the
    // entry is gone.
    QPointer<HdExportEntry> self(this);
    PopupBulkMenuView::show(this, {item}, at, [self](const OperationItem &chosen) {
        if (self && self->_recordCallback)
            self->_recordCallback(chosen.id);
    }, {}, at.x() - 60);
}

// Must have at least as many titles as ratios() has values: paintEvent walks the columns and
// indexes the titles with the same number.
QStringList HDExportTaskListHeader::titles()
{
    return {iTr(QStringLiteral("文件名")), iTr(QStringLiteral("导出时间")), iTr(QStringLiteral("状态")), iTr(QStringLiteral("操作"))};
}

HDExportTaskListHeader::HDExportTaskListHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDExportTaskListHeader"));
    setFixedHeight(44);
}

void HDExportTaskListHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), IColors::c_sub_background());
    p.setPen(IColors::c_text_black());
    const QList<QRect> cols = fileTaskColumns(rect(), ratios());
    const QStringList t = titles();
    for (int i = 0; i < cols.size(); ++i)
        p.drawText(cols[i], (i == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, t[i]);
}

// The status follows rowState, so an unfinished task at 42 reads "42%", while the last text
// depends on the file path alone. paint takes its status text from here.
QStringList HDExportTaskListCell::shownTexts(const ExportTask &task)
{
    QString status;
    switch (HDExportDataLogic::rowState(task)) {
    case HDExportDataLogic::RowState::failed: status = HDExportDataLogic::failedText(task); break;
    case HDExportDataLogic::RowState::inProgress: status = QString::number(task.task_progress) + QLatin1Char('%'); break;
    case HDExportDataLogic::RowState::done: status = QStringLiteral("导出成功"); break;
    }
    return {task.file_name, task.create_at, status, task.file_path.isEmpty() ? QStringLiteral("--") : QStringLiteral("下载")};
}

// For a last column at x 1016, 150 wide, in a row 76 high, the centre is (1090, 37) and the button
// is 60 by 32 at (1060, 21). Painting passes the row's real rectangle, the tap handler one at the
// origin to match its row-relative position. The null rectangle of a row without a file contains
// no point, so such taps do nothing.
QRect HDExportTaskListCell::downloadRect(const QRect &rect, const ExportTask &task)
{
    if (task.file_path.isEmpty())
        return QRect();
    const QRect col = fileTaskColumns(rect, HDExportTaskListHeader::ratios()).last();
    return QRect(col.center().x() - 30, col.center().y() - 16, 60, 32);
}

void HDExportTaskListCell::paint(QPainter &p, const QRect &rect, const ExportTask &task)
{
    // The painter is handed in by the list, so the pen, brush and hint set here must not leak out.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QList<QRect> cols = fileTaskColumns(rect, HDExportTaskListHeader::ratios());
    const QStringList texts = shownTexts(task);
    p.setPen(IColors::c_text_black());
    fileTaskDrawLines(p, cols[0].adjusted(0, 4, -8, -4), Qt::AlignLeft, task.file_name, 4);
    fileTaskDrawLines(p, cols[1].adjusted(4, 4, -4, -4), Qt::AlignHCenter, task.create_at, 2);
    const QRect status = cols[2].adjusted(4, 4, -4, -4);
    switch (HDExportDataLogic::rowState(task)) {
    case HDExportDataLogic::RowState::failed:
        p.setPen(IColors::c_text_red());
        fileTaskDrawLines(p, status, Qt::AlignHCenter, texts[2], 4);
        break;
    case HDExportDataLogic::RowState::inProgress: {
        // The 48 kept free holds a gap of 6 and the percentage. A status area 292 wide gets a bar
        // of 244 and 42 for the text; a narrow one still gets a bar of 20.
        const int barW = std::max(20, status.width() - 48);
        const QRect bar(status.left(), status.center().y() - 3, barW, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(IColors::c_line().darker(110));
        p.drawRoundedRect(bar, 3, 3);
        p.setBrush(IColors::c_main_default());
        // Clamped so that the fill stays within the track: 42 fills 0.42 of it, 130 fills it
        // completely.
        const double fraction = std::clamp(double(task.task_progress) / 100.0, 0.0, 1.0);
        p.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * fraction, bar.height()), 3, 3);
        p.setPen(IColors::c_text_black());
        p.drawText(QRect(bar.right() + 6, status.top(), status.right() - bar.right() - 6, status.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, texts[2]);
        break;
    }
    case HDExportDataLogic::RowState::done:
        p.setPen(IColors::c_main_default());
        p.drawText(status, Qt::AlignCenter, QFontMetrics(p.font()).elidedText(texts[2], Qt::ElideRight, status.width()));
        break;
    }
    const QRect button = downloadRect(rect, task);
    if (button.isNull()) {
        p.setPen(IColors::c_text_gray());
        p.drawText(cols[3], Qt::AlignCenter, QStringLiteral("--"));
    } else {
        p.setPen(QPen(IColors::c_main_default(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.drawText(button, Qt::AlignCenter, iTr(QStringLiteral("下载")));
    }
    p.setPen(QPen(IColors::c_line(), 1));
    p.drawLine(rect.left() + 16, rect.bottom(), rect.right() - 16, rect.bottom());
    p.restore();
}

// Needs a controller already registered under the kind's tag, because hdFileTaskList reads its
// tasks and refresh controller at once. show sees to that before it builds the view.
HDExportHomeView::HDExportHomeView(ExportType kind, QWidget *parent) : QWidget(parent), _kind(kind)
{
    setObjectName(QStringLiteral("HDExportHomeView"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("导出记录"));
    _close = IAppBar::navigationBar([this](const QString &) { close(); }, bar, this);
    col->addWidget(_close);

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("ExportCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the white, rounded background to the card; a bare rule would also
    // reach the widgets inside it.
    card->setStyleSheet(QStringLiteral("#ExportCard { background: white; border-radius: 8px; }"));
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(0, 12, 0, 0);
    inner->setSpacing(8);
    auto *tip = new QLabel(iTr(QStringLiteral("仅保存30天内导出的数据")), card);
    tip->setObjectName(QStringLiteral("ExportTip"));
    tip->setContentsMargins(16, 0, 16, 0);
    tip->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_text_gray().name()));
    inner->addWidget(tip);
    inner->addWidget(new HDExportTaskListHeader(card));

    HDExportDataLogic *logic = controller();
    // Despite its name, gotoDownloadFailedFile handles the download tap of any row that has a
    // file.
    _list = hdFileTaskList<HDExportTaskListCell>(logic, card, [](HDExportDataLogic &l, const ExportTask &task) { l.gotoDownloadFailedFile(task); });
    inner->addWidget(_list, 1);
    auto *pad = new QVBoxLayout;
    pad->setContentsMargins(16, 12, 16, 16);
    pad->addWidget(card);
    col->addLayout(pad, 1);
}

HDExportDataLogic *HDExportHomeView::controller() const { return DI::find<HDExportDataLogic>(enumText(_kind)); }

// Hides QWidget::close, which is not virtual: a call through a QWidget pointer would skip this and
// leave the polling running. The controller itself stays registered here.
void HDExportHomeView::close()
{
    if (HDExportDataLogic *logic = controller())
        logic->stopPolling();
    IRouter::pop();
}

Route *HDExportHomeView::show(ExportType kind)
{
    const QString tag = enumText(kind);
    const bool registered = DI::isRegistered<HDExportDataLogic>(tag);
    MineLogUtil::log(QStringLiteral("HDExportHomeView ---- ") + (registered ? QStringLiteral("true") : QStringLiteral("false")) +
                     QStringLiteral(" ---- ") + tag);
    HDExportDataLogic *logic = registered ? DI::find<HDExportDataLogic>(tag) : DI::put<HDExportDataLogic>(new HDExportDataLogic(), tag);
    // Renewed before the view exists, so the new list is built with it; a list still connected to
    // this controller picks it up at the next rebuild.
    logic->refreshController = std::make_shared<RefreshController>();
    // Set before onRefresh, whose query reads it. A reused controller still holds its earlier
    // tasks, and the new list starts with their count until fresh ones arrive.
    logic->exportType = kind;
    logic->onRefresh();
    auto *view = new HDExportHomeView(kind);
    CommonAlertArgs args;
    args.isGoldenScreen = true;
    args.barrierDismissible = true; // a tap outside closes it and leaves the following running
    return iShowCommonAlert(view, args);
}
