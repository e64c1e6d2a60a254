#pragma once
// The label tab of the print settings: the sample label on the left, paper, printer and the
// label's facts on the right.
#include <QList>
#include <QWidget>
#include <QPointer>

class BarcodeInfoView;
class ICheckCell;
class ISelectiveCell;
class LabelSettingLogic;
class QGridLayout;

class HDLabelSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit HDLabelSettingPage(QWidget *parent = nullptr);

    LabelSettingLogic *logic() const;
    BarcodeInfoView *card() const { return _card; }
    ISelectiveCell *paperCell() const { return _paper; }
    ISelectiveCell *printerCell() const { return _printer; }
    QList<ICheckCell *> contentCells() const { return _rows; }

    void refresh();

private:
    void refreshRows();
    QPointer<LabelSettingLogic> _logic;
    BarcodeInfoView *_card = nullptr;
    ISelectiveCell *_paper = nullptr;
    ISelectiveCell *_printer = nullptr;
    QGridLayout *_grid = nullptr;
    QList<ICheckCell *> _rows;
};
