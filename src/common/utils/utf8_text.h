#pragma once
#include <QString>
#include <string>

// A text read from JSON: QString::fromUtf8 takes a leading byte-order mark for the encoding's and
// drops it, but inside a JSON string U+FEFF is the sender's own character and is kept.
QString utf8Text(const std::string &s);
