/*
 * Shows the scale service's port, connection state and live weight, and passes connect and
 * disconnect on to it. Readings arrive in onReading, which writes observable fields; their change
 * signals then refresh the labels and the status row. Connect and disconnect put up a loading
 * indicator, run their step, and ask for the real state only after a fixed wait. Because the scale
 * is one shared instance and the waits can outlast the view, delayed steps test that the view is
 * alive before touching it.
 */
#include "ui/pages/func_module/electronic_balance/hd_weigh_setting_view.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kWeighPanelWidth = 600;
constexpr int kWeighPanelHeight = 450;

// Fetched anew at each use; the view holds no pointer to the scale between calls.
IElectronicBalance *weighScale() { return IElectronicBalance::instance(); }

// Runs the step the connect or disconnect waits for. An error of the serial-port binding ends the
// action and goes on to the caller, yet the loading indicator still ends after the action's wait
// (no reading comes that would end it earlier).
void endLoadingAnyway(const std::function<void()> &step, double waitSeconds)
{
    try {
        step();
    } catch (const SerialPortError &) {
        // The delayed call has no view as its context, so the indicator ends even if the view is
        // closed during the wait. Errors of other types pass through without this step.
        Helper::delayed(CallContext::none(), [] { LoadingManager::dismissLoading(); }, waitSeconds);
        throw;
    }
}

QLabel *weighLine(const QString &objectName, int fontSize)
{
    auto *l = new QLabel;
    l->setObjectName(objectName);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setStyleSheet(QStringLiteral("color: black; font-size: %1px;").arg(fontSize));
    return l;
}
} // namespace

HDWeighSettingView::HDWeighSettingView(HDWeighSettingViewArgs args, QWidget *parent)
    : QWidget(parent), _args(args)
{
    setObjectName(QStringLiteral("HDWeighSettingView"));
    IElectronicBalance *scale = weighScale();
    // These values are set before the signals are connected, because refreshStatus and the text
    // handlers use labels that do not exist yet.
    rawDataText.set(scale->rawText);
    isOpen.set(scale->isOpen);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("weighPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#weighPanel { background: white; border-radius: 12px; }"));
    panel->setMaximumSize(kWeighPanelWidth, kWeighPanelHeight);
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(50, 20, 50, 30);
    col->setSpacing(20);

    if (_args.isDialog) {
        // Title and close icon share cell (0, 0): the title stays centred on the full width, with
        // the icon laid over the right edge.
        auto *titleRow = new QGridLayout;
        titleRow->addWidget(new ICommonText(TextSet::medium(QStringLiteral("电子秤"), {.fontSize = IFontSize::s18}),
                                            {.textAlign = Qt::AlignCenter}),
                            0, 0, Qt::AlignCenter);
        auto *close = new ICustomButton({.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.size = QSizeF(20, 20)}),
                                         .backgroundColors = {Qt::transparent},
                                         .borderColor = QColor(Qt::transparent),
                                         .width = 32,
                                         .height = 32,
                                         .onTap = [] { IRouter::pop(); }});
        close->setObjectName(QStringLiteral("weighClose"));
        _close = close;
        titleRow->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
        col->addLayout(titleRow);
    }

    auto *portRow = new QHBoxLayout;
    portRow->setSpacing(12);
    // The cell starts empty; build() at the end of the constructor gives it the ports and
    // handlers.
    _portCell = new ISelectiveCell({}, {.title = QStringLiteral("端口")});
    _portCell->setObjectName(QStringLiteral("weighPort"));
    portRow->addWidget(_portCell, 1);
    auto *connectButton = new ICustomButton({.text = QStringLiteral("连接"), .width = 88, .height = 40,
                                             .onTap = [this] { connectPort(); }});
    connectButton->setObjectName(QStringLiteral("weighConnect"));
    _connect = connectButton;
    portRow->addWidget(connectButton, 0, Qt::AlignBottom);
    auto *disconnectButton = new ICustomButton({.text = QStringLiteral("断开"),
                                                .textStyleSet = TextSet::medium(QString(), {.color = IColors::c_text_white(),
                                                                                           .fontSize = IFontSize::button}),
                                                .backgroundColors = {IColors::c_text_gray()},
                                                .borderColor = IColors::c_text_gray(),
                                                .width = 88,
                                                .height = 40,
                                                .onTap = [this] { disconnectPort(); }});
    disconnectButton->setObjectName(QStringLiteral("weighDisconnect"));
    _disconnect = disconnectButton;
    portRow->addWidget(disconnectButton, 0, Qt::AlignBottom);
    col->addLayout(portRow);

    _statusRow = new QHBoxLayout;
    _statusRow->setSpacing(8);
    _status = weighLine(QStringLiteral("weighStatus"), 15);
    _statusRow->addWidget(_status, 1);
    col->addLayout(_statusRow);

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("weighData"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#weighData { background: #F5F8FA; border-radius: 8px; }"));
    // The width of 500 is what the 600 panel leaves after its side margins of 50 each.
    box->setFixedSize(500, 200);
    auto *data = new QVBoxLayout(box);
    data->setContentsMargins(16, 12, 16, 12);
    data->setSpacing(10);
    _weight = weighLine(QStringLiteral("weighWeight"), 18);
    _raw = weighLine(QStringLiteral("weighRaw"), 14);
    data->addWidget(_weight);
    data->addWidget(_raw, 1);
    col->addWidget(box, 0, Qt::AlignHCenter);
    col->addStretch();

    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(panel, 0, Qt::AlignCenter);

    connect(&weightText, &RxBase::changed, this, [this] { _weight->setText(weightLine()); });
    connect(&rawDataText, &RxBase::changed, this, [this] { _raw->setText(rawLine()); });
    connect(&isOpen, &RxBase::changed, this, &HDWeighSettingView::refreshStatus);
    // The labels are filled by hand once, since values set before the connections were made raised
    // no signal here.
    _weight->setText(weightLine());
    _raw->setText(rawLine());
    refreshStatus();
    // Comes last because it starts the reading, and a reading writes to the labels and status row
    // created above.
    build();
}

HDWeighSettingView::~HDWeighSettingView()
{
    // The scale keeps no callback of a view that is gone (it ends with this object).
    MineLogUtil::log("HDWeighSettingView closed");
}

Route *HDWeighSettingView::show(std::function<void()> callback)
{
    // isDialog must be set here: a tap on the barrier does not close the dialog, so the close icon
    // is its way out.
    auto *view = new HDWeighSettingView({.isDialog = true});
    CommonAlertArgs args;
    args.barrierDismissible = false;
    args.onClosed = std::move(callback);
    return iShowCommonAlert(view, args);
}

// Takes the port list and port name from the scale again, so a port picked but not yet connected
// is replaced by the scale's own name. It also starts a reading, so it does more than redraw the
// row.
void HDWeighSettingView::build()
{
    IElectronicBalance *scale = weighScale();
    portNames = scale->portList;
    chosenPort = FilterChecker();
    chosenPort.text = scale->portName;
    buildPortRow();
    _read();
}

void HDWeighSettingView::buildPortRow()
{
    // The row offers the names known at this build; names a tap fetches wait for the next one.
    portOptions.clear();
    for (const QString &name : portNames) {
        FilterChecker option;
        option.text = name;
        // All options carry the same id, so the text is what tells one port from another, and it
        // is the text that connectPort opens.
        option.id = 0;
        option.cellStatus = CellStatus::enable;
        portOptions.append(option);
    }
    _portCell->rebuild({chosenPort}, {.title = QStringLiteral("端口"),
                                      .checkers = portOptions,
                                      .onTap = [this] { tapPortRow(); },
                                      .onTapSelect =
                                          [this](const QList<FilterChecker> &chosen) {
                                              // An empty selection leaves the earlier choice in
                                              // place.
                                              if (!chosen.isEmpty())
                                                  choosePort(chosen.first());
                                          },
                                      .valueAlign = Qt::AlignCenter,
                                      .showPopRightMark = false});
}

void HDWeighSettingView::_read()
{
    // Not waited for: an error of the serial-port binding goes to the guarded handler and the view
    // stays (it opens without a reading).
    Helper::unawaited([this] { weighScale()->readWeight([this](double weight) { onReading(weight); }, QString(), this); });
}

void HDWeighSettingView::tapPortRow()
{
    IElectronicBalance *scale = weighScale();
    const QStringList names = scale->getPorts();
    // Stored on the scale as well as in the view, because build() copies the scale's list over
    // portNames and would otherwise bring back the old names.
    scale->portList = names;
    // The list opening now shows the options of the last build; these are offered after the next.
    portNames = names;
}

// Only remembers the choice; the port is opened when connectPort runs.
void HDWeighSettingView::choosePort(const FilterChecker &port) { chosenPort = port; }

// Opens the chosen port, then after connectWaitSeconds (1 by default) takes the state from
// checkOpened and starts reading again. The state shown meanwhile can already change through
// onReading.
void HDWeighSettingView::connectPort()
{
    IToast::showLoading({.enable = true, .message = QStringLiteral("正在连接...")});
    // If the binding throws, nothing below runs: the state is not asked for, no reading starts,
    // and the helper has already arranged the end of the indicator.
    endLoadingAnyway([this] { weighScale()->openWinBalance(chosenPort.text); }, connectWaitSeconds);
    // The indicator ends after the wait even when the dialog was closed meanwhile; only the view's
    // own step waits for the view.
    const CallContext view(this);
    Helper::delayed(
        CallContext::none(),
        [view, this] {
            // Comes before the alive test, or closing the dialog during the wait would leave the
            // indicator on screen.
            LoadingManager::dismissLoading();
            if (!view.isAlive())
                return;
            // Reaching members through this is allowed only after the alive test above, as the
            // callback is not cancelled with the view.
            isOpen.set(weighScale()->checkOpened());
            _read();
        },
        connectWaitSeconds);
}

// Mirrors connectPort with a longer default wait of 3 seconds, and starts no new reading
// afterwards.
void HDWeighSettingView::disconnectPort()
{
    IToast::showLoading({.enable = true, .message = QStringLiteral("正在断开...")});
    endLoadingAnyway([] { weighScale()->close(); }, disconnectWaitSeconds);
    const CallContext view(this);
    Helper::delayed(
        CallContext::none(),
        [view, this] {
            // Only the state update depends on the view; the indicator below is ended in both
            // cases.
            if (view.isAlive()) {
                isOpen.set(weighScale()->checkOpened());
                MineLogUtil::log(QStringLiteral("111串口：") + (isOpen() ? QStringLiteral("已连接") : QStringLiteral("未连接")));
            }
            LoadingManager::dismissLoading();
        },
        disconnectWaitSeconds);
}

void HDWeighSettingView::onReading(double weight)
{
    IElectronicBalance *scale = weighScale();
    MineLogUtil::log(QStringLiteral("重量：") + Check::doubleToString(weight));
    // Each reading also carries the scale's own open flag, so the status row follows the port
    // without a connect or disconnect here.
    isOpen.set(scale->isOpen);
    // Until the first reading this text is empty, and the weight line shows its label alone.
    weightText.set(Check::doubleToString(weight));
    rawDataText.set(scale->rawText);
    MineLogUtil::log(QStringLiteral("_raw：") + scale->rawText);
    // A reading ends the indicator before the connect wait is over; the delayed step then
    // dismisses it once more. The call does not ask which action put the indicator up.
    LoadingManager::dismissLoading();
}

void HDWeighSettingView::refreshStatus()
{
    const bool open = isOpen();
    const QString icon = open ? QStringLiteral("icon_normal") : QStringLiteral("icon_warning");
    // The icon is rebuilt only when its name changes. The first call always builds one, since the
    // stored name starts empty, and deleting the null pointer then does nothing.
    if (icon != _statusIconName) {
        // Deleting the widget also takes it out of the row's layout, so the new icon can go in at
        // index 0, left of the text.
        delete _statusIcon;
        _statusIcon = IImage::assetSvg(icon, {.size = QSizeF(20, 20)});
        _statusIcon->setObjectName(QStringLiteral("weighStatusIcon"));
        _statusRow->insertWidget(0, _statusIcon);
        _statusIconName = icon;
    }
    _status->setText(statusText());
}

QString HDWeighSettingView::statusText() const
{
    // Read from isOpen at the time of the call, so it matches the icon only once refreshStatus has
    // run for the latest change.
    return isOpen() ? QStringLiteral("电子秤已就绪") : QStringLiteral("未检测到电子秤");
}

QString HDWeighSettingView::weightLine() const { return QStringLiteral("重量：") + weightText(); }

QString HDWeighSettingView::rawLine() const { return QStringLiteral("原始数据：") + rawDataText(); }
