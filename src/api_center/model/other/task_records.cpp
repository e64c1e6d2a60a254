/*
 * Converts three independent records to and from JSON, each through its own field table. The
 * public methods are thin: reading gives the map to the table and returns the filled record,
 * writing gives the record and the requested form to the same table. The tables are built on first
 * use and share no data with each other.
 */
#include "api_center/model/other/task_records.h"

namespace {

const RecordFields<BeginnerTask> &taskFields()
{
    using T = BeginnerTask;
    static const RecordFields<BeginnerTask> f{
        {"cover_link", &T::cover_link},
        {"desc", &T::desc},
        {"file_link", &T::file_link},
        {"finish_status", &T::finish_status},
        {"finish_time", &T::finish_time},
        {"icon_link", &T::icon_link},
        {"level", &T::level},
        {"name", &T::name},
        {"video_link", &T::video_link},
        {"platform", &T::platform},
        {"seq", &T::seq},
        {"type", &T::type},
    };
    return f;
}

const RecordFields<ChangeShifts> &shiftFields()
{
    using C = ChangeShifts;
    // The sums are held as double, so an amount such as 0.1 is the nearest binary value; code that
    // compares or adds them must allow for that.
    static const RecordFields<ChangeShifts> f{
        {"id", &C::id},
        {"cash_amt", &C::cash_amt},
        {"end_time", &C::end_time},
        {"recharge_amt", &C::recharge_amt},
        {"refund_amt", &C::refund_amt},
        {"remark", &C::remark},
        {"sale_amt", &C::sale_amt},
        {"start_time", &C::start_time},
        {"operator_name", &C::operator_name},
    };
    return f;
}

const RecordFields<AIPictureModel> &pictureFields()
{
    using A = AIPictureModel;
    // Four of the texts are optional members and can therefore be unset. sku_number is a plain
    // QString and has no such state, so clearing it is not the same as unsetting one of the
    // others.
    static const RecordFields<AIPictureModel> f{
        {"code", &A::code},
        {"product_name", &A::product_name},
        {"qty", &A::qty},
        {"sku_number", &A::sku_number},
        {"spec_name", &A::spec_name},
        {"unit_name", &A::unit_name},
    };
    return f;
}

} // namespace

BeginnerTask BeginnerTask::fromJson(const Json &map) { return taskFields().read(map); }
Json BeginnerTask::toJson(WhatJson what) const { return taskFields().write(*this, what); }

ChangeShifts ChangeShifts::fromJson(const Json &map) { return shiftFields().read(map); }
Json ChangeShifts::toJson(WhatJson what) const { return shiftFields().write(*this, what); }

AIPictureModel AIPictureModel::fromJson(const Json &map) { return pictureFields().read(map); }
Json AIPictureModel::toJson(WhatJson what) const { return pictureFields().write(*this, what); }
