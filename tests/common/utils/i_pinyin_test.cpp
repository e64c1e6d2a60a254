#include "common/utils/i_pinyin.h"

#include <gtest/gtest.h>

namespace {

TEST(IPinyin, SyllablesAndIndexLetters)
{
    EXPECT_EQ(IPinyin::getPinyin(QStringLiteral("收银台")), "shou,yin,tai");
    struct Row { const char *text; const char *letter; };
    for (const Row r : {Row{"北京市", "B"}, Row{"澳门特别行政区", "A"}, Row{"Ω区", "#"},
                        Row{"123", "#"}, Row{"", "#"}, Row{"hongkong", "H"}})
        EXPECT_EQ(IPinyin::indexLetter(QString::fromUtf8(r.text)), r.letter) << r.text;
}

} // namespace
