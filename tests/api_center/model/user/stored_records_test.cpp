// The login records the stores keep, read back as records.
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/user/user.h"
#include "storage/storage.h"
#include "storage/user_storage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(StoredRecords, UserStorageGivesTheRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Storage::resetForTest();
    // The folder is set after the reset and before init, so that the stores work in the temporary
    // directory.
    Storage::setFolderForTest(dir.path());
    Storage::init();
    UserStorage::saveUserInfo(BaseUser{.access_token = QStringLiteral("t"), .uid = 77}.toJson());
    UserStorage::saveBaseCorpInfo(Json{{"corp_id", "1200"}, {"is_owner", 1}});
    // The operator is kept under a key that starts with the uid, 77.operatorInfo below, so the
    // user is saved first.
    UserStorage::saveOperatorInfo(Operator{.operator_id = 8, .operator_name = QStringLiteral("王五")}.toJson());
    EXPECT_EQ(UserStorage::getUser().uid, 77);
    EXPECT_EQ(UserStorage::getBaseCorp().corp_id, 1200);
    EXPECT_EQ(UserStorage::getOperator().operator_name, "王五");
    EXPECT_EQ(Storage::getMap(QStringLiteral("77.operatorInfo"))["operator_id"], 8);
    EXPECT_EQ(UserStorage::getFullCorp().type, 1);
    // Storage lets go of the temporary folder before dir goes out of scope and deletes it.
    Storage::resetForTest();
    Storage::setFolderForTest(QString());
}
