/*
 * Checks how interface texts are filled and translated through tables shared by the whole process.
 * Tests register tables and choose a locale, then compare what the lookups return; the fixture
 * clears both afterwards, so no test sees another's texts.
 */
#include "common/i18n/i18n_text.h"
#include "common/i18n/system_def_tr_helper.h"

#include <gtest/gtest.h>

namespace {

class I18nTextTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        I18nText::clearTables();
        I18nText::setLocale("zh", "CN");
    }
};

TEST_F(I18nTextTest, FillsPlaceholdersInOrder)
{
    struct Row {
        QStringList items;
        const char *out;
    };
    // Items are used from left to right: missing ones leave their "%s" in the text, and surplus
    // ones are dropped.
    const Row rows[] = {
        {{"2", "网络超时"}, "第2张上传失败网络超时"},
        {{"2"}, "第2张上传失败%s"},
        {{}, "第%s张上传失败%s"},
        {{"2", "x", "extra"}, "第2张上传失败x"},
        // An item that itself holds "%s" is not filled again.
        {{"%s", "b"}, "第%s张上传失败b"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(iTrDynamic("第%s张上传失败%s", r.items), QString::fromUtf8(r.out)) << r.out;
    EXPECT_EQ(iTrDynamic("没有占位", {"1"}), "没有占位");
}

TEST_F(I18nTextTest, LooksUpOwnLocaleThenSameLanguageThenGivesTheText)
{
    // With no table the interface is its Chinese source.
    EXPECT_EQ(iTr("请安装微信"), "请安装微信");
    EXPECT_EQ(SystemDefTrHelper::iTrRoleName("店长"), "店长");

    I18nText::registerTable("en_US", {{"店长", "Store manager"}, {"", "never"}});
    I18nText::registerTable("en_GB", {{"店长", "Shop manager"}, {"老板", "Owner"}, {"第%s张", "Picture %s"}});
    I18nText::registerTable("fr_FR", {{"销售", "Vendeur"}});
    I18nText::setLocale("en", "GB");
    EXPECT_EQ(iTr(""), "");
    EXPECT_EQ(iTr("店长"), "Shop manager");
    I18nText::setLocale("en", "US");
    EXPECT_EQ(iTr("店长"), "Store manager");
    // "en_US" has no entry for this, so the one in "en_GB" is used. The next text is known only to
    // "fr_FR", another language, and comes back unchanged.
    EXPECT_EQ(iTr("老板"), "Owner");
    EXPECT_EQ(iTr("销售"), "销售");
    // Placeholders are filled after the translation.
    EXPECT_EQ(iTrDynamic("第%s张", {"3"}), "Picture 3");

    EXPECT_EQ(SystemDefTrHelper::iTrRoleName("店长"), "Store manager");
    EXPECT_EQ(SystemDefTrHelper::iTrRoleName("老板"), "Owner");
    I18nText::registerTable("en_US", {{"未分类", "Uncategorised"}, {"我的分类", "mine"}, {"收银员", "cashier"}});
    EXPECT_EQ(SystemDefTrHelper::iTrCategoryName("未分类"), "Uncategorised");
    // Names users gave are data, never translated.
    EXPECT_EQ(SystemDefTrHelper::iTrCategoryName("我的分类"), "我的分类");
    // The table has this entry, yet the role name is returned as it is.
    EXPECT_EQ(SystemDefTrHelper::iTrRoleName("收银员"), "收银员");
}

} // namespace
