/*
 * Builds the industry picker: a grid of round cells that follows the controller's list and choice,
 * and a dialog card that wraps the grid with a confirm button. A tap on a cell only changes the
 * choice in the controller, whose change signal rebuilds the grid; nothing is sent or reported
 * before the confirm button is pressed. Confirming then depends on where the dialog was opened
 * from: it creates the merchant, hands the choice straight back to the caller, or saves the
 * industry first and reports it afterwards. Where a callback is run, the dialog has already asked
 * to close.
 */
#include "ui/pages/setting/corp/hd_choose_industry_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "router/navigator.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/setting/corp/choose_industry_logic.h"
#include "ui/pages/setting/language/imodel/i18n_text.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString industryCss(bool chosen)
{
    // The unchosen ring is translucent, so its name is taken as HexArgb; the default name() would
    // drop the alpha. The radius of 40px is half of the 80 by 80 cell, which makes the cell a
    // circle.
    const QString ring = chosen ? IColors::c_main_default().name() : IColors::c_border_color(Opa::p60).name(QColor::HexArgb);
    return QStringLiteral("QPushButton#industryCell { border: 2px solid %1; border-radius: 40px; background: %2;"
                          " color: %3; font-size: 14px; }")
        .arg(ring, chosen ? QStringLiteral("#E8F8FA") : QStringLiteral("#F7F9FB"),
             chosen ? IColors::c_main_default().name() : QStringLiteral("#000000"));
}

} // namespace

IndustryGridView::IndustryGridView(ChooseIndustryLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("IndustryGridView"));
    auto *col = new QVBoxLayout(this);
    auto *title = new QLabel(iTr(QStringLiteral("欢迎老板")));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500;"));
    auto *line = new QLabel(iTr(QStringLiteral("请选择行业，方便我们为您提供专属功能")));
    line->setStyleSheet(QStringLiteral("color: #969696;"));
    col->addWidget(title, 0, Qt::AlignHCenter);
    col->addWidget(line, 0, Qt::AlignHCenter);
    _grid = new QGridLayout;
    _grid->setSpacing(16);
    col->addLayout(_grid);
    col->addStretch();
    // The chosen mark is baked into a cell when it is made, so a new choice needs the same full
    // rebuild as a new list. The direct call below draws what the controller already holds,
    // because the connections report later changes only.
    connect(&logic->industries, &RxBase::changed, this, &IndustryGridView::rebuild);
    connect(&logic->chosenIndustry, &RxBase::changed, this, &IndustryGridView::rebuild);
    rebuild();
}

void IndustryGridView::rebuild()
{
    // takeAt hands over the layout item but not its widget, so both are deleted here. Taking index
    // 0 each time empties the grid, and a null item ends the loop.
    while (QLayoutItem *item = _grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!_logic)
        return;
    const QList<Industry> &list = _logic->industries();
    for (int i = 0; i < list.size(); ++i) {
        const Industry industry = list[i];
        const bool chosen = _logic->isChosen(industry);
        auto *cell = new QPushButton(iTr(industry.name) + (chosen ? QStringLiteral("\n✓") : QString()));
        cell->setObjectName(QStringLiteral("industryCell"));
        cell->setProperty("chosen", chosen);
        cell->setFixedSize(80, 80);
        cell->setStyleSheet(industryCss(chosen));
        // The handler keeps a guarded pointer and its own copy of the industry, so it depends
        // neither on the controller still existing nor on the list staying unchanged.
        QPointer<ChooseIndustryLogic> logic = _logic;
        connect(cell, &QPushButton::clicked, this, [logic, industry] {
            if (logic)
                logic->choose(industry);
        });
        // Six cells to a row: index 7 lands in row 1, column 1.
        _grid->addWidget(cell, i / 6, i % 6, Qt::AlignCenter);
    }
}

HDChooseIndustryView::HDChooseIndustryView(CallBack callBack, std::optional<Industry> industry, FromWhere fromWhere,
                                           QWidget *parent)
    : QWidget(parent), _callBack(std::move(callBack)), _from(fromWhere)
{
    setObjectName(QStringLiteral("HDChooseIndustryView"));
    _logic = DI::put<ChooseIndustryLogic>();
    // Set before the grid is built, so its first build already marks the given industry.
    if (industry)
        _logic->chosenIndustry = *industry;

    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("industryCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#industryCard { background: white; border-radius: 8px; }"));
    card->setFixedSize(720, 520);
    outer->addWidget(card, 0, Qt::AlignCenter);
    auto *col = new QVBoxLayout(card);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    // Opened from there, the card has no close button, and show() turns off dismissal by the
    // barrier as well.
    if (_from != FromWhere::hdHomeUpdateIndustry) {
        auto *close = new QPushButton(QStringLiteral("✕"));
        close->setObjectName(QStringLiteral("close"));
        close->setFlat(true);
        connect(close, &QPushButton::clicked, this, [this] {
            IKeyboard::hide();
            this->close();
        });
        bar->addWidget(close);
    }
    col->addLayout(bar);
    col->addWidget(new IndustryGridView(_logic, card), 1);
    auto *sure = new QPushButton(iTr(QStringLiteral("确定")));
    sure->setObjectName(QStringLiteral("sure"));
    sure->setFixedSize(120, 40);
    sure->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; font-size: 16px; }")
                            .arg(IColors::c_main_default().name()));
    connect(sure, &QPushButton::clicked, this, &HDChooseIndustryView::_onClickSure);
    col->addWidget(sure, 0, Qt::AlignRight);
}

Route *HDChooseIndustryView::show(CallBack callBack, std::optional<Industry> industry, FromWhere fromWhere)
{
    CommonAlertArgs args;
    // A tap beside the card must not drop the dialog, since no callback would run.
    args.barrierDismissible = false;
    return iShowCommonAlert(new HDChooseIndustryView(std::move(callBack), industry, fromWhere), args);
}

// Pops the route only while it is the top one; otherwise the pop would remove whatever lies above
// this dialog. Outside a route or navigator it does nothing.
void HDChooseIndustryView::close()
{
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}

void HDChooseIndustryView::_onClickSure()
{
    if (!_logic)
        return;
    const Industry chosen = _logic->chosenIndustry();
    // An id of zero or less counts as no choice: the user gets the toast and the dialog stays
    // open.
    if (chosen.id <= 0) {
        IToast::showToast(iTr(QStringLiteral("请先选择行业")));
        return;
    }
    if (_from == FromWhere::createCorporation) {
        // The dialog stays: the login that follows replaces the whole stack.
        IToast::showToast(iTr(QStringLiteral("正在创建商户")));
        _logic->createCorporation();
        return;
    }
    if (_from == FromWhere::demoLogin) {
        const Corporation record = _logic->requestRecord();
        // The callback is copied out first, so that calling it does not depend on this view
        // surviving close().
        CallBack cb = _callBack;
        close();
        if (cb)
            cb(chosen, record);
        return;
    }
    IToastLoadingArgs a;
    a.message = iTr(QStringLiteral("正在更新行业信息"));
    IToast::showLoading(a);
    // The confirmed industry is captured by value: the callback gets that one even if another cell
    // is tapped while the update is running. The guard is bound to this view because the answer
    // uses its members.
    _logic->updateIndustry(CallContext::guard(this, [this, chosen](const Corporation &record) {
        CallBack cb = _callBack;
        close();
        if (cb)
            cb(chosen, record);
    }));
}

ChooseIndustryLogic *HDChooseIndustryView::logic() const { return _logic; }
