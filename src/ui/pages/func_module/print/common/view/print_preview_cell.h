#pragma once
// One receipt row drawn on screen as the printer lays it out: the same rows drive the paper.
#include "ui/pages/func_module/print/common/pre_view_data.h"

#include <QWidget>
#include <QPointer>

class QLabel;

class PrintPreviewCell : public QWidget {
    Q_OBJECT
public:
    explicit PrintPreviewCell(const PreViewData &data, QWidget *parent = nullptr);
    const PreViewData &data() const { return _data; }
    // The label of a column row's amount when it moved under the row (nullptr otherwise).
    QLabel *amountBelow() const { return _amountBelow; }

private:
    void buildColumns();
    void buildTotals();
    PreViewData _data;
    QLabel *_amountBelow = nullptr;
};

class SmallTicketSettingLogic;
class QScrollArea;
class QVBoxLayout;

// The sample receipt of the receipt settings: one cell per row on a white area.
class SmallTicketPreviewView : public QWidget {
    Q_OBJECT
public:
    // paperWidth: the white area's width; none takes the width given.
    explicit SmallTicketPreviewView(std::optional<int> paperWidth = std::nullopt, QWidget *parent = nullptr);
    void setPaperWidth(std::optional<int> width);
    QList<PrintPreviewCell *> cells() const { return _cells; }
    QWidget *paper() const { return _paper; }

private:
    void refresh();
    void askStripHeight();
    QPointer<SmallTicketSettingLogic> _logic;
    std::optional<int> _width;
    QScrollArea *_scroll;
    QWidget *_paper;
    QVBoxLayout *_rows;
    QList<PrintPreviewCell *> _cells;
};
