#pragma once
// The program's one JSON type: keeps key order and exact 64-bit integers.
#include <QString>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
// Instantiated once, in json_types.cpp: every other file uses that copy.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;

inline QString toQString(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string toStd(const QString &s) { return s.toStdString(); }

// Nesting deeper than this is refused when reading text from outside: no record comes near it, and
// copying or printing a deeper value recurses once per level (a hostile answer could end the stack).
constexpr int jsonMaxDepth = 256;
// True when the arrays and objects of the text nest deeper than maxDepth (brackets inside strings do
// not count). One pass over the bytes, no parsing.
bool jsonNestsDeeperThan(const char *begin, const char *end, int maxDepth = jsonMaxDepth);

// Parses JSON text without throwing; a text that does not parse, or nests deeper than jsonMaxDepth,
// gives nullopt.
std::optional<Json> parseJson(const QByteArray &bytes);
std::optional<Json> parseJson(const QString &text);
// Compact JSON text; invalid UTF-8 inside a string is replaced, never thrown.
QString jsonText(const Json &value, int indent = -1);
