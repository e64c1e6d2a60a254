#pragma once
#include <QString>

// Chinese to pinyin: the syllables of a text, without tone marks, joined by ",". A built-in region
// name is read as a word from its table (area_pinyin.h); any other text through ICU's
// "Han-Latin; Latin-ASCII" transliterator, character by character. Non-Han text passes through
// (lower-cased letters stay as they are).
class IPinyin {
public:
    static QString getPinyin(const QString &text);
    // The upper-case first letter of the first syllable, or "#" when it is not A to Z.
    static QString indexLetter(const QString &text);
    // Each Chinese character becomes the first letter (lower case) of its pinyin; every other
    // character stays as it is.
    static QString initials(const QString &text);
};
