/*
 * Converts enumeration values to text and back through one compile-time name table per
 * enumeration, which the macro specialises. The value's integer is the index into the table, so
 * the names must stand in declaration order and the values must run from 0 without gaps. The
 * search by name walks the same table.
 */
#pragma once
// One name table per enumeration: name(), text form "Type.value" and fromName().
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <string_view>

template <typename E>
struct EnumNames; // specialised with: static constexpr std::string_view type; static constexpr std::array names;

template <typename E>
QString enumName(E value)
{
    const auto &names = EnumNames<E>::names;
    const auto i = static_cast<size_t>(value);
    // A value outside the table gives a null string; a negative one wraps to a huge size_t and is
    // caught here too.
    if (i >= names.size())
        return QString();
    return QString::fromLatin1(names[i].data(), qsizetype(names[i].size()));
}

template <typename E>
QString enumText(E value)
{
    const auto t = EnumNames<E>::type;
    return QString::fromLatin1(t.data(), qsizetype(t.size())) + QLatin1Char('.') + enumName(value);
}

template <typename E>
std::optional<E> enumFromName(QStringView name)
{
    const auto &names = EnumNames<E>::names;
    // The match is exact and case-sensitive.
    for (size_t i = 0; i < names.size(); ++i)
        if (name == QLatin1String(names[i].data(), qsizetype(names[i].size())))
            return static_cast<E>(i);
    return std::nullopt;
}

template <typename E>
constexpr size_t enumCount() { return EnumNames<E>::names.size(); }

#define ORVANE_ENUM_NAMES(E, ...)                                                 \
    template <>                                                                   \
    struct EnumNames<E> {                                                         \
        static constexpr std::string_view type = #E;                              \
        static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
    }
