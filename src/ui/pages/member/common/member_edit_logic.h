#pragma once
// The member editor: loads a member (or starts a new one), lets the form change it, and saves it
// through the customer endpoints. One controller for the desktop page, its panel and the phone page.
#include "api_center/api/api_call.h"
#include "ui/pages/member/common/member_ports.h"
#include "api_center/model/company/company.h"
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <QStringList>
#include <functional>
#include <optional>

class MemberEditLogic : public BaseController {
    Q_OBJECT
public:
    explicit MemberEditLogic(MemberPorts ports);

    Operation operation = Operation::add;
    int64_t id = 0;
    Rx<CompanyDetail> companyDetail;
    CompanyType companyType = CompanyType::customer;
    Rx<QString> areaText{};
    QStringList areaNames{QString(), QString(), QString()};
    std::function<void(const CompanyDetail &)> editCallBack;
    // The arguments of the route the controller was made for (route case only).
    std::optional<SendArguments> routeArguments;

    // The record of a member not saved yet.
    static CompanyDetail newMember();
    // The body of an insert or update from a record; id 0 is left out. Contacts without a
    // default make their first one the default (in the record itself).
    static CompanyEditRequest requestOf(CompanyDetail &record, int64_t id);
    // The gender the forms show: "男" for "1", none for "2" (not given), "女" for any other value.
    static QString genderText(const QString &gender);

    void initConstant() override;
    void updateInitData(const SendArguments &arguments);
    void _loadDataFromNetwork();
    void _getPriceLevels();
    void _loadCompanyCategory();
    bool _setCompanyType(const Json &nodes);
    void _addressCodeToName();
    QString installProvinceCityRegion() const { return areaNames.join(QString()); }

    void toChooseAtArea();
    void toChooseBirthday();
    void toChooseSex();

    // Form input.
    void setPhone(const QString &text);
    void setName(const QString &text);
    void setGender(const QString &tag);
    void setAddress(const QString &text);
    void setInitAmt(const QString &text);
    void setInitBonus(const QString &text);
    void setRemark(const QString &text);

    void save();
    CompanyEditRequest _installRequestCompany();

private:
    void _edit(const std::function<void(CompanyDetail &)> &change);
    void _applyArea(const QString &province, const QString &provinceCode, const QString &city, const QString &cityCode,
                    const QString &region, const QString &regionCode);

    MemberPorts _ports;
};

class MemberEditBinding {
public:
    // Registers a lazily made editor controller for the route's arguments.
    static void dependencies(const MemberPorts &ports, const SendArguments &arguments);
};
