/*
 * Lays out the hand-over dialog once and afterwards changes only its texts, taken from the
 * controller's openShift whenever that signals a change. The records button opens the list of
 * earlier hand-overs. The finish button sends the hand-over, then closes the dialog and signs the
 * operator out from the request's callback. The static show() also decides who owns the
 * controller: one that was registered only for this dialog is removed again when it closes.
 */
#include "ui/pages/user_center/user/change_shifts/hd_change_shifts_view.h"

#include "common/utils/i_date_time.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/user_center/user/change_shifts/change_shifts_logic.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/pages/user_center/user/user_info/common/user_info_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *shiftValue()
{
    auto *l = new QLabel;
    l->setStyleSheet(QStringLiteral("color: black; font-size: 15px; font-weight: 500;"));
    return l;
}

// The value label is made by the caller, who keeps the pointer to change its text later; the box
// only styles it and takes it into its layout. The style names the box by its object name, so the
// grey background and rounding do not spread to the labels inside.
QWidget *shiftFigureBox(const QString &caption, QLabel *value)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("figureBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#figureBox { background: #F5F8FA; border-radius: 8px; }"));
    box->setMinimumHeight(96);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(20, 16, 20, 16);
    col->addWidget(ucui::caption(caption, 14));
    value->setStyleSheet(QStringLiteral("color: black; font-size: 24px; font-weight: 500;"));
    col->addWidget(value);
    return box;
}

} // namespace

HDChangeShiftsView::HDChangeShiftsView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDChangeShiftsView"));
    // Registers the controller when there is none yet, which is why show() has to look for an
    // existing one before it builds the view.
    _logic = ChangeShiftsLogic::obtain();
    MineLogUtil::log(QStringLiteral("HDChangeShiftsView logic: ") + QString::number(quintptr(_logic.data()), 16));

    QWidget *card = ucui::panel(QStringLiteral("changeShiftsCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 24);
    col->setSpacing(0);
    col->addWidget(ucui::closeBar(QString(), [] {
        IKeyboard::hide();
        IRouter::pop();
    }));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(32, 0, 32, 0);
    body->setSpacing(18);
    body->addWidget(ucui::title(QStringLiteral("交接班报表"), 20), 0, Qt::AlignHCenter);

    auto *info = new QHBoxLayout;
    info->setSpacing(4);
    _start = shiftValue();
    _end = shiftValue();
    _cashier = shiftValue();
    _start->setObjectName(QStringLiteral("startTime"));
    _end->setObjectName(QStringLiteral("endTime"));
    _cashier->setObjectName(QStringLiteral("cashier"));
    info->addWidget(ucui::caption(QStringLiteral("开始时间：")));
    info->addWidget(_start);
    info->addSpacing(28);
    info->addWidget(ucui::caption(QStringLiteral("结束时间：")));
    info->addWidget(_end);
    info->addSpacing(28);
    info->addWidget(ucui::caption(QStringLiteral("收银员：")));
    info->addWidget(_cashier);
    info->addStretch();
    body->addLayout(info);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(16);
    // The order of these captions is the order of _figures, and rebuild() fills them by index from
    // an array in the same order: 0 sales, 1 recharges, 2 cash. A caption added here needs its
    // value added there as well, or the loop would read past the end of that array.
    for (const QString &caption : {QStringLiteral("销售额（元）"), QStringLiteral("充值金额（元）"), QStringLiteral("实收现金（元）")}) {
        auto *value = new QLabel;
        value->setObjectName(QStringLiteral("figure"));
        _figures << value;
        figures->addWidget(shiftFigureBox(caption, value), 1);
    }
    body->addLayout(figures);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    auto *records = ucui::whiteButton(QStringLiteral("交接班记录"), QStringLiteral("records"), 120, 40);
    connect(records, &QPushButton::clicked, this, [] {
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_change_shifts_record"), ITransition::push, FromWhere::none));
    });
    buttons->addWidget(records);
    _finish = ucui::mainButton(QStringLiteral("交接班并退出"), QStringLiteral("finish"), 140, 40);
    connect(_finish, &QPushButton::clicked, this, &HDChangeShiftsView::_finishAndLogout);
    buttons->addWidget(_finish);
    body->addLayout(buttons);
    col->addLayout(body);

    auto *page = new ucui::InsetPage(card, 0.1, false, this);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(page);

    if (_logic)
        // At once: only texts change, the buttons stay.
        connect(&_logic->openShift, &RxBase::changed, this, &HDChangeShiftsView::rebuild);
    // The signal only tells of later changes, so the first fill is done by hand. Until the sums
    // arrive the labels show what openShift holds at that moment, and an empty time in it reads as
    // the present time.
    rebuild();
}

// Static because the record table formats its start and end columns with it too; a change of
// format here changes both screens.
QString HDChangeShiftsView::shiftTime(const QString &time)
{
    return IDateTime::commonFormatDateTime(time, IDateFormat::ex_dot_full);
}

// Runs once from the constructor and again on each change of openShift. It touches label texts
// only, so it may run while a finishing request is out without disturbing the buttons.
void HDChangeShiftsView::rebuild()
{
    if (!_logic)
        return;
    const ChangeShifts &s = _logic->openShift();
    _start->setText(shiftTime(s.start_time));
    _end->setText(shiftTime(s.end_time));
    _cashier->setText(_logic->shiftOperator.operator_name);
    // Must stay in the order of the captions in the constructor and have as many entries as
    // _figures.
    const double values[] = {s.sale_amt, s.recharge_amt, s.cash_amt};
    for (int i = 0; i < _figures.size(); ++i)
        _figures[i]->setText(INumber::formatDoubleNumber(2, values[i]));
}

// Guard, overlay, request, then the callback, which takes the overlay down, closes the dialog and
// signs out. The guard reads the controller's own pending state, so it holds until the request is
// over without a flag in the view.
void HDChangeShiftsView::_finishAndLogout()
{
    // The overlay lets taps through: a second tap while the hand-over is out would end the shift twice.
    if (!_logic || _logic->isFinishing())
        return;
    IToastLoadingArgs loading;
    loading.message = QStringLiteral("正在完成交接班并退出");
    IToast::showLoading(loading);
    // The dialog may be gone by the time the answer comes, so the callback must not rely on this.
    QPointer<HDChangeShiftsView> self(this);
    // Signed out either way. Only the overlay goes: a refusal's message stays on screen.
    _logic->finishChangeShifts([self] {
        LoadingManager::dismissLoading();
        // The pop names no route, so without the dialog it would close whatever else is on top.
        // The sign-out below does not depend on the dialog and runs whenever the callback does.
        if (self)
            IRouter::pop();
        LoginCenter::instance().loginReminder.logout();
    });
}

QString HDChangeShiftsView::startText() const { return _start->text(); }
QString HDChangeShiftsView::endText() const { return _end->text(); }
QString HDChangeShiftsView::cashierText() const { return _cashier->text(); }

QStringList HDChangeShiftsView::figureTexts() const
{
    QStringList out;
    for (QLabel *l : _figures)
        out << l->text();
    return out;
}

Route *HDChangeShiftsView::show(std::function<void()> onClosed)
{
    // The controller lives as long as the dialog, so every opening loads the open shift anew.
    const bool hadLogic = DI::isRegistered<ChangeShiftsLogic>();
    // Built after the check above: the constructor registers a controller, so a later check would
    // find one every time and nothing would be removed on closing.
    auto *view = new HDChangeShiftsView;
    CommonAlertArgs args;
    args.onClosed = [hadLogic, onClosed] {
        // A controller that was there before belongs to someone else and stays. One made for this
        // dialog goes before onClosed runs, so a dialog opened from that callback starts with a
        // new controller.
        if (!hadLogic)
            DI::remove<ChangeShiftsLogic>();
        if (onClosed)
            onClosed();
    };
    return iShowCommonAlert(view, args);
}
