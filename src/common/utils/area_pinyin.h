#pragma once
#include <QStringView>

// The pinyin of a built-in region name (assets/data/china_area.json) read as a word, syllables
// joined by ","; nullptr for any other text. Made by tools/region_table/make_area_pinyin.py.
const char *areaPinyin(QStringView name);
