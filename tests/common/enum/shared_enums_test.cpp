/*
 * Checks how shared enum values turn into names, codes and labels and back, with one test for
 * names and one for the values exchanged as codes. Lookups by name report an unknown name as
 * nullopt, while lookups by number fall back to a default value.
 */
#include "common/enum/shared_enums.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedEnums, TextFormsAndNames)
{
    EXPECT_EQ(enumText(WhatJson::request), QStringLiteral("WhatJson.request"));
    EXPECT_EQ(enumName(WhatJson::request), QStringLiteral("request"));
    // The trailing underscore is there because operator is a C++ keyword; the text form drops it,
    // and the JSON cache uses that form as its key.
    EXPECT_EQ(enumName(WhatJson::operator_), QStringLiteral("operator"));
    EXPECT_EQ(enumText(BillType::saleReturn), QStringLiteral("BillType.saleReturn"));
    EXPECT_EQ(enumFromName<BillType>(u"pdd"), BillType::pdd);
    EXPECT_EQ(enumFromName<BillType>(u"nope"), std::nullopt);
    EXPECT_EQ(enumCount<FromWhere>(), 21u);
    EXPECT_EQ(enumName(FromWhere::aiShare), QStringLiteral("aiShare"));
    EXPECT_EQ(enumCount<TimeSubType>(), 13u);
}

TEST(SharedEnums, WireValues)
{
    EXPECT_EQ(smallChangeFromCode(3), SmallChange::roundJiao);
    EXPECT_EQ(smallChangeFromCode(9), SmallChange::none);
    EXPECT_EQ(smallChangeLabel(SmallChange::wipeJiao), QStringLiteral("抹角"));
    EXPECT_EQ(purStatusRequestCode({PurStatus::onlyPur}), QStringLiteral("PUR"));
    EXPECT_EQ(purStatusRequestCode({PurStatus::onlyPurReturn}), QStringLiteral("RETURN"));
    // Both kinds together, in either order, and no kind at all give the same ALL, so the request
    // code cannot tell an empty choice from a full one. The joined codes can.
    EXPECT_EQ(purStatusRequestCode({PurStatus::onlyPur, PurStatus::onlyPurReturn}), QStringLiteral("ALL"));
    EXPECT_EQ(purStatusRequestCode({}), QStringLiteral("ALL"));
    EXPECT_EQ(purStatusRequestCode({PurStatus::onlyPurReturn, PurStatus::onlyPur}), QStringLiteral("ALL"));
    // What the purchase list logs: the kinds as chosen, in their order.
    EXPECT_EQ(purStatusJoinedCodes({PurStatus::onlyPurReturn, PurStatus::onlyPur}), QStringLiteral("RETURN|PUR"));
    EXPECT_EQ(purStatusJoinedCodes({}), QString());
    EXPECT_EQ(purStatusLabel(PurStatus::onlyPur), QStringLiteral("进货"));
    EXPECT_EQ(wherePhotoType(WherePhoto::viceSetting), 1);
    EXPECT_EQ(wherePhotoType(WherePhoto::product), 20);
    EXPECT_EQ(wherePhotoType(WherePhoto::AI), 53);
}

} // namespace
