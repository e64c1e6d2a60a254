/*
 * Writes the activity list query and converts one page of the answer, leaving the activities
 * themselves to the Marketing type.
 */
#include "api_center/model/marketing/marketing_list.h"

#include "common/utils/mine_log_util.h"

namespace {

const RecordFields<MarketingList> &listFields()
{
    static const RecordFields<MarketingList> f{
        {"total", &MarketingList::total},
        {"list", &MarketingList::list},
        {"not_started_num", &MarketingList::not_started_num},
        {"on_going_num", &MarketingList::on_going_num},
        {"ended_num", &MarketingList::ended_num},
    };
    return f;
}

} // namespace

Json MarketingListRequest::toJson() const
{
    Json out = Json::object();
    out["fuzzy_name"] = fuzzy_name.toStdString();
    out["page_num"] = page_num;
    out["page_size"] = page_size;
    out["status"] = status;
    // The key is sent even without a type.
    out["type"] = type ? Json(*type) : Json();
    return out;
}

MarketingList MarketingList::fromJson(const Json &map)
{
    // Logged before the read, so the list as received is already handed to the log if an activity
    // in it makes the read throw.
    MineLogUtil::log(Check::checkListValue(valueAt(map, "list")));
    return listFields().read(map);
}

Json MarketingList::toJson(WhatJson what) const { return listFields().write(*this, what); }
