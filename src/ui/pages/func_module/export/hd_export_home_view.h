#pragma once
// Export starters, the split button of the tool bars and the export-record sheet.
#include "api_center/api/export_api.h"
#include "api_center/model/other/file_task.h"
#include "ui/pages/func_module/export/hd_export_data_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>

struct CommonTransRequest;
struct StockStatisticRequest;
struct FundFlowRequest;
class ICommonRefresher;
class Route;
class QPainter;

// Draws text wrapped in rect on at most maxLines lines, the last cut with an ellipsis when more
// remains; the lines are centred vertically and aligned horizontally as align says.
void fileTaskDrawLines(QPainter &p, const QRect &rect, Qt::Alignment align, const QString &text, int maxLines);
// The height of a task row whose texts take at most 4 lines.
int fileTaskRowHeight();

class ExportHelper {
public:
    static void _exportSaleList(const CommonTransRequest &request);
    static void _exportSaleReport(const Json &query);
    static void _exportProductReport(const Json &query);
    static void _exportStockReport(const StockStatisticRequest &request);
    static void _exportStockFlow(const Json &query);
    static void _exportFundReport(const FundFlowRequest &request);
};

// "导出" with the arrow that opens "导出记录".
class HdExportEntry : public QWidget {
    Q_OBJECT
public:
    HdExportEntry(QMargins margin, std::function<void()> exportCallback, std::function<void(const QString &code)> recordCallback,
                  QWidget *parent = nullptr);
    QWidget *exportButton() const { return _export; }
    QWidget *arrowButton() const { return _arrow; }
    // Where the menu opens: the arrow's bottom-left corner 10 down, its left edge 60 further left.
    QPointF menuPoint() const;
    void openMenu();

private:
    std::function<void()> _exportCallback;
    std::function<void(const QString &)> _recordCallback;
    QWidget *_export;
    QWidget *_arrow;
};

class HDExportTaskListHeader : public QWidget {
    Q_OBJECT
public:
    explicit HDExportTaskListHeader(QWidget *parent = nullptr);
    static QList<int> ratios() { return {40, 30, 30, 15}; }
    static QStringList titles();

protected:
    void paintEvent(QPaintEvent *) override;
};

class HDExportTaskListCell {
public:
    static int rowHeight() { return fileTaskRowHeight(); } // four lines of text
    static void paint(QPainter &p, const QRect &rect, const ExportTask &task);
    // The "下载" button of a row, empty when the row has none.
    static QRect downloadRect(const QRect &rect, const ExportTask &task);
    // Texts a row shows, column by column (for reading the sheet back).
    static QStringList shownTexts(const ExportTask &task);
};

class HDExportHomeView : public QWidget {
    Q_OBJECT
public:
    HDExportHomeView(ExportType kind, QWidget *parent = nullptr);
    HDExportDataLogic *controller() const;
    ICommonRefresher *list() const { return _list; }
    QWidget *closeButton() const { return _close; }
    // The route of the sheet, or nullptr without a main navigator.
    static Route *show(ExportType kind);
    // Closes the sheet from its bar: the following of tasks ends.
    void close();

private:
    ExportType _kind;
    ICommonRefresher *_list = nullptr;
    QWidget *_close = nullptr;
};

// Lays columns of the given ratios over a row.
QList<QRect> fileTaskColumns(const QRect &row, const QList<int> &ratios, int paddingH = 16);
