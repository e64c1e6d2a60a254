/*
 * Converts the recognised table between JSON and memory, both as an answer and as the body of the
 * match request. The rows of body are lists of texts and need their own reader and writer, while
 * the detail rows have a table of nullable fields. The outer toJson writes by the table first and
 * then strips the nulls.
 */
#include "api_center/model/ai/ai_recognition.h"

#include "api_center/model/record_text_list.h"

namespace {

const RecordFields<AIProductFormModel> &formFields()
{
    using F = AIProductFormModel;
    // Each field is nullable so that an absent value stays apart from an empty text or a zero.
    static const RecordFields<F> f{
        {"product_name", &F::product_name, Read::nullable},
        {"qty", &F::qty, Read::nullable},
        {"unit_name", &F::unit_name, Read::nullable},
        {"price", &F::price, Read::nullable},
        {"amount", &F::amount, Read::nullable},
    };
    return f;
}

const RecordFields<AIProductCommon> &commonFields()
{
    using C = AIProductCommon;
    // company_id is custom because only a positive id is written: 25 goes out as 25, while 0 or a
    // negative number becomes null, which toJson then removes.
    static const RecordFields<C> f{
        custom<C>(
            "body",
            [](C &c, const Json &v) {
                // Emptied first so that reading replaces the rows instead of adding to them.
                c.body.clear();
                for (const Json &row : Check::checkListValue(v))
                    c.body.append(record_text_list::readTexts(row, "body"));
            },
            [](const C &c, WhatJson) {
                // Starts as an array, so a table without rows is written as [] and survives the
                // removal of nulls.
                Json out = Json::array();
                for (const QList<QString> &row : c.body)
                    out.push_back(record_text_list::writeTexts(row));
                return out;
            }),
        custom<C>(
            "company_id", [](C &c, const Json &v) { c.company_id = Check::checkIntValue(v); },
            [](const C &c, WhatJson) { return c.company_id > 0 ? Json(c.company_id) : Json(); }),
        {"company_name", &C::company_name},
        {"company_type", &C::company_type},
        textListField<C>("head", &C::head),
        {"product_detail_list", &C::product_detail_list},
        {"result_type", &C::result_type},
        {"type", &C::type},
        {"has_qty_data", &C::has_qty_data},
        {"has_unit_name_data", &C::has_unit_name_data},
        {"company_is_sys", &C::company_is_sys},
        {"need_bundle_info", &C::need_bundle_info},
    };
    return f;
}

} // namespace

AIProductFormModel AIProductFormModel::fromJson(const Json &map) { return formFields().read(map); }
Json AIProductFormModel::toJson(WhatJson) const { return formFields().write(*this); }

AIProductCommon AIProductCommon::fromJson(const Json &map) { return commonFields().read(map); }

Json AIProductCommon::toJson(WhatJson what) const
{
    Json out = commonFields().write(*this, what);
    // Must follow the write, since it is what turns a null company_id into an absent key.
    removeNullEntries(out);
    return out;
}
