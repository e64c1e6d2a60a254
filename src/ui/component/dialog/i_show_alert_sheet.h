#pragma once
// The three ways a dialog or sheet opens: every one is a route of the main navigator, so IRouter::pop
// closes it and the caller hears of the close through onClosed, after the route is gone.
#include "router/router_arguments.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>

class Navigator;
class Route;

// (didPop, the value the route was closed with): false for a refused back request or Esc.
using PopInvokedResult = std::function<void(bool didPop, const std::any &result)>;
using DialogClosed = std::function<void()>;

struct CommonAlertArgs {
    std::optional<SendArguments> arguments; // none: an empty SendArguments
    std::optional<QColor> barrierColor;     // none: defaultBarrierColor()
    bool barrierDismissible = false;
    bool isGoldenScreen = false;
    PopInvokedResult onPopInvokedResult;
    DialogClosed onClosed;
};

struct CommonSheetArgs {
    bool isDismissible = true;
    DialogClosed onClosed;
};

struct HalfScreenAlertArgs {
    std::optional<QColor> barrierColor;
    bool barrierDismissible = true;
    PopInvokedResult onPopInvokedResult;
    DialogClosed onClosed;
};

// Opens content over the whole window (the content places its own card) or, golden, as a panel of
// 61.8 % of the window width on the right. Gives the route, or nullptr without a main navigator
// (content is then deleted and onClosed never runs).
Route *iShowCommonAlert(QWidget *content, CommonAlertArgs args = {});
// Opens content as a modal bottom sheet over the full width.
Route *iShowCommonSheet(QWidget *content, CommonSheetArgs args = {});
// Opens a right-hand panel whose nested navigator (NestNavID::goldenDivide) hosts the page of arguments.
Route *iShowHalfScreenCommonAlert(const SendArguments &arguments, HalfScreenAlertArgs args = {});

// The dim colour of the layer under dialogs and sheets when the caller gives none.
QColor defaultBarrierColor();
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

    std::function<void()> onOutsideTap;

protected:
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
};
