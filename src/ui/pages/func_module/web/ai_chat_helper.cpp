/*
 * Links the app's entrances to the AI chat page with what that page is sent, and carries a
 * marketing activity between the page's JSON and the app's Marketing record. An entrance gives a
 * short place text in two steps, and separately an opening question. For activities,
 * toTransferMarketing reads the page's parameter into a record, and toTransferMap writes a record
 * back out, taking index and type from the parameter again.
 */
#include "ui/pages/func_module/web/ai_chat_helper.h"

#include "common/utils/check.h"

QString recSendWhereText(RecSendWhere where)
{
    switch (where) {
    case RecSendWhere::history: return QStringLiteral("history");
    case RecSendWhere::reportAnalyze: return QStringLiteral("reportAnalyze");
    case RecSendWhere::demo: return QStringLiteral("demo");
    case RecSendWhere::guideDemo: return QStringLiteral("guideDemo");
    case RecSendWhere::productDisc: return QStringLiteral("productDisc");
    case RecSendWhere::none: return QString();
    }
    return QString();
}

// Entrances not listed give none, which recSendWhereText turns into an empty text.
RecSendWhere recSendWhereOf(WebEntrance entrance)
{
    switch (entrance) {
    case WebEntrance::aiChatHistory: return RecSendWhere::history;
    case WebEntrance::aiReport: return RecSendWhere::reportAnalyze;
    case WebEntrance::aiActivityDemo: return RecSendWhere::demo;
    case WebEntrance::aiActivityGuideDemo: return RecSendWhere::guideDemo;
    case WebEntrance::aiProductDisc: return RecSendWhere::productDisc;
    default: return RecSendWhere::none;
    }
}

// The factor goes into the sentence as given: with "本月" the sales question starts
// "请帮我分析本月整体的销售数据". The stock question leaves it out, and an entrance without a question gives an
// empty text.
QString AIChatHelper::installDefMessage(const AIDefMessage &m)
{
    switch (m.entrance) {
    case WebEntrance::aiActivity:
    case WebEntrance::aiActivityDemo:
    case WebEntrance::aiActivityGuideDemo:
        return QStringLiteral("请基于我的销售、库存和会员数据，策划一场短期促销活动。");
    case WebEntrance::aiReportSaleAnalyse:
        return QStringLiteral("请帮我分析") + m.factor + QStringLiteral("整体的销售数据及趋势情况，并给出经营建议。");
    case WebEntrance::aiReportProductAnalyse:
        return QStringLiteral("请帮我分析") + m.factor + QStringLiteral("商品的销售情况，并给出营销策略。");
    case WebEntrance::aiReportInvAnalyse:
        return QStringLiteral("请帮我分析商品的库存量与销售需求的匹配程度，并给出合理的补货计划或清仓策略。");
    case WebEntrance::aiReportAcctAnalyse:
        return QStringLiteral("请根据") + m.factor + QStringLiteral("收支概览和账户变动情况，提供经营建议。");
    default: return QString();
    }
}

Marketing AIChatHelper::toTransferMarketing(const RecH5Parameter &p)
{
    const Json &map = p.parameter;
    Marketing m;
    m.activity_base = ActivityBase::fromJson(map);
    // contains comes first because operator[] on a const Json must not be given a missing key;
    // without a type it counts as 0.
    const int64_t type = map.contains("type") ? Check::checkIntValue(map["type"]) : 0;
    if (type == 2) {
        // A missing or malformed rule is read as an empty object, so type 2 still yields exactly
        // one rule.
        const Json rule = map.contains("full_disc_rule") && map["full_disc_rule"].is_object() ? map["full_disc_rule"] : Json::object();
        m.activity_full_disc_rules.append(ActivityFullDiscRules::fromJson(rule));
    }
    // Entries that are not objects are skipped, so the record may hold fewer products than the
    // array.
    if (map.contains("product_ids") && map["product_ids"].is_array())
        for (const Json &item : map["product_ids"])
            if (item.is_object())
                m.activity_products.append(ActivityProducts::fromJson(item));
    return m;
}

Json AIChatHelper::toTransferMap(const RecH5Parameter &p, const Marketing &m)
{
    const Json &map = p.parameter;
    const ActivityBase &b = m.activity_base;
    Json out = Json::object();
    out["action"] = "aiMarketingActivity";
    out["index"] = map.contains("index") ? Check::checkIntValue(map["index"]) : 0;
    out["type"] = map.contains("type") ? Check::checkIntValue(map["type"]) : 0;
    out["name"] = b.name.toStdString();
    out["customer_scope_type"] = b.customer_scope_type;
    out["start_date"] = b.start_date.toStdString();
    out["end_date"] = b.end_date.toStdString();
    // An unset discount is written as null, so the key is there either way, while full_disc_rule
    // below is left out when there is no rule.
    out["disc"] = b.disc ? Json(*b.disc) : Json(nullptr);
    if (!m.activity_full_disc_rules.isEmpty()) {
        const ActivityFullDiscRules &r = m.activity_full_disc_rules.first();
        out["full_disc_rule"] = Json{{"full_amt", r.full_amt}, {"reduce_amt", r.reduce_amt}};
    }
    // Starts as an array so that an activity without products is written as [] and not null.
    Json products = Json::array();
    for (const ActivityProducts &ap : m.activity_products)
        products.push_back(Json{{"product_id", ap.product_id}, {"product_sku_id", ap.product_sku_id}});
    out["product_ids"] = products;
    return out;
}
