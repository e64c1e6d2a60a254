/*
 * Checks how Chinese text is turned into comma-separated pinyin syllables and into the single
 * capital letter it is filed under. Ordinary text goes through a general transliterator, while
 * region names need readings that depend on the whole word, and the index letter has to follow the
 * same reading.
 */
#include "common/utils/i_pinyin.h"

#include <gtest/gtest.h>

namespace {

TEST(IPinyin, SyllablesAndIndexLetters)
{
    EXPECT_EQ(IPinyin::getPinyin(QStringLiteral("收银台")), "shou,yin,tai");
    struct Row { const char *text; const char *letter; };
    // The first character alone decides: "Ω区" gives "#" although 区 has a reading. Digits and empty
    // text also land under "#", and Latin text is filed by its own capital.
    for (const Row r : {Row{"北京市", "B"}, Row{"澳门特别行政区", "A"}, Row{"Ω区", "#"},
                        Row{"123", "#"}, Row{"", "#"}, Row{"hongkong", "H"}})
        EXPECT_EQ(IPinyin::indexLetter(QString::fromUtf8(r.text)), r.letter) << r.text;
}

// Region names are read as words: character by character, 长 reads "zhang", 厦 "sha", 番 "fan",
// and the name lands under the wrong index letter.
TEST(IPinyin, RegionNamesReadAsWords)
{
    struct Row { const char *name; const char *pinyin; };
    // No fixed reading per character would pass: 长 is "chang" in 长沙市 but "zhang" in 长子县.
    for (const Row r : {Row{"长沙市", "chang,sha,shi"}, Row{"长春市", "chang,chun,shi"}, Row{"长安区", "chang,an,qu"},
                        Row{"长白朝鲜族自治县", "chang,bai,chao,xian,zu,zi,zhi,xian"}, Row{"长子县", "zhang,zi,xian"},
                        Row{"厦门市", "xia,men,shi"}, Row{"番禺区", "pan,yu,qu"}, Row{"泊头市", "bo,tou,shi"},
                        Row{"茄子河区", "qie,zi,he,qu"}, Row{"莞城街道", "guan,cheng,jie,dao"}, Row{"六安市", "lu,an,shi"},
                        Row{"乐清市", "yue,qing,shi"}, Row{"单县", "shan,xian"}, Row{"铅山县", "yan,shan,xian"},
                        Row{"蔚县", "yu,xian"}, Row{"涡阳县", "guo,yang,xian"}, Row{"枞阳县", "zong,yang,xian"},
                        Row{"覃塘区", "qin,tang,qu"}, Row{"成都市", "cheng,du,shi"}, Row{"重庆市", "chong,qing,shi"},
                        Row{"深水埗区", "shen,shui,bu,qu"}, Row{"氹仔岛", "dang,zai,dao"}}) {
        const QString name = QString::fromUtf8(r.name);
        EXPECT_EQ(IPinyin::getPinyin(name), r.pinyin) << r.name;
        // The expected letter is taken from the pinyin column, so each row needs a pinyin that is
        // not empty.
        EXPECT_EQ(IPinyin::indexLetter(name), QString(QChar(r.pinyin[0]).toUpper())) << r.name;
    }
    // Any other text still goes through the transliterator.
    EXPECT_EQ(IPinyin::getPinyin(QStringLiteral("收银台")), "shou,yin,tai");
}

} // namespace
