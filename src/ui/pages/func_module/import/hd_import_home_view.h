/*
 * Declares the sheet's view and the two parts of its task table. show is the entry that prepares
 * the controller before it builds the view; a view made directly relies on one being registered
 * for its kind. The table's header is a widget, whereas a row is static painting code with no
 * state of its own.
 */
#pragma once
// The import sheet: template link, file choice, "确定" and the kind's import tasks.
#include "ui/pages/func_module/export/hd_export_home_view.h"
#include "ui/pages/func_module/import/hd_import_data_logic.h"

#include <QWidget>

class ICommonRefresher;
class QLabel;
class Route;

class HDImportTaskListHeader : public QWidget {
    Q_OBJECT
public:
    explicit HDImportTaskListHeader(QWidget *parent = nullptr);
    // One entry for each title, in the same order. The row painter uses these ratios too and reads
    // columns 0 to 5 by index, so a change here has to be made in titles and paint as well.
    static QList<int> ratios() { return {42, 30, 15, 15, 20, 16}; }
    static QStringList titles();

protected:
    void paintEvent(QPaintEvent *) override;
};

class HDImportTaskListCell {
public:
    static int rowHeight() { return fileTaskRowHeight(); } // four lines of text
    static void paint(QPainter &p, const QRect &rect, const ImportTask &task);
    static QRect downloadRect(const QRect &rect, const ImportTask &task);
    static QStringList shownTexts(const ImportTask &task);
};

class ISelectiveCell;

class HDImportHomeView : public QWidget {
    Q_OBJECT
public:
    explicit HDImportHomeView(ImportType kind, QWidget *parent = nullptr);
    HDImportDataLogic *controller() const;
    static Route *show(ImportType kind);

    QWidget *templateLink() const { return _template; }
    // "请选择导入的文件" over the chosen file's full path.
    ISelectiveCell *fileCell() const { return _fileCell; }
    QWidget *confirmButton() const { return _confirm; }
    ICommonRefresher *list() const { return _list; }
    void close();

private:
    ImportType _kind;
    QWidget *_template = nullptr;
    ISelectiveCell *_fileCell = nullptr;
    QWidget *_confirm = nullptr;
    ICommonRefresher *_list = nullptr;
};
