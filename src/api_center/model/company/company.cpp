/*
 * Reads and writes members and suppliers, and builds the bodies of the requests that list and
 * change them. The four record types go through key tables, built on first use, that serve both
 * directions. The request types are written key by key and have no reader. The list query and the
 * points adjustment drop their unset values themselves, while the edit body keeps most of them as
 * null for its caller to remove. The edit body also embeds the contacts and the points adjustment
 * through their own writers.
 */
#include "api_center/model/company/company.h"

#include "api_center/model/record_text_list.h"

namespace {

const RecordFields<Company> &companyFields()
{
    using C = Company;
    // The same rows serve reading and writing, so a member without a row is lost when a value is
    // written and read back. None is marked for one shape, so both shapes carry the same keys.
    static const RecordFields<C> f{
        {"id", &C::id},
        {"type", &C::type},
        {"name", &C::name},
        {"sys_name", &C::sys_name},
        {"type_name", &C::type_name},
        {"price_level_name", &C::price_level_name},
        {"link_man", &C::link_man},
        {"ccode", &C::ccode},
        {"phone", &C::phone},
        {"belong_user_name", &C::belong_user_name},
        {"disc", &C::disc},
        {"init_bonus", &C::init_bonus},
        {"init_amt", &C::init_amt},
        {"cur_bonus", &C::cur_bonus},
        {"cur_amt", &C::cur_amt},
        {"prepaid_amt", &C::prepaid_amt},
        {"prepaid_gift_amt", &C::prepaid_gift_amt},
        {"remark", &C::remark},
        {"status", &C::status},
        {"is_sys", &C::is_sys},
        {"price_level_invalid", &C::price_level_invalid},
        {"price_level_id", &C::price_level_id},
        {"mail", &C::mail},
        {"currency", &C::currency},
        {"currency_name", &C::currency_name},
        {"currency_symbol", &C::currency_symbol},
        {"prc_field", &C::prc_field},
    };
    return f;
}

const RecordFields<CCategory> &categoryFields()
{
    using C = CCategory;
    static const RecordFields<C> f{
        {"id", &C::id},
        {"name", &C::name},
        {"is_sys", &C::is_sys},
        {"parent1st_id", &C::parent1st_id},
        {"parent2nd_id", &C::parent2nd_id},
        {"parent3rd_id", &C::parent3rd_id},
        {"parent4th_id", &C::parent4th_id},
    };
    return f;
}

const RecordFields<CompanyContact> &contactFields()
{
    using C = CompanyContact;
    static const RecordFields<C> f{
        {"area_name", &C::area_name},
        {"ccode", &C::ccode},
        {"city_code", &C::city_code},
        {"detail_address", &C::detail_address},
        {"is_default", &C::is_default},
        {"link_man", &C::link_man},
        {"phone", &C::phone},
        {"province_code", &C::province_code},
        {"region_code", &C::region_code},
    };
    return f;
}

// A region code of "0" stands for none.
Field<CompanyDetail> regionCode(const char *key, QString CompanyDetail::*member)
{
    // The three address codes share this row builder. Reading turns "0" into "", and writing puts
    // out the member as held, so a "0" that came in goes out as "" while "12" goes through
    // unchanged. The member pointer is captured by value because the lambdas live on in the static
    // table after this call has returned.
    return custom<CompanyDetail>(
        key,
        [member](CompanyDetail &d, const Json &v) {
            const QString code = Check::checkStringValue(v);
            d.*member = code == QLatin1String("0") ? QString() : code;
        },
        [member](const CompanyDetail &d, WhatJson) { return Json((d.*member).toStdString()); });
}

const RecordFields<CompanyDetail> &companyDetailFields()
{
    using D = CompanyDetail;
    // Under "type" stands a whole category object here, where a Company row has a plain number
    // under the same key, so JSON of one kind does not suit the other's reader. The three region
    // codes need their own builder for the "0" rule, and the user names go through the stricter
    // text list.
    static const RecordFields<D> f{
        {"type", &D::type},
        {"name", &D::name},
        {"link_man", &D::link_man},
        {"ccode", &D::ccode},
        {"phone", &D::phone},
        regionCode("province_code", &D::province_code),
        regionCode("city_code", &D::city_code),
        regionCode("region_code", &D::region_code),
        {"detail_address", &D::detail_address},
        {"belong_uid", &D::belong_uid},
        {"belong_uids", &D::belong_uids},
        textListField<D>("belong_user_names", &D::belong_user_names),
        {"price_level_id", &D::price_level_id},
        {"disc", &D::disc},
        {"init_bonus", &D::init_bonus},
        {"init_amt", &D::init_amt},
        {"cur_bonus", &D::cur_bonus},
        {"cur_amt", &D::cur_amt},
        {"prepaid_amt", &D::prepaid_amt},
        {"prepaid_gift_amt", &D::prepaid_gift_amt},
        {"tel", &D::tel},
        {"mail", &D::mail},
        {"fax", &D::fax},
        {"bank_name", &D::bank_name},
        {"bank_card_code", &D::bank_card_code},
        {"wechat_nick_name", &D::wechat_nick_name},
        {"wechat_account", &D::wechat_account},
        {"qq_account", &D::qq_account},
        {"birthday", &D::birthday},
        {"picture", &D::picture},
        {"remark", &D::remark},
        {"status", &D::status},
        {"is_sys", &D::is_sys},
        {"create_at", &D::create_at},
        {"revise_at", &D::revise_at},
        {"price_level_name", &D::price_level_name},
        {"sum_sales", &D::sum_sales},
        {"sum_total_amt", &D::sum_total_amt},
        {"last_sales_times", &D::last_sales_times},
        {"last_receipt_times", &D::last_receipt_times},
        {"exist_fund", &D::exist_fund},
        {"wd_phone", &D::wd_phone},
        {"contacts_list", &D::contacts_list},
        {"member_id", &D::member_id},
        {"currency", &D::currency},
        {"currency_name", &D::currency_name},
        {"currency_symbol", &D::currency_symbol},
        {"gender", &D::gender},
    };
    return f;
}

} // namespace

Company Company::fromJson(const Json &map) { return companyFields().read(map); }
Json Company::toJson(WhatJson what) const { return companyFields().write(*this, what); }

CCategory CCategory::fromJson(const Json &map) { return categoryFields().read(map); }
Json CCategory::toJson(WhatJson what) const { return categoryFields().write(*this, what); }

CompanyContact CompanyContact::fromJson(const Json &map) { return contactFields().read(map); }
Json CompanyContact::toJson(WhatJson what) const { return contactFields().write(*this, what); }

CompanyDetail CompanyDetail::fromJson(const Json &map) { return companyDetailFields().read(map); }
Json CompanyDetail::toJson(WhatJson what) const { return companyDetailFields().write(*this, what); }

Json CompanyListRequest::toJson() const
{
    // Unset values first become null and are then removed in one sweep, so the sweep has to come
    // last. A value that is set stays even when it is 0: hide_stopped set to 0 is sent, while an
    // unset one is absent. The page numbers and hide_sys are not optional and go out each time.
    Json out = Json::object();
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    out["keyword"] = orNull(keyword);
    out["enable_double_role"] = orNull(enable_double_role);
    out["hide_stopped"] = orNull(hide_stopped);
    out["price_level_id"] = orNull(price_level_id);
    out["type_id"] = orNull(type_id);
    out["hide_sys"] = hide_sys;
    out["belong_uid"] = orNull(belong_uid);
    out["belong_uids"] = orNull(belong_uids);
    out["hide_zero"] = orNull(hide_zero);
    out["hide_wd_member"] = orNull(hide_wd_member);
    out["order_type"] = orNull(order_type);
    out["force_double_role"] = orNull(force_double_role);
    removeNullEntries(out);
    return out;
}

Json BonusChange::toJson() const
{
    // Drops its own nulls, so the object is already free of them when CompanyEditRequest embeds
    // it. The differences are not worked out here: to go from 100 to 150 points the caller sets
    // change_value to 50 and real_value to 150.
    Json out = Json::object();
    out["acct_id"] = orNull(acct_id);
    out["change_value"] = orNull(change_value);
    out["company_id"] = orNull(company_id);
    out["company_type"] = orNull(company_type);
    out["origin_value"] = orNull(origin_value);
    out["real_value"] = orNull(real_value);
    out["remark"] = orNull(remark);
    removeNullEntries(out);
    return out;
}

Json CompanyEditRequest::toJson() const
{
    // Unlike the two bodies above, this one is returned with its nulls still in it, so a caller
    // that posts it has to remove them first.
    Json out = Json::object();
    out["id"] = orNull(id);
    out["name"] = orNull(name);
    out["type_id"] = orNull(type_id);
    out["price_level_id"] = orNull(price_level_id);
    // Plain members are written whether or not the caller filled them, and null removal does not
    // touch them. An untouched request therefore carries disc 1.0, zero points and belong_uid 0,
    // so an update has to fill in the current values first.
    out["disc"] = disc;
    out["init_bonus"] = init_bonus;
    out["cur_bonus"] = cur_bonus;
    out["init_amt"] = orNull(init_amt);
    out["cur_amt"] = orNull(cur_amt);
    out["belong_uid"] = belong_uid;
    out["belong_uids"] = orNull(belong_uids);
    // The adjustment may be unset, and its writer can be called only when there is one; otherwise
    // the key holds null like the other unset values.
    out["bonus_change"] = bonus_change ? bonus_change->toJson() : Json();
    out["amt_change"] = orNull(amt_change);
    // Plain texts go out as "" when empty and not as null, so they stay in the body after the
    // nulls are removed.
    out["tel"] = tel.toStdString();
    out["mail"] = mail.toStdString();
    out["fax"] = fax.toStdString();
    out["bank_name"] = bank_name.toStdString();
    out["bank_card_code"] = bank_card_code.toStdString();
    out["birthday"] = orNull(birthday);
    out["wechat_account"] = wechat_account.toStdString();
    out["qq_account"] = qq_account.toStdString();
    out["remark"] = remark.toStdString();
    out["phone"] = phone.toStdString();
    out["member_id"] = orNull(member_id);
    out["currency"] = currency.toStdString();
    // The key is absent, not null, when the list is unset. A list that is set but empty still
    // writes the key, which keeps "no contacts" apart from "contacts not given".
    if (contacts_list)
        out["contacts_list"] = FieldCodec<QList<CompanyContact>>::write(*contacts_list, WhatJson::none);
    out["link_man"] = orNull(link_man);
    out["detail_address"] = orNull(detail_address);
    out["province_code"] = orNull(province_code);
    out["city_code"] = orNull(city_code);
    out["region_code"] = orNull(region_code);
    out["gender"] = orNull(gender);
    // Not optional, so an amount of 0.0 is written as well.
    out["init_prepaid_amt"] = init_prepaid_amt;
    return out;
}
