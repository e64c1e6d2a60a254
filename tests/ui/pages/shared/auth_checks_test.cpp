// Every permission check against the stored rights: the owner, a granted id, a missing id, and
// the id 0 that passes for everybody.
#include "storage/bill_storage.h"
#include "storage/storage.h"
#include "storage/user_storage.h"
#include "ui/pages/shared/auth_checks.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AuthChecks : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        Storage::setFolderForTest(dir.path());
        Storage::resetForTest();
        Storage::init();
        UserStorage::saveUserInfo(Json{{"uid", 501}});
    }
    void TearDown() override
    {
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    static void merchant(const Json &isOwner, int64_t corp = 77)
    {
        Json m{{"corp_id", corp}};
        if (!isOwner.is_null())
            m["is_owner"] = isOwner;
        UserStorage::saveBaseCorpInfo(m);
    }
    static Json grant(std::initializer_list<int64_t> ids)
    {
        Json map = Json::object();
        for (int64_t id : ids)
            map[std::to_string(id)] = id;
        return map;
    }
};

TEST_F(AuthChecks, EveryCheckForOwnerGrantedMissingAndNone)
{
    int n = 0;
    const AuthCheckRow *rows = authCheckRows(&n);
    ASSERT_EQ(n, 71);
    for (int i = 0; i < n; ++i) {
        const AuthCheckRow &row = rows[i];
        const int64_t id = authNumberValue(row.right);
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(id));
        ASSERT_GT(id, 0);

        merchant(1); // the owner, with no map at all
        Storage::remove(Storage::storeKeyBind(QStringLiteral("userPermission"), true, true));
        EXPECT_TRUE(row.check());

        merchant(0); // a clerk granted exactly this id
        AuthStorage::savePermissionInfo(grant({id}));
        EXPECT_TRUE(row.check());

        // granted everything but this id
        Json others = Json::object();
        for (int j = 0; j < n; ++j)
            if (authNumberValue(rows[j].right) != id)
                others[std::to_string(authNumberValue(rows[j].right))] = authNumberValue(rows[j].right);
        AuthStorage::savePermissionInfo(others);
        EXPECT_FALSE(row.check());
    }
    // No right: id 0 passes for a clerk with an empty map.
    merchant(0);
    AuthStorage::savePermissionInfo(Json::object());
    EXPECT_EQ(authNumberValue(AuthNumber::none), 0);
    EXPECT_TRUE(authAllows(AuthNumber::none));
    EXPECT_FALSE(AuthSale::see());
}

TEST_F(AuthChecks, NumbersOfTheEnumeration)
{
    const std::pair<AuthNumber, int64_t> spots[] = {
        {AuthNumber::sale, 1},           {AuthNumber::saleReturnRefund, 408}, {AuthNumber::saleExport, 327},
        {AuthNumber::productModify, 41}, {AuthNumber::productDelete, 40},     {AuthNumber::purSupplierSee, 67},
        {AuthNumber::memberImport, 460}, {AuthNumber::reportInvAnalyseCostAdjust, 406},
        {AuthNumber::settingStaffModify, 91}, {AuthNumber::settingStaffDelete, 90}, {AuthNumber::changeShiftsSet, 459},
        {AuthNumber::priceProfit, 218},  {AuthNumber::billSeeOther, 245},     {AuthNumber::none, 0}};
    for (const auto &[right, id] : spots)
        EXPECT_EQ(authNumberValue(right), id) << authNumberName(right);
    EXPECT_EQ(static_cast<int>(AuthNumber::none), kAuthNumberCount - 1);
    EXPECT_EQ(authNumberName(AuthNumber::saleCollectTail), "saleCollectTail");
}

TEST_F(AuthChecks, OwnerFlagAndStoredValues)
{
    // is_owner other than 1 is not the owner.
    for (const Json &flag : {Json(2), Json(0), Json(), Json("yes")}) {
        merchant(flag);
        AuthStorage::savePermissionInfo(Json::object());
        EXPECT_FALSE(AuthUser::isManager()) << flag.dump();
        EXPECT_FALSE(AuthSale::see()) << flag.dump();
    }
    merchant(Json("1")); // a numeric text counts
    EXPECT_TRUE(AuthUser::isManager());

    merchant(0);
    AuthStorage::savePermissionInfo(Json{{"3", 4}});
    EXPECT_FALSE(AuthSale::see()); // the entry must hold the id itself
    AuthStorage::savePermissionInfo(Json{{"3", "3"}});
    EXPECT_TRUE(AuthSale::see()); // numeric text is read as its number

    // Two merchants of one user keep separate maps.
    merchant(0, 77);
    AuthStorage::savePermissionInfo(Json{{"412", 412}});
    merchant(0, 78);
    EXPECT_FALSE(AuthMember::see());
    merchant(0, 77);
    EXPECT_TRUE(AuthMember::see());
}

} // namespace
