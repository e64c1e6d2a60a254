/*
 * Builds the import sheet and paints its task table. show finds or creates the kind's controller,
 * resets it and only then makes the view, whose constructor looks the same controller up by the
 * kind's tag. Taps on the template link, the file cell, the confirm button and a row's download go
 * to the controller; the chosen path comes back through chosenFileChanged. Header and rows split
 * their width by the same ratios, which is what keeps the columns in line.
 */
#include "ui/pages/func_module/import/hd_import_home_view.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/func_module/export/hd_file_task_list.h"
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A plain area that reports taps.
class ImportTapArea : public QWidget {
public:
    ImportTapArea(std::function<void()> onTap, QWidget *parent) : QWidget(parent), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A press counts only if it is released inside the area, so dragging off before letting go
        // cancels it. An empty callback is passed over.
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

// The selection cell shows the chosen file's full path as its one chosen value.
QList<FilterChecker> importShownFile(const QString &path)
{
    FilterChecker c;
    c.text = path;
    return {c};
}

} // namespace

QStringList HDImportTaskListHeader::titles()
{
    return {iTr(QStringLiteral("文件名")), iTr(QStringLiteral("导入时间")), iTr(QStringLiteral("成功数")),
            iTr(QStringLiteral("失败数")), iTr(QStringLiteral("操作人")), iTr(QStringLiteral("操作"))};
}

HDImportTaskListHeader::HDImportTaskListHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDImportTaskListHeader"));
    setFixedHeight(44);
}

void HDImportTaskListHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), IColors::c_sub_background());
    p.setPen(IColors::c_text_black());
    const QList<QRect> cols = fileTaskColumns(rect(), ratios());
    const QStringList t = titles();
    // Titles are picked by column index, so titles must have at least as many entries as ratios;
    // both have six. Only the first column is aligned left.
    for (int i = 0; i < cols.size(); ++i)
        p.drawText(cols[i], (i == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, t[i]);
}

QStringList HDImportTaskListCell::shownTexts(const ImportTask &task)
{
    // The order is the column order, and paint picks its texts by these positions. An empty
    // fail_file_path gives "--" in the last place, which matches the empty rectangle from
    // downloadRect.
    return {task.import_file_name, task.start_at, QString::number(task.success_count), QString::number(task.failed_count),
            task.operator_name, task.fail_file_path.isEmpty() ? QStringLiteral("--") : QStringLiteral("下载")};
}

QRect HDImportTaskListCell::downloadRect(const QRect &rect, const ImportTask &task)
{
    // No failure file means no button; paint takes the null rectangle as the sign to draw "--".
    if (task.fail_file_path.isEmpty())
        return QRect();
    const QRect col = fileTaskColumns(rect, HDImportTaskListHeader::ratios()).last();
    // The button is 60 by 32, at the column's right edge and centred in height. With a column
    // whose right is 599 and whose centre is at y 40, it starts at x 539 and y 24.
    return QRect(col.right() - 60, col.center().y() - 16, 60, 32);
}

void HDImportTaskListCell::paint(QPainter &p, const QRect &rect, const ImportTask &task)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QList<QRect> cols = fileTaskColumns(rect, HDImportTaskListHeader::ratios());
    const QStringList texts = shownTexts(task);
    // Measures with the painter's own font, so the two counts are shortened to the width they are
    // really drawn at.
    const QFontMetrics fm(p.font());
    p.setPen(IColors::c_text_black());
    fileTaskDrawLines(p, cols[0].adjusted(0, 4, -8, -4), Qt::AlignLeft, texts[0], 4);
    fileTaskDrawLines(p, cols[1].adjusted(4, 4, -4, -4), Qt::AlignHCenter, texts[1], 2);
    p.setPen(IColors::c_main_default());
    p.drawText(cols[2], Qt::AlignCenter, fm.elidedText(texts[2], Qt::ElideRight, cols[2].width()));
    p.setPen(IColors::c_text_black());
    p.drawText(cols[3], Qt::AlignCenter, fm.elidedText(texts[3], Qt::ElideRight, cols[3].width()));
    p.drawText(cols[4], Qt::AlignCenter, texts[4]);
    // Taken from downloadRect and not worked out again here, so that the drawn button stays where
    // other callers of downloadRect are told it is.
    const QRect button = downloadRect(rect, task);
    if (button.isNull()) {
        p.setPen(IColors::c_text_gray());
        p.drawText(cols[5], Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("--"));
    } else {
        p.setPen(QPen(IColors::c_main_default(), 1));
        p.setBrush(Qt::NoBrush);
        // Moved in by half a pixel so that the one-pixel outline lies within the rectangle and its
        // edges stay sharp under antialiasing.
        p.drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.drawText(button, Qt::AlignCenter, iTr(QStringLiteral("下载")));
    }
    p.setPen(QPen(IColors::c_line(), 1));
    p.drawLine(rect.left() + 16, rect.bottom(), rect.right() - 16, rect.bottom());
    p.restore();
}

HDImportHomeView::HDImportHomeView(ImportType kind, QWidget *parent) : QWidget(parent), _kind(kind)
{
    setObjectName(QStringLiteral("HDImportHomeView"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The controller must already be registered under this kind's tag: its chosenFile is read
    // further down without a null check.
    HDImportDataLogic *logic = controller();
    // The callbacks below hold this guarded pointer, as a tap may come when the controller has
    // been destroyed; they then do nothing.
    QPointer<HDImportDataLogic> lp(logic);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("导入"));
    col->addWidget(IAppBar::navigationBar([this](const QString &) { close(); }, bar, this));

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("ImportCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#ImportCard { background: white; border-radius: 8px; }"));
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(0, 12, 0, 0);
    inner->setSpacing(10);

    auto *link = new ImportTapArea([lp] {
        if (lp)
            lp->gotoDownloadTemplate();
    }, card);
    auto *linkRow = new QHBoxLayout(link);
    linkRow->setContentsMargins(16, 0, 16, 0);
    auto *linkText = new QLabel(iTr(QStringLiteral("下载模板文件")), link);
    linkText->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_main_default().name()));
    linkRow->addWidget(linkText);
    linkRow->addStretch();
    _template = link;
    inner->addWidget(link);

    auto *fileRow = new QHBoxLayout;
    fileRow->setContentsMargins(16, 0, 16, 0);
    fileRow->setSpacing(12);
    ISelectiveCellArgs fa;
    fa.title = iTr(QStringLiteral("请选择导入的文件"));
    fa.titlePosition = MarkPosition::top;
    fa.onTap = [lp] {
        if (lp)
            lp->gotoChooseFile();
    };
    _fileCell = new ISelectiveCell(importShownFile(logic->chosenFile), fa, card);
    _fileCell->setObjectName(QStringLiteral("ImportFileCell"));
    fileRow->addWidget(_fileCell, 1, Qt::AlignBottom);
    ICustomButtonArgs ba;
    ba.text = iTr(QStringLiteral("确定"));
    ba.backgroundColors = {IColors::c_main_default()};
    ba.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    ba.width = 100;
    ba.height = 40;
    ba.onTap = [lp] {
        if (lp)
            lp->confirmImport();
    };
    _confirm = new ICustomButton(ba, card);
    fileRow->addWidget(_confirm, 0, Qt::AlignBottom);
    inner->addLayout(fileRow);
    inner->addWidget(new HDImportTaskListHeader(card));

    // A row's download passes that task's own fail_file_path on, so the controller needs no notion
    // of a selected row.
    _list = hdFileTaskList<HDImportTaskListCell>(logic, card, [](HDImportDataLogic &l, const ImportTask &task) { l.gotoDownloadFailedFile(task.fail_file_path); });
    inner->addWidget(_list, 1);
    // Holds a copy of the cell's arguments, because rebuild takes them anew along with the value;
    // title and tap handler thus stay the same when the path changes.
    connect(logic, &HDImportDataLogic::chosenFileChanged, this, [this, lp, fa] {
        if (lp)
            _fileCell->rebuild(importShownFile(lp->chosenFile), fa);
    });
    auto *pad = new QVBoxLayout;
    pad->setContentsMargins(16, 12, 16, 16);
    pad->addWidget(card);
    col->addLayout(pad, 1);
}

// The enum's text is the tag, so each kind has a controller with its own tasks, page number and
// chosen file. show must use the same tag.
HDImportDataLogic *HDImportHomeView::controller() const { return DI::find<HDImportDataLogic>(enumText(_kind)); }

void HDImportHomeView::close()
{
    IRouter::pop();
}

Route *HDImportHomeView::show(ImportType kind)
{
    const QString tag = enumText(kind);
    const bool registered = DI::isRegistered<HDImportDataLogic>(tag);
    MineLogUtil::log(QStringLiteral("HDImportHomeView ---- ") + (registered ? QStringLiteral("true") : QStringLiteral("false")) +
                     QStringLiteral(" ---- ") + tag);
    // A controller left from an earlier opening is used again; otherwise a new one is put in the
    // container under the tag.
    HDImportDataLogic *logic = registered ? DI::find<HDImportDataLogic>(tag) : DI::put<HDImportDataLogic>(new HDImportDataLogic(), tag);
    // Set before onRefresh, whose request passes the kind on.
    logic->importType = kind;
    // A reused controller may still hold the last opening's file; clearing it keeps a plain tap on
    // the confirm button from uploading that file again.
    logic->chosenFile.clear();
    emit logic->chosenFileChanged();
    logic->onRefresh();
    CommonAlertArgs args;
    args.isGoldenScreen = true;
    args.barrierDismissible = true;
    // The view is made last, since its constructor finds the controller registered above and reads
    // the cleared path.
    return iShowCommonAlert(new HDImportHomeView(kind), args);
}
