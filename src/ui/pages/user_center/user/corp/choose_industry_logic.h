#pragma once
// The industry chooser's state: the shared industry list and the chosen industry.
#include "api_center/api/api_call.h"
#include "api_center/model/corporation/corporation.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <optional>

// Argument and result of the phone industry page.
class ChooseIndustrySendPop : public IParams {
public:
    Industry industry;
    std::optional<Corporation> corporation;
    Json toJson() const override;
    QString typeName() const override { return QStringLiteral("ChooseIndustrySendPop"); }
};

class ChooseIndustryLogic : public BaseController {
    Q_OBJECT
public:
    // routeArguments: those of the route current when the chooser is made (the phone page's own).
    explicit ChooseIndustryLogic(std::optional<SendArguments> routeArguments = std::nullopt)
        : _routeArguments(std::move(routeArguments))
    {
    }

    Rx<QList<Industry>> industries;
    Rx<Industry> chosenIndustry;

    // The industry sent with the route is preselected, once, when the controller is registered.
    void initConstant() override;
    void viewWillAppear() override { _loadIndustryInfo(); }
    void _loadIndustryInfo();

    // A cell counts as chosen by id or by name.
    bool isChosen(const Industry &cell) const;
    void choose(const Industry &industry) { chosenIndustry = industry; }

    // The stored full merchant record with the chosen industry, as the change request sends it.
    Corporation requestRecord() const;

    // "确定" in the create mode: a merchant in the chosen industry, then its login.
    void createCorporation();
    // "确定" in the change mode: sends the request record; done gets it once the cloud took it.
    void updateIndustry(std::function<void(const Corporation &record)> done);


private:
    std::optional<SendArguments> _routeArguments;
};

inline bool operator==(const Industry &a, const Industry &b)
{
    return a.id == b.id && a.name == b.name && a.industry_pic_path == b.industry_pic_path;
}
