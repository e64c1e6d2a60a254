#pragma once
#include <QString>

// Pinyin of Chinese text through ICU ("Han-Latin; Latin-ASCII").
class IPinyin {
public:
    // Each Chinese character becomes the first letter (lower case) of its pinyin; every other
    // character stays as it is.
    static QString initials(const QString &text);
};
