#pragma once
// "/mobile_choose_industry": the phone-layout industry chooser, a page with the grid and a
// full-width "确定"; after a change it pops with the new industry and the merchant record sent.
#include "router/router_arguments.h"
#include "ui/pages/user_center/user/corp/choose_industry_logic.h"

#include "ui/view/base/base_page.h"

#include <QPointer>
#include <QWidget>

class MobileChooseIndustryPage : public BaseStateless<ChooseIndustryLogic> {
    Q_OBJECT
public:
    explicit MobileChooseIndustryPage(const SendArguments &arguments, QWidget *parent = nullptr);

    void _onClickSure();
    ChooseIndustryLogic *logic() const { return _logic; }
    FromWhere fromWhere() const { return _arguments.where; }

private:
    SendArguments _arguments;
    QPointer<ChooseIndustryLogic> _logic;
};
