/*
 * Puts the shared industry grid on a full page with a confirming button along the bottom. The grid
 * writes the choice into the ChooseIndustryLogic, and the button reads it back from there. What
 * confirming does depends on the mode in the route arguments: create a merchant, log in to the
 * demo, or change the industry of the present merchant. Of the three, just the change pops this
 * page itself, and it does so with a result.
 */
#include "ui/pages/user_center/user/corp/mobile_choose_industry_page.h"

#include "common/helper_center/call_context.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/user_center/user/corp/choose_industry_logic.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

void industryPageLoading(const QString &text)
{
    IToastLoadingArgs a;
    a.message = text;
    IToast::showLoading(a);
}

} // namespace

MobileChooseIndustryPage::MobileChooseIndustryPage(const SendArguments &arguments, QWidget *parent)
    : BaseStateless<ChooseIndustryLogic>(QString(), parent), _arguments(arguments)
{
    setObjectName(QStringLiteral("MobileChooseIndustryPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileChooseIndustryPage { background: white; }"));
    // A chooser already registered keeps its choice; a new one preselects what the route sent.
    _logic = DI::isRegistered<ChooseIndustryLogic>() ? DI::find<ChooseIndustryLogic>()
                                                     : DI::put<ChooseIndustryLogic>(new ChooseIndustryLogic(arguments));

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The shared bar picks the leading icon from the transition (none: no icon at all).
    col->addWidget(navigationBar({.backgroundColor = Qt::white, .transition = arguments.transition}));
    // The grid takes all the spare height, which keeps the button at the bottom edge.
    col->addWidget(new IndustryGridView(_logic, this), 1);
    auto *sure = new QPushButton(QStringLiteral("确定"));
    sure->setObjectName(QStringLiteral("sure"));
    sure->setFixedHeight(48);
    sure->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; font-size: 17px; }")
                            .arg(IColors::c_main_default().name()));
    connect(sure, &QPushButton::clicked, this, &MobileChooseIndustryPage::_onClickSure);
    col->addWidget(sure);
    // Keeps the button clear of the system's bottom area; the height is read once, while the page
    // is built.
    col->addSpacing(int(ISize::bottomSafeAreaHeight(this)));
}

void MobileChooseIndustryPage::_onClickSure()
{
    if (!_logic)
        return;
    const Industry chosen = _logic->chosenIndustry();
    // Checked ahead of the mode, so no mode goes on without an industry.
    if (chosen.id <= 0) {
        IToast::showToast(QStringLiteral("请先选择行业"));
        return;
    }
    switch (_arguments.where) {
    case FromWhere::createCorporation:
        MineLogUtil::log("创建商户，需先选行业");
        industryPageLoading(QStringLiteral("正在创建商户..."));
        _logic->createCorporation();
        return;
    case FromWhere::demoLogin:
        // The page neither pops nor shows a loading message of its own here; the login centre
        // takes over with the chosen industry.
        LoginCenter::instance().demoLogin(_logic.data(), chosen);
        return;
    // Any other mode counts as a change of industry.
    default:
        break;
    }
    industryPageLoading(QStringLiteral("正在更新行业信息..."));
    // Runs only after the change was accepted; a failure leaves the page open with the choice
    // intact.
    _logic->updateIndustry(CallContext::guard(this, [chosen](const Corporation &record) {
        auto pop = std::make_shared<ChooseIndustrySendPop>();
        pop->industry.id = chosen.id;
        pop->industry.name = chosen.name; // the picture address is left empty
        pop->corporation = record;
        IRouter::pop(PopArguments::make(pop));
    }));
}
