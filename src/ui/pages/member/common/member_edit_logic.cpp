/*
 * Holds the state behind the form that adds or modifies a member, and talks to the company API for
 * it. initConstant or updateInitData settles the operation and id, then loads lookups at once for
 * an add, or the stored record first for a modify. Setters and picker answers write into the
 * shared companyDetail, and save turns that record into a request, sends it and then informs the
 * home and cashier logics. Replies arrive later, so callbacks that touch this object go through a
 * QPointer and stop if it is gone.
 */
#include "ui/pages/member/common/member_edit_logic.h"

#include "ui/base/ports.h"
#include "api_center/api/company_api.h"
#include "api_center/model/user/user.h"
#include "common/utils/check.h"
#include "common/utils/i_number.h"
#include "storage/user_storage.h"
#include "ui/base/base_helper.h"
#include "ui/base/di.h"
#include "ui/component/picker/address/address.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/cashier/common/model/cashier_logic.h"
#include "ui/pages/member/common/member_home_logic.h"
#include "ui/pages/member/common/member_ports.h"
#include "ui/pages/member/common/member_send.h"
#include "common/i18n/i18n_text.h"

#include <QPointer>
#include <cmath>

namespace {

// Gives a null value instead of failing when the map is not an object or lacks the key, so reads
// can be chained straight into the Check helpers. The fallback is static because the result is a
// reference that must outlive the call.
const Json &memberEditAt(const Json &map, const char *key)
{
    static const Json none;
    return map.is_object() && map.contains(key) ? map[key] : none;
}

double memberEditNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace

// The record starts from newMember so the form has usable defaults before any reply arrives. The
// choose ports are not listed here; their methods test them on use and do nothing when one is
// unset.
MemberEditLogic::MemberEditLogic(MemberPorts ports) : companyDetail(newMember()), _ports(std::move(ports))
{
    Ports::require("MemberEditLogic", {ORVANE_PORT(_ports, closeEditor)});
}

CompanyDetail MemberEditLogic::newMember()
{
    CompanyDetail d;
    d.type = CCategory();
    d.status = 1;
    d.disc = 1.0;
    // genderText shows this value as blank, so a new member starts with no gender on display.
    d.gender = QStringLiteral("2");
    return d;
}

QString MemberEditLogic::genderText(const QString &gender)
{
    if (gender == QLatin1String("1"))
        return QStringLiteral("男");
    if (gender == QLatin1String("2"))
        return QString();
    return QStringLiteral("女");
}

// May change the record passed in, which is why it is not const; pass a copy if the caller's state
// must stay untouched.
CompanyEditRequest MemberEditLogic::requestOf(CompanyDetail &record, int64_t id)
{
    // A non-empty contact list must go out with a default contact. Flags 0, 0 become 1, 0, while
    // 0, 1 stay as they are because one is already marked.
    if (!record.contacts_list.isEmpty()) {
        bool hasDefault = false;
        for (const CompanyContact &c : record.contacts_list)
            hasDefault = hasDefault || c.is_default == 1;
        if (!hasDefault)
            record.contacts_list.first().is_default = 1;
    }
    CompanyEditRequest r;
    // An add has id 0, so the request then carries no id of its own.
    if (id > 0)
        r.id = id;
    r.name = record.name.trimmed();
    r.type_id = record.type.id;
    r.price_level_id = record.price_level_id;
    r.disc = record.disc;
    // Both bonuses lose their fraction toward zero, so 12.9 is sent as 12 and -3.7 as -3. The
    // amounts keep theirs.
    r.init_bonus = int64_t(std::trunc(record.init_bonus));
    r.cur_bonus = int64_t(std::trunc(record.cur_bonus));
    r.cur_amt = record.cur_amt;
    r.belong_uid = record.belong_uid;
    // A record without owners is assigned to the current operator, so the list sent is not empty.
    QList<int64_t> owners = record.belong_uids;
    if (owners.isEmpty())
        owners << UserStorage::getOperator<Operator>().operator_id;
    r.belong_uids = owners;
    r.tel = record.tel;
    r.mail = record.mail;
    r.fax = record.fax;
    r.bank_name = record.bank_name;
    r.bank_card_code = record.bank_card_code;
    // Birthday, member_id and gender are copied over only when they hold something; otherwise the
    // request keeps its own initial value for them.
    if (!record.birthday.isEmpty())
        r.birthday = record.birthday;
    r.wechat_account = record.wechat_account;
    r.qq_account = record.qq_account;
    r.remark = record.remark;
    r.phone = record.phone;
    if (record.member_id > 0)
        r.member_id = record.member_id;
    r.currency = record.currency;
    r.contacts_list = record.contacts_list;
    r.link_man = record.link_man;
    r.detail_address = record.detail_address;
    r.province_code = record.province_code;
    r.city_code = record.city_code;
    r.region_code = record.region_code;
    if (!record.gender.isEmpty())
        r.gender = record.gender;
    r.init_prepaid_amt = record.init_amt;
    return r;
}

void MemberEditLogic::initConstant()
{
    // Without route arguments nothing is loaded and the newMember defaults stand.
    if (routeArguments)
        updateInitData(*routeArguments);
}

// Operation and id must be set before the load, since the loaders branch on them. Arguments of
// another type mean an add, and id is reset to 0 so that an earlier member's id cannot reach the
// request.
void MemberEditLogic::updateInitData(const SendArguments &arguments)
{
    if (const auto *send = arguments.paramsAs<MemberEditSendPop>()) {
        operation = send->operation;
        id = send->id;
    } else {
        operation = Operation::add;
        id = 0;
    }
    _loadDataFromNetwork();
}

void MemberEditLogic::_edit(const std::function<void(CompanyDetail &)> &change)
{
    companyDetail.update(change);
}

// For a modify, the lookups wait for the detail reply because they match against the type and
// price level ids it brings. Started earlier, they would compare with the defaults. An add has
// nothing to wait for.
void MemberEditLogic::_loadDataFromNetwork()
{
    if (operation != Operation::modify) {
        _loadCompanyCategory();
        _getPriceLevels();
        return;
    }
    QPointer<MemberEditLogic> self(this);
    CompanyApi::getCompanyDetail(
        this, id, [](BackCode, const QString &msg) { IToast::showToast(msg); },
        [self](BackCode, const QString &, const Json &result) {
            if (!self)
                return;
            self->companyDetail = CompanyDetail::fromJson(Check::checkMapValue(result));
            self->_loadCompanyCategory();
            self->_getPriceLevels();
            self->_addressCodeToName();
        });
}

void MemberEditLogic::_getPriceLevels()
{
    QPointer<MemberEditLogic> self(this);
    CompanyApi::getPriceLevelList(this, [self](BackCode, const QString &, const Json &result) {
        if (!self)
            return;
        const Json &list = Check::checkListValue(memberEditAt(result, "list"));
        // Read when the reply arrives, so it is the id from the loaded record.
        const int64_t current = self->companyDetail().price_level_id;
        // Each level walked becomes the chosen one: adding stops at the first, modifying at the
        // member's own; without a match the walk ends on the last level.
        std::pair<int64_t, QString> level{0, QString()};
        // With levels 3, 5, 8 an add takes 3; a modify whose member has 5 takes 5, and one whose
        // member has 9 ends on 8. An empty list leaves id 0 and an empty name, which are written
        // too.
        for (const Json &item : list) {
            const int64_t levelId = Check::checkIntValue(memberEditAt(item, "id"));
            level = {levelId, Check::checkStringValue(memberEditAt(item, "name"))};
            if (self->operation != Operation::modify || levelId == current)
                break;
        }
        self->_edit([level](CompanyDetail &d) {
            d.price_level_id = level.first;
            d.price_level_name = level.second;
        });
    });
}

void MemberEditLogic::_loadCompanyCategory()
{
    QPointer<MemberEditLogic> self(this);
    CompanyApi::getCompanyTypeList(this, CompanyType::customer, [self](BackCode, const QString &, const Json &result) {
        if (!self)
            return;
        const Json &types = Check::checkListValue(memberEditAt(result, "types"));
        if (types.empty())
            return;
        if (self->operation != Operation::modify) {
            // An add preselects a category only if both the name and the system flag match, so a
            // node of the same name with is_sys 0 is passed over. Only the top level is searched,
            // and without a match the type keeps its default.
            for (const Json &node : types) {
                if (Check::checkStringValue(memberEditAt(node, "name")) == QStringLiteral("未分类") &&
                    Check::checkIntValue(memberEditAt(node, "is_sys")) == 1) {
                    self->_edit([&node](CompanyDetail &d) {
                        d.type.id = Check::checkIntValue(memberEditAt(node, "id"));
                        d.type.name = Check::checkStringValue(memberEditAt(node, "name"));
                        d.type.is_sys = Check::checkIntValue(memberEditAt(node, "is_sys"));
                    });
                    break;
                }
            }
        } else {
            self->_setCompanyType(types);
        }
        LoadingManager::dismiss();
    });
}

// Finds the record's type id in the category tree and fills in the name and flag from the node. It
// returns false and changes nothing when the id is absent. Rereading the wanted id on each
// recursive call is sound because the type is written only on a match, which ends the search.
bool MemberEditLogic::_setCompanyType(const Json &nodes)
{
    const int64_t wanted = companyDetail().type.id;
    for (const Json &node : nodes) {
        if (Check::checkIntValue(memberEditAt(node, "id")) == wanted) {
            _edit([&node](CompanyDetail &d) {
                d.type.id = Check::checkIntValue(memberEditAt(node, "id"));
                d.type.name = Check::checkStringValue(memberEditAt(node, "name"));
                d.type.is_sys = Check::checkIntValue(memberEditAt(node, "is_sys"));
            });
            return true;
        }
    }
    // Children are searched only after the whole current level has failed. Looking for 7 in nodes
    // 1 and 2, where 7 is under 1, checks 1, then 2, then descends into 1.
    for (const Json &node : nodes) {
        const Json &children = Check::checkListValue(memberEditAt(node, "children"));
        if (!children.empty() && _setCompanyType(children))
            return true;
    }
    return false;
}

// Stores one area answer in its two forms: the names, which toChooseAtArea later hands to the
// picker, and the codes, which requestOf sends. The display text is built last, once both are in
// place.
void MemberEditLogic::_applyArea(const QString &province, const QString &provinceCode, const QString &city, const QString &cityCode,
                                 const QString &region, const QString &regionCode)
{
    areaNames = QStringList{province, city, region};
    _edit([&](CompanyDetail &d) {
        d.province_code = provinceCode;
        d.city_code = cityCode;
        d.region_code = regionCode;
    });
    areaText = installProvinceCityRegion();
}

void MemberEditLogic::_addressCodeToName()
{
    if (operation != Operation::modify)
        return;
    const CompanyDetail &d = companyDetail();
    QPointer<MemberEditLogic> self(this);
    // The finder takes city before province, while _applyArea takes province first. All are
    // strings, so a swap would still compile.
    AddressPickerDispatcher().findProvinceCityRegionCode(this, d.city_code, d.province_code, d.region_code, AreaTransferWay::codeToName,
                                                         [self](const AddressInfo &info) {
                                                             if (self)
                                                                 self->_applyArea(info.province.name, info.province.code,
                                                                                  info.city.name, info.city.code, info.region.name,
                                                                                  info.region.code);
                                                         });
}

void MemberEditLogic::toChooseAtArea()
{
    const MemberPorts &hooks = _ports;
    if (!hooks.chooseArea)
        return;
    QPointer<MemberEditLogic> self(this);
    hooks.chooseArea(areaNames, [self](const QStringList &names) {
        // The names are expected as province, city, region; a shorter answer is dropped before the
        // indexing below, leaving the current area as it was.
        if (!self || names.size() < 3)
            return;
        AddressPickerDispatcher().findProvinceCityRegionCode(self.data(), names[1], names[0], names[2], AreaTransferWay::nameToCode,
                                                             [self](const AddressInfo &info) {
                                                                 if (self)
                                                                     self->_applyArea(info.province.name, info.province.code,
                                                                                      info.city.name, info.city.code,
                                                                                      info.region.name, info.region.code);
                                                             });
    });
}

void MemberEditLogic::toChooseBirthday()
{
    const MemberPorts &hooks = _ports;
    if (!hooks.chooseBirthday)
        return;
    QPointer<MemberEditLogic> self(this);
    // The answer is stored as given. If it is empty, requestOf leaves the birthday out of the
    // request.
    hooks.chooseBirthday(companyDetail().birthday, [self](const QString &day) {
        if (self)
            self->_edit([day](CompanyDetail &d) { d.birthday = day; });
    });
}

void MemberEditLogic::toChooseSex()
{
    const MemberPorts &hooks = _ports;
    if (!hooks.chooseSex)
        return;
    QPointer<MemberEditLogic> self(this);
    hooks.chooseSex([self](const QString &tag) {
        // An empty tag leaves the current gender in place.
        if (self && !tag.isEmpty())
            self->setGender(tag);
    });
}

void MemberEditLogic::setPhone(const QString &text)
{
    _edit([&text](CompanyDetail &d) { d.phone = text; });
}
void MemberEditLogic::setName(const QString &text)
{
    // Kept as typed; requestOf trims it when the request is built.
    _edit([&text](CompanyDetail &d) { d.name = text; });
}
void MemberEditLogic::setGender(const QString &tag)
{
    _edit([&tag](CompanyDetail &d) { d.gender = tag; });
}
void MemberEditLogic::setAddress(const QString &text)
{
    // Trimmed here because requestOf copies the address unchanged.
    _edit([&text](CompanyDetail &d) { d.detail_address = text.trimmed(); });
}
void MemberEditLogic::setInitAmt(const QString &text)
{
    _edit([&text](CompanyDetail &d) { d.init_amt = memberEditNumber(text); });
}
void MemberEditLogic::setInitBonus(const QString &text)
{
    // The fraction survives until requestOf cuts it: "10.9" is held as 10.9 and sent as 10.
    _edit([&text](CompanyDetail &d) { d.init_bonus = memberEditNumber(text); });
}
void MemberEditLogic::setRemark(const QString &text)
{
    _edit([&text](CompanyDetail &d) { d.remark = text; });
}

// Builds the request from a copy, then writes the copy back only if requestOf had to mark the
// first contact as default. The form's record thus agrees with what is sent, and is not reassigned
// needlessly.
CompanyEditRequest MemberEditLogic::_installRequestCompany()
{
    CompanyDetail record = companyDetail();
    const CompanyEditRequest r = requestOf(record, id);
    if (!record.contacts_list.isEmpty() && record.contacts_list.first().is_default != companyDetail().contacts_list.first().is_default)
        companyDetail = record;
    return r;
}

void MemberEditLogic::save()
{
    if (companyDetail().phone.isEmpty()) {
        IToast::showToast(iTr(QStringLiteral("请输入手机号")));
        return;
    }
    const CompanyEditRequest request = _installRequestCompany();
    QPointer<MemberEditLogic> self(this);
    // Repeated taps are held off by the buttons' one-second debounce.
    auto onError = [](BackCode, const QString &msg) { IToast::showToast(msg); };
    // Captures the ports by value so it can run without this object, as the add reply does. An
    // unset canPop counts as permission to close.
    auto closeEditor = [hooks = _ports] {
        if (hooks.closeEditor && (!hooks.canPop || hooks.canPop()))
            hooks.closeEditor();
    };
    if (operation != Operation::modify) {
        CompanyApi::addCompany(this, CompanyType::customer, request, onError,
                               [closeEditor](BackCode, const QString &msg, const Json &result) {
                                   // The id of a new member comes from the reply, as the form
                                   // itself holds 0.
                                   const int64_t newId = Check::checkIntValue(memberEditAt(result, "id"));
                                   if (MemberHomeLogic *home = DI::isRegistered<MemberHomeLogic>() ? DI::find<MemberHomeLogic>() : nullptr)
                                       home->createSuc(newId);
                                   closeEditor();
                                   IToast::showToast(msg);
                               });
        return;
    }
    CompanyApi::updateCompany(this, CompanyType::customer, request, onError,
                              [self, closeEditor](BackCode, const QString &msg, const Json &) {
                                  if (!self)
                                      return;
                                  // The id, record and callback are copied out first, so nothing
                                  // below depends on this object surviving the outside code it
                                  // calls. The record is the one held when the reply arrives.
                                  const int64_t memberId = self->id;
                                  const CompanyDetail edited = self->companyDetail();
                                  const auto callBack = self->editCallBack;
                                  BaseHelper::setNeedRefreshMark<MemberHomeLogic>();
                                  if (callBack)
                                      callBack(edited);
                                  // Home and cashier are refreshed only if registered, so a save
                                  // made without either of them still closes the editor and shows
                                  // the message.
                                  if (DI::isRegistered<MemberHomeLogic>())
                                      DI::find<MemberHomeLogic>()->loadDetail(memberId);
                                  if (DI::isRegistered<CashierLogic>())
                                      DI::find<CashierLogic>()->refreshCompany(memberId);
                                  closeEditor();
                                  IToast::showToast(msg);
                              });
}

// The logic is built lazily, after this call may have returned, so the factory holds copies of
// both parameters. routeArguments is set before the object is handed out, ready for initConstant
// to read.
void MemberEditBinding::dependencies(const MemberPorts &ports, const SendArguments &arguments)
{
    DI::lazyPut<MemberEditLogic>([ports, arguments] {
        auto *logic = new MemberEditLogic(ports);
        logic->routeArguments = arguments;
        return logic;
    });
}
