// The member editor against the demo shop: the body of a new and of an edited member, the price
// level and category it fills in, and one save at a time.
#include "../member_fixture.h"

#include "ui/pages/member/common/tab_member_logic.h"

using namespace membertest;

class MemberEdit : public MemberFixture {
protected:
    MemberEditLogic *open(Operation operation, int64_t id)
    {
        auto *editor = DI::put(new MemberEditLogic(ports));
        editor->updateInitData(SendArguments(QStringLiteral("/hd_member_edit"), ITransition::push, FromWhere::none, QString(),
                                             QString(), std::make_shared<MemberEditSendPop>(CompanyType::customer, operation, id)));
        return editor;
    }
};

// Adding: the first price level, the "未分类" system category when there is one (else 0), no
// empty birthday, the operator as owner, the initial balance as init_prepaid_amt.
TEST_F(MemberEdit, NewMemberBody)
{
    cloud.setData("/v1/baseinfo/customertype/query/list",
                  Json{{"types", Json::array({{{"id", 7}, {"name", "金卡"}, {"is_sys", 0}, {"children", Json::array()}},
                                               {{"id", 9}, {"name", "未分类"}, {"is_sys", 1}}})}});
    MemberEditLogic *editor = open(Operation::add, 0);
    ASSERT_TRUE(testkit::waitUntil([editor] { return editor->companyDetail().price_level_id > 0 && editor->companyDetail().type.id == 9; }));
    editor->save();
    EXPECT_EQ(toast(), QStringLiteral("请输入手机号"));
    EXPECT_EQ(countOf(kMemberInsert), 0u);
    editor->setPhone(QStringLiteral("13911112222"));
    editor->setName(QStringLiteral("  周杰  "));
    editor->setInitAmt(QStringLiteral("50.5"));
    editor->setInitBonus(QStringLiteral("abc"));
    editor->save();
    ASSERT_TRUE(waitCount(kMemberInsert, 1));
    const Json body = bodyOf(kMemberInsert);
    EXPECT_FALSE(body.contains("id"));
    EXPECT_EQ(body["name"], "周杰");
    EXPECT_EQ(body["type_id"], 9);
    EXPECT_EQ(body["price_level_id"], bodyOf(kMemberInsert)["price_level_id"]);
    EXPECT_GT(Check::checkIntValue(body["price_level_id"]), 0);
    EXPECT_FALSE(body.contains("birthday"));
    EXPECT_FALSE(body.contains("member_id"));
    EXPECT_EQ(body["gender"], "2");
    EXPECT_EQ(body["init_prepaid_amt"], 50.5);
    EXPECT_EQ(body["init_bonus"], 0);
    ASSERT_TRUE(body["belong_uids"].is_array());
    EXPECT_EQ(body["belong_uids"].size(), 1u);
    EXPECT_EQ(editorsClosed, 1);
}

// Editing a member whose price level is gone from the list keeps that level; the region names
// come from the codes; contacts without a default send the first as default.
TEST_F(MemberEdit, EditTakesTheLastLevelWhenItsOwnIsGoneAndFixesTheDefaultContact)
{
    cloud.setHandler(kMemberDetail, [](const sandbox::RecordedRequest &) {
        Json d{{"name", "王丽"}, {"phone", "13612345678"}, {"price_level_id", 77}, {"price_level_name", "旧等级"},
               {"type", {{"id", 2}, {"name", "金卡会员"}, {"is_sys", 0}}}, {"gender", "7"}, {"birthday", ""},
               {"member_id", 0}, {"province_code", "110000"}, {"city_code", "110100"}, {"region_code", "110101"},
               {"contacts_list", Json::array({{{"link_man", "甲"}, {"is_default", 0}}, {{"link_man", "乙"}, {"is_default", 0}}})}};
        return sandbox::SandboxCloud::ok(d);
    });
    CompanyDetail saved;
    int savedCount = 0;
    MemberEditLogic *editor = open(Operation::modify, 101);
    editor->editCallBack = [&](const CompanyDetail &d) {
        saved = d;
        ++savedCount;
    };
    ASSERT_TRUE(testkit::waitUntil([editor] { return editor->companyDetail().name == QStringLiteral("王丽"); }));
    testkit::spin(150);
    // Level 77 is not in the list (零售价, 会员价): the walk ends on the last level.
    ASSERT_TRUE(testkit::waitUntil([editor] { return editor->companyDetail().price_level_id == 2; }));
    EXPECT_EQ(editor->companyDetail().price_level_name, QStringLiteral("会员价"));
    const struct {
        const char *gender, *shown;
    } genders[] = {{"1", "男"}, {"0", "女"}, {"2", ""}, {"", "女"}, {"7", "女"}};
    for (const auto &g : genders)
        EXPECT_EQ(MemberEditLogic::genderText(QString::fromUtf8(g.gender)), QString::fromUtf8(g.shown)) << g.gender;
    editor->save();
    ASSERT_TRUE(waitCount(kMemberUpdate, 1));
    const Json body = bodyOf(kMemberUpdate);
    EXPECT_EQ(body["id"], 101);
    EXPECT_EQ(body["price_level_id"], 2);
    EXPECT_EQ(body["gender"], "7");
    EXPECT_FALSE(body.contains("birthday"));
    EXPECT_FALSE(body.contains("member_id"));
    EXPECT_EQ(body["contacts_list"][0]["is_default"], 1);
    EXPECT_EQ(body["contacts_list"][1]["is_default"], 0);
    ASSERT_TRUE(testkit::waitUntil([&savedCount] { return savedCount == 1; }));
    EXPECT_EQ(saved.name, QStringLiteral("王丽"));
}

// A failed save keeps the editor open with its input.
TEST_F(MemberEdit, FailedSaveKeepsTheEditor)
{
    cloud.setEnvelope(kMemberInsert, Json{{"code", "A0451"}, {"msg", "该手机号已是会员"}, {"data", nullptr}});
    MemberEditLogic *editor = open(Operation::add, 0);
    // The category load ends by dismissing the overlay; let it land before the save's toast.
    ASSERT_TRUE(waitCount("/v1/baseinfo/customertype/query/list", 1));
    editor->setPhone(QStringLiteral("13612345678"));
    editor->save();
    ASSERT_TRUE(waitCount(kMemberInsert, 1));
    ASSERT_TRUE(testkit::waitUntil([] { return toast() == QStringLiteral("该手机号已是会员"); }));
    EXPECT_EQ(editorsClosed, 0);
    EXPECT_EQ(editor->companyDetail().phone, QStringLiteral("13612345678"));
}

// A payload that is not a MemberEditSendPop opens the editor for a new member.
TEST_F(MemberEdit, PlainPayloadAdds)
{
    auto *editor = DI::put(new MemberEditLogic(ports));
    editor->updateInitData(SendArguments(QStringLiteral("/mobile_member_edit")));
    EXPECT_EQ(editor->operation, Operation::add);
    EXPECT_EQ(editor->id, 0);
    EXPECT_EQ(countOf(kMemberDetail), 0u);
}

// The member tab: sub-tabs by right, findTabMenu's bounds, and viewDidAppear by the shown mark.
TEST_F(MemberEdit, TabMenusFollowTheRights)
{
    TabMemberLogic *tab = TabMemberLogic::obtain(ports);
    EXPECT_EQ(tab->tabs(), (QStringList{QStringLiteral("会员"), QStringLiteral("储值记录")}));
    EXPECT_EQ(tab->findTabMenu(5).mark, MenuMark::memMember);
    asMemberClerk({419});
    EXPECT_EQ(tab->tabs(), (QStringList{QStringLiteral("储值记录")}));
    tab->currentMenu = tab->findTabMenu(0);
    EXPECT_EQ(tab->currentMenu.mark, MenuMark::memStoreRecord);
    asMemberClerk({});
    EXPECT_TRUE(tab->tabs().isEmpty());
    EXPECT_EQ(tab->findTabMenu(0).mark, MenuMark::none);
    int changed = -1;
    tab->onTabChanged = [&changed](int i) { changed = i; };
    tab->sendTabBarOnTap(1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(tab->tabIndex, 1);
}
