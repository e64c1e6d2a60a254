#pragma once
// The industry chooser's state: the shared industry list and the chosen industry.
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
    Rx<QList<Industry>> industries;
    Rx<Industry> chosenIndustry;

    void initConstant() override {}
    void viewWillAppear() override { _loadIndustryInfo(); }
    void _loadIndustryInfo();

    // A cell counts as chosen by id or by name.
    bool isChosen(const Industry &cell) const;
    void choose(const Industry &industry) { chosenIndustry = industry; }

    // The stored full merchant record with the chosen industry, as the change request sends it.
    Corporation requestRecord() const;
};

inline bool operator==(const Industry &a, const Industry &b)
{
    return a.id == b.id && a.name == b.name && a.industry_pic_path == b.industry_pic_path;
}
