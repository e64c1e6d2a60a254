#pragma once
// The merchant chooser: the account's merchants (own and joined) and the switch to one of them.
#include "api_center/api/api_call.h"
#include "api_center/model/corporation/corporation.h"
#include "common/enum/shared_enums.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <functional>
#include <optional>

// What the choice asks of the screen; the page that makes the controller gives them.
struct ChooseCorpPorts {
    // The notice of a stopped merchant or account.
    std::function<void(const QString &message)> showAlert;
    // The industry chooser of the add path.
    std::function<void(const std::optional<Industry> &first)> chooseIndustry;
};

class ChooseCorpLogic : public BaseController {
    Q_OBJECT
public:
    explicit ChooseCorpLogic(ChooseCorpPorts ports);

    FromWhere where = FromWhere::none;
    BaseCorporation curCorp;
    Rx<QList<ChoiceCorporation>> corporations;
    Rx<bool> loaded{false};

    void initConstant() override;
    void viewWillAppear() override { loadCorporationList(); }
    void loadCorporationList();

    QList<ChoiceCorporation> findMineCorporations() const;
    QList<ChoiceCorporation> findJoinCorporations() const;

    // The switching sequence for one entry (the page's tap).
    void clickToChangeCorporation(const ChoiceCorporation &corp);
    // The add path: the industry chooser in its create mode.
    void toCreateCorporation();

private:
    ChooseCorpPorts _ports;
};

bool operator==(const ChoiceCorporation &a, const ChoiceCorporation &b);
