#pragma once
// The receipt tab of the print settings: the sample receipt on the left, the settings on the right.
#include <QList>
#include <QWidget>
#include <QPointer>

class IAddSubTextField;
class HDNormalInputCell;
class ICheckCell;
class ISelectiveCell;
class ISwitcherCell;
class QGridLayout;
class QVBoxLayout;
class SmallTicketPreviewView;
class SmallTicketSettingLogic;

class HDSmallTicketSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit HDSmallTicketSettingPage(QWidget *parent = nullptr);

    SmallTicketSettingLogic *logic() const;
    SmallTicketPreviewView *preview() const { return _preview; }
    ISelectiveCell *paperCell() const { return _paper; }
    ISelectiveCell *printerCell() const { return _printer; }
    IAddSubTextField *countField() const { return _count; }
    ISwitcherCell *autoPrintCell() const { return _auto; }
    QList<ICheckCell *> contentCells() const { return _rows; }
    HDNormalInputCell *bottomTextCell() const { return _bottom; }
    // The preview strip's width by the stored paper (none: the whole panel).
    static std::optional<int> previewWidth();

    void refresh();

private:
    void refreshRows();
    QPointer<SmallTicketSettingLogic> _logic;
    SmallTicketPreviewView *_preview = nullptr;
    ISelectiveCell *_paper = nullptr;
    ISelectiveCell *_printer = nullptr;
    IAddSubTextField *_count = nullptr;
    ISwitcherCell *_auto = nullptr;
    QGridLayout *_grid = nullptr;
    QList<ICheckCell *> _rows;
    HDNormalInputCell *_bottom = nullptr;
    QVBoxLayout *_panelLay = nullptr;
};
