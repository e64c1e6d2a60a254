#pragma once
// "图片识别结果": the table the cloud read from a bill picture, every cell open to correction,
// and "下一步", which has the corrected table matched to goods.
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"

#include <QMap>

class AIResultV2Dispatcher;
struct AIBillPorts;
class ICustomButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

class AIRecognitionResultV2Page : public BaseStateful {
    Q_OBJECT
public:
    static constexpr int kNumberColumnWidth = 120;

    AIRecognitionResultV2Page(const AIBillPorts &ports, SendArguments arguments, QWidget *parent = nullptr);
    ~AIRecognitionResultV2Page() override;

    AIResultV2Dispatcher *dispatcher() const { return _dispatcher; }
    void leave();
    void next();

    // What a person sees.
    QString captionText() const;
    QWidget *customerLine() const { return _customer; }
    QString customerText() const;
    QStringList headerTexts() const;
    int rowCount() const { return int(_rows.size()); }
    // The texts of a row, left to right, the row number first.
    QStringList rowTexts(int row) const;
    // The editor of a row's cell of that kind; nullptr when the table has no such column.
    QWidget *cellEditor(int row, TouchRowWhere kind) const;
    ICustomButton *nextButton() const { return _next; }

private:
    struct ResultV2Row {
        QLabel *number = nullptr;
        QMap<TouchRowWhere, QWidget *> cells;
        QList<QWidget *> ordered;
    };
    void _buildTable(QVBoxLayout *into);
    QWidget *_titleRow(const QStringList &titles, QWidget *parent);
    QWidget *_row(int index, const QList<TouchRowWhere> &kinds, bool last, QWidget *parent);
    QWidget *_cell(int index, TouchRowWhere kind, const QString &text, QWidget *parent);

    SendArguments _arguments;
    AIResultV2Dispatcher *_dispatcher;
    QLabel *_caption = nullptr;
    QWidget *_customer = nullptr;
    QLabel *_customerName = nullptr;
    QList<QLabel *> _titles;
    QList<ResultV2Row> _rows;
    QScrollArea *_scroll = nullptr;
    ICustomButton *_next = nullptr;
};
