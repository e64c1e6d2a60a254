#pragma once
// The widget side of the dialogs and sheets: the full-window layer and the routes that carry it.
#include "ui/component/dialog/i_show_alert_sheet.h"

#include <QPointer>
#include <QWidget>

// What iShowCommonAlert, iShowCommonSheet and iShowHalfScreenCommonAlert run once installed
// (installDialogViews): the same contracts, built here.
Route *showCommonAlertLayer(QWidget *content, CommonAlertArgs args = {});
Route *showCommonSheetLayer(QWidget *content, CommonSheetArgs args = {});
Route *showHalfScreenCommonAlertLayer(const SendArguments &arguments, HalfScreenAlertArgs args = {});

// The size dialogs measure themselves against: the main navigator's, else the design window size.
QSize dialogWindowSize();

// The full-window layer of a dialog or sheet: paints the barrier, places the content and turns
// taps that no control took and the Esc key into the route's rules.
class ICommonAlertLayer : public QWidget {
    Q_OBJECT
public:
    enum class Mode { fullWindow, golden, sheet, halfScreen };
    ICommonAlertLayer(Mode mode, QWidget *content, QColor barrier, QWidget *parent = nullptr);

    Mode mode() const { return _mode; }
    QWidget *content() const { return _content; }
    // The left tap area of the golden and half-screen layers (nullptr in the other modes).
    QWidget *tapArea() const { return _tapArea; }
    // The right-hand box of the golden and half-screen layers.
    QWidget *panel() const { return _panel; }
    // How far a sheet's content has come up: 0 below the bottom edge, 1 standing (the sheet mode).
    double sheetProgress() const { return _sheetProgress; }
    void setSheetProgress(double progress);

    std::function<void()> onOutsideTap;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    Mode _mode;
    QPointer<QWidget> _content;
    QColor _barrier;
    QWidget *_tapArea = nullptr;
    QWidget *_panel = nullptr;
    double _sheetProgress = 1;

    void placeSheet();
};
