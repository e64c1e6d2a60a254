#pragma once
// RecordFields: the one table that reads and writes a record's JSON.
//
// Most records are a row of public fields named like their JSON keys, read through `Check`
// and written back as held. Instead of writing every key twice (once in fromJson, once in
// toJson), a record lists its keys once, in the order toJson writes them:
//
//     // shop.h                                     // shop.cpp
//     struct Shop {                                 const RecordFields<Shop> &shopFields()
//         QString city;                             {
//         int64_t type = 0;                             static const RecordFields<Shop> f{
//         bool isSelect = false;                            {"city", &Shop::city},
//         static Shop fromJson(const Json &map);            {"type", &Shop::type},
//         Json toJson(WhatJson what = WhatJson::none) const;  {"isSelect", &Shop::isSelect},
//     };                                                };
//                                                       return f;
//                                                   }
//     Shop Shop::fromJson(const Json &map) { return shopFields().read(map); }
//     Json Shop::toJson(WhatJson what) const { return shopFields().write(*this, what); }
//
// Reading never applies the constructor defaults to a row: every row is read from its key,
// and a missing key is read as null, so it gives 0, 0.0, "" or false exactly as `Check` does. A record that needs a default after
// reading (a product type of 0 becoming 1, say) fixes that in its own fromJson after `read`.
//
// The member's C++ type picks the coercion (see FieldCodec below):
//   QString          Check::checkStringValue          written as a text
//   int64_t          Check::checkIntValue             written as an integer
//   double           Check's reading; a number that is not sound stops the read (recordNumber
//                    below, RecordReadError)          written as a real (1.0, never 1)
//   bool             Check::checkBoolValue (loose)    written as a boolean
//   std::optional<T> null or missing: read as T (so a read record always holds a value);
//                    written as null when unset. Use Read::nullable to keep "none" instead.
//   QList<int64_t>   a list (anything else reads empty), each element with checkIntValue
//   QList<Json>      a list (anything else reads empty), elements kept as they come
//   a record         (has fromJson/toJson) Check::checkMapValue, then R::fromJson
//   QList<record>    a list (anything else reads empty); each element MUST be a JSON object, anything
//                    else throws RecordReadError and stops the whole read
//   std::optional<record>  null or missing gives none; else checkMapValue + fromJson
//
// Row options:
//   {"key", &R::m, Written::local}   not written in the request shape (WhatJson::request)
//   {"key", &R::m, Written::never}   read only
//   {"key", &R::m, Read::strict}     bool: null/missing false, a boolean itself, else error;
//                                    optional<double>: null/missing none, a JSON real, else error
//   {"key", &R::m, Read::nullable}   optional<T>: null/missing stays none, else read as T
//   custom<R>("key", reader, writer) any other rule, written inline in the table
//
// same(a, b) tells, field by field and without writing either, whether two records write the
// same local shape (FieldCodec::same: a real by its bits, a list that shares its elements with the
// other at once); a custom row compares what it writes unless it is given its own comparison.
//
// Keys not in the table are ignored. Write order is table order, so the table IS the key order
// of toJson; a record whose shapes differ in order writes its extra keys by hand after write().
// Rows are appended without a key search (tables never repeat a key), which keeps writing a
// 66-key sale line linear; reading walks the object once and finds each row at the position
// after the last one found, hashing only a key that comes out of table order.
#include "common/enum/shared_enums.h"
#include "common/utils/check.h"
#include "common/utils/json_types.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

// A value a record cannot take (a list element that is not an object, a strict flag that is not
// a boolean): the whole read stops. Code that reads JSON from outside uses readRecord() below.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Written { always, local, never };
enum class Read { loose, strict, nullable };

// A record type: static R fromJson(const Json &) and Json toJson() (a WhatJson is optional).
template <typename T>
concept JsonRecord = requires(const Json &j, const T &t) {
    { T::fromJson(j) } -> std::same_as<T>;
    { t.toJson() } -> std::convertible_to<Json>;
};

namespace record_detail {

template <typename T>
struct IsQList : std::false_type {};
template <typename T>
struct IsQList<QList<T>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};

[[noreturn]] inline void typeError(const std::string &key, const char *what)
{
    throw RecordReadError("type error at \"" + key + "\": " + what);
}

// Appends without the linear key search of ordered_json's operator[]; the key must be new.
// Reserve the object first (reserveKeys): its entries have a const key, so a growing object
// copies every value it holds, nested lists and all, instead of moving them.
inline void appendKey(Json &object, const std::string &key, Json value)
{
    auto &entries = static_cast<std::vector<std::pair<const std::string, Json>> &>(object.get_ref<Json::object_t &>());
    entries.emplace_back(key, std::move(value));
}

inline void reserveKeys(Json &object, size_t extra)
{
    auto &entries = static_cast<std::vector<std::pair<const std::string, Json>> &>(object.get_ref<Json::object_t &>());
    entries.reserve(entries.size() + extra);
}

// Whether a key of the text is a row's key: most compare equal (answers keep the table's order),
// so the bytes are compared in words here instead of by a call to memcmp per key.
[[gnu::always_inline]] inline bool sameKey(const std::string &a, const std::string &b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    const char *p = a.data();
    const char *q = b.data();
    const auto word = [](const char *c) {
        uint64_t w;
        std::memcpy(&w, c, 8);
        return w;
    };
    const auto half = [](const char *c) {
        uint32_t w;
        std::memcpy(&w, c, 4);
        return w;
    };
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (word(p + i) != word(q + i))
                return false;
        return word(p + n - 8) == word(q + n - 8); // the last word, overlapping the one before
    }
    if (n >= 4)
        return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i])
            return false;
    return true;
}

// A real key: a number that is not sound ("NaN", the infinities, 1e400; in an answer of the cloud
// also one beyond a bill, Check::maxNumber()) stops the read as a wrong type does: read as 0 it
// would become a price or a total of 0. A text is parsed (one that does not parse reads 0), null
// and any other kind read 0. A number within a bill's bound, what nearly every key holds, is taken
// here without the call.
inline double recordNumber(const Json &value, const std::string &key)
{
    switch (value.type()) {
    case Json::value_t::number_float: {
        const double d = *value.get_ptr<const Json::number_float_t *>();
        if (std::abs(d) <= Check::maxNumber()) // false for NaN
            return d;
        break;
    }
    case Json::value_t::number_integer: {
        const int64_t n = *value.get_ptr<const Json::number_integer_t *>();
        if (n <= int64_t(Check::maxNumber()) && n >= -int64_t(Check::maxNumber()))
            return double(n);
        break;
    }
    case Json::value_t::null: return 0.0;
    default: break;
    }
    const std::optional<double> d = Check::checkSoundDouble(value);
    if (!d)
        typeError(key, "not a finite number within the bounds");
    return *d;
}

// A real key that carries a code, not an amount (a payment code): any size, but a number; one
// that is not finite stops the read.
inline double recordCode(const Json &value, const std::string &key)
{
    const std::optional<double> d = Check::checkFiniteDouble(value);
    if (!d)
        typeError(key, "not a finite number");
    return *d;
}

template <JsonRecord T>
T readObject(const Json &value, const std::string &key)
{
    if (!value.is_object())
        typeError(key, "list element is not a JSON object");
    return T::fromJson(value);
}

template <typename T>
Json writeRecord(const T &r, WhatJson what)
{
    if constexpr (requires { r.toJson(what); })
        return r.toJson(what);
    else
        return r.toJson();
}

// Whether two values are written as the same text: json's == takes 1 for 1.0 and -0.0 for 0.0.
inline bool sameJson(const Json &a, const Json &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::number_float:
        return std::bit_cast<uint64_t>(*a.get_ptr<const Json::number_float_t *>()) ==
            std::bit_cast<uint64_t>(*b.get_ptr<const Json::number_float_t *>());
    case Json::value_t::array: {
        const auto &x = a.get_ref<const Json::array_t &>();
        const auto &y = b.get_ref<const Json::array_t &>();
        if (x.size() != y.size())
            return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!sameJson(x[i], y[i]))
                return false;
        return true;
    }
    case Json::value_t::object: {
        const auto &x = a.get_ref<const Json::object_t &>();
        const auto &y = b.get_ref<const Json::object_t &>();
        if (x.size() != y.size())
            return false;
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i->first != j->first || !sameJson(i->second, j->second))
                return false;
        return true;
    }
    default:
        return a == b;
    }
}

// A record's own comparison (static bool same(const T &, const T &)), else what it writes.
template <typename T>
bool sameRecord(const T &a, const T &b)
{
    if constexpr (requires {
                      {
                          T::same(a, b)
                          } -> std::convertible_to<bool>;
                  })
        return T::same(a, b);
    else
        return sameJson(writeRecord(a, WhatJson::none), writeRecord(b, WhatJson::none));
}

// Two lists of one element type: the same shared elements at once, else element by element.
template <typename T, typename Same>
bool sameList(const QList<T> &a, const QList<T> &b, Same same)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!same(a.at(i), b.at(i)))
            return false;
    return true;
}

} // namespace record_detail

// How one C++ type is read (from a value that may be null) and written.
template <typename T>
struct FieldCodec;

template <>
struct FieldCodec<QString> {
    static QString read(const Json &v, Read, const std::string &) { return Check::checkStringValue(v); }
    static Json write(const QString &s, WhatJson) { return s.toStdString(); }
    static bool same(const QString &a, const QString &b) { return a == b; }
};
template <>
struct FieldCodec<int64_t> {
    static int64_t read(const Json &v, Read, const std::string &key)
    {
        if (v.is_number_float() && !std::isfinite(*v.get_ptr<const Json::number_float_t *>()))
            record_detail::typeError(key, "not a finite number"); // 1e400 is no count to clamp
        return Check::checkIntValue(v);
    }
    static Json write(int64_t n, WhatJson) { return n; }
    static bool same(int64_t a, int64_t b) { return a == b; }
};
template <>
struct FieldCodec<double> {
    static double read(const Json &v, Read, const std::string &key) { return record_detail::recordNumber(v, key); }
    static Json write(double d, WhatJson) { return d; }
    // By the bits: -0.0 is written apart from 0.0.
    static bool same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
};
template <>
struct FieldCodec<bool> {
    static bool read(const Json &v, Read mode, const std::string &key)
    {
        if (mode != Read::strict)
            return Check::checkBoolValue(v);
        const std::optional<bool> b = Check::checkStrictBoolValue(v);
        if (!b)
            record_detail::typeError(key, "not a boolean");
        return *b;
    }
    static Json write(bool b, WhatJson) { return b; }
    static bool same(bool a, bool b) { return a == b; }
};
template <>
struct FieldCodec<QList<Json>> {
    static QList<Json> read(const Json &v, Read, const std::string &)
    {
        if (!v.is_array())
            return {};
        return QList<Json>(v.begin(), v.end());
    }
    static Json write(const QList<Json> &l, WhatJson)
    {
        Json out = Json::array();
        for (const Json &e : l)
            out.push_back(e);
        return out;
    }
    static bool same(const QList<Json> &a, const QList<Json> &b)
    {
        return record_detail::sameList(a, b, record_detail::sameJson);
    }
};
template <>
struct FieldCodec<QList<int64_t>> {
    static QList<int64_t> read(const Json &v, Read, const std::string &)
    {
        QList<int64_t> out;
        if (!v.is_array())
            return out;
        for (const Json &e : v)
            out.append(Check::checkIntValue(e));
        return out;
    }
    static Json write(const QList<int64_t> &l, WhatJson)
    {
        Json out = Json::array();
        for (int64_t n : l)
            out.push_back(n);
        return out;
    }
    static bool same(const QList<int64_t> &a, const QList<int64_t> &b) { return a == b; }
};
template <JsonRecord T>
struct FieldCodec<T> {
    static T read(const Json &v, Read, const std::string &) { return T::fromJson(Check::checkMapValue(v)); }
    static Json write(const T &r, WhatJson what) { return record_detail::writeRecord(r, what); }
    static bool same(const T &a, const T &b) { return record_detail::sameRecord(a, b); }
};
template <JsonRecord T>
struct FieldCodec<QList<T>> {
    static QList<T> read(const Json &v, Read, const std::string &key)
    {
        QList<T> out;
        if (!v.is_array())
            return out; // read in place: records are read by the thousand
        out.reserve(qsizetype(v.size()));
        for (const Json &e : v)
            out.append(record_detail::readObject<T>(e, key));
        return out;
    }
    static Json write(const QList<T> &l, WhatJson what)
    {
        Json out = Json::array();
        out.get_ref<Json::array_t &>().reserve(size_t(l.size()));
        for (const T &r : l)
            out.push_back(record_detail::writeRecord(r, what));
        return out;
    }
    static bool same(const QList<T> &a, const QList<T> &b)
    {
        return record_detail::sameList(a, b, [](const T &x, const T &y) { return record_detail::sameRecord(x, y); });
    }
};
template <typename T>
struct FieldCodec<std::optional<T>> {
    static std::optional<T> read(const Json &v, Read mode, const std::string &key)
    {
        if constexpr (JsonRecord<T>) {
            if (v.is_null())
                return std::nullopt;
            return T::fromJson(Check::checkMapValue(v));
        } else {
            if constexpr (std::is_same_v<T, double>) {
                if (mode == Read::strict) {
                    // A real number or nothing; even an integral JSON number does not pass.
                    if (v.is_null())
                        return std::nullopt;
                    if (!v.is_number_float())
                        record_detail::typeError(key, "not a real number");
                    return record_detail::recordNumber(v, key);
                }
            }
            if (mode == Read::nullable && v.is_null())
                return std::nullopt;
            return FieldCodec<T>::read(v, Read::loose, key);
        }
    }
    static Json write(const std::optional<T> &o, WhatJson what)
    {
        return o ? FieldCodec<T>::write(*o, what) : Json();
    }
    static bool same(const std::optional<T> &a, const std::optional<T> &b)
    {
        return a.has_value() == b.has_value() && (!a || FieldCodec<T>::same(*a, *b));
    }
};

// One row of a record's table: a key and how to read and write it.
template <typename R>
struct Field {
    using Reader = std::function<void(R &, const Json &)>;
    using Writer = std::function<Json(const R &, WhatJson)>;
    using Same = std::function<bool(const R &, const R &)>;

    std::string key;
    Reader read;
    Writer write;
    Same same; // whether two records write this row alike
    Written written = Written::always;

    template <typename T, typename C>
        requires std::derived_from<R, C>
    Field(const char *k, T C::*member, Written w = Written::always, Read mode = Read::loose)
        : key(k), written(w)
    {
        read = [member, mode, k = key](R &r, const Json &v) { r.*member = FieldCodec<T>::read(v, mode, k); };
        write = [member](const R &r, WhatJson what) { return FieldCodec<T>::write(r.*member, what); };
        same = [member](const R &a, const R &b) { return FieldCodec<T>::same(a.*member, b.*member); };
    }
    template <typename T, typename C>
        requires std::derived_from<R, C>
    Field(const char *k, T C::*member, Read mode) : Field(k, member, Written::always, mode)
    {
    }
        Field(const char *k, Reader reader, Writer writer, Written w = Written::always, Same sameRow = {})
            : key(k), read(std::move(reader)), write(std::move(writer)), same(std::move(sameRow)), written(w)
        {
            if (!same)
                same = [w = write](const R &a, const R &b) {
                    return record_detail::sameJson(w(a, WhatJson::none), w(b, WhatJson::none));
                };
    }
};

// A row with its own reading and writing rule (kept beside the others, in key order). Two
// records are compared by what the row writes, unless `same` compares them.
template <typename R>
Field<R> custom(const char *key, typename Field<R>::Reader reader, typename Field<R>::Writer writer,
                Written written = Written::always, typename Field<R>::Same same = {})
{
    return Field<R>(key, std::move(reader), std::move(writer), written, std::move(same));
}

// The comparison of a custom row that writes one member: that member's, without writing it.
template <typename R, typename T, typename C>
requires std::derived_from<R, C>
typename Field<R>::Same sameMember(T C::*member)
{
    return [member](const R &a, const R &b) { return FieldCodec<T>::same(a.*member, b.*member); };
}

template <typename R>
class RecordFields {
public:
    RecordFields(std::initializer_list<Field<R>> rows) : RecordFields(std::vector<Field<R>>(rows)) {}
    explicit RecordFields(std::vector<Field<R>> rows) : _rows(std::move(rows))
    {
        for (size_t i = 0; i < _rows.size(); ++i) {
            _index.emplace(_rows[i].key, i);
            const size_t bit = keyBit(_rows[i].key);
            _keyBits[bit / 64] |= uint64_t(1) << (bit % 64);
        }
    }

    // A table of groups of rows, in order: rows several records share come from one place.
    static RecordFields joined(std::initializer_list<std::vector<Field<R>>> groups)
    {
        std::vector<Field<R>> rows;
        for (const std::vector<Field<R>> &g : groups)
            rows.insert(rows.end(), g.begin(), g.end());
        return RecordFields(std::move(rows));
    }

    // Every row from its key; a missing key (or a map that is not an object) reads as null.
    R read(const Json &map) const
    {
        R r{};
        readInto(r, map);
        return r;
    }

    void readInto(R &r, const Json &map) const
    {
        // The table in locals: a row's reader is opaque to the compiler, which would otherwise
        // reload the table's size after every row.
        const Field<R> *const rows = _rows.data();
        const size_t rowCount = _rows.size();
        // Which rows were read: on the stack for every table of the program (the largest has
        // under a hundred rows).
        constexpr size_t inlineRows = 128;
        char seenInline[inlineRows];
        std::vector<char> seenHeap;
        char *seen = seenInline;
        if (rowCount > inlineRows) {
            seenHeap.assign(rowCount, 0);
            seen = seenHeap.data();
        } else {
            std::fill_n(seenInline, rowCount, char(0));
        }
        size_t read = 0;
        if (map.is_object()) {
            // Answers list their keys in the table's order, or close to it: the row after the
            // last one found is tried first, and only a key out of that order is hashed.
            // The entries are walked as the vector they are: ordered_json's iterator asks the
            // value's type at every step.
            size_t next = 0;
            for (const auto &[key, value] : map.get_ref<const Json::object_t &>()) {
                size_t row = next;
                if (row >= rowCount || !record_detail::sameKey(rows[row].key, key)) {
                    // Most keys out of order are keys the table lacks (answers carry more than
                    // a record reads): one bit of the table's key set turns them away unhashed.
                    const size_t bit = keyBit(key);
                    if (!(_keyBits[bit / 64] & (uint64_t(1) << (bit % 64))))
                        continue;
                    const auto found = _index.find(key);
                    if (found == _index.end())
                        continue;
                    row = found->second;
                }
                next = row + 1;
                if (!seen[row]) {
                    seen[row] = 1;
                    ++read;
                }
                rows[row].read(r, value);
            }
        }
        if (read == rowCount)
            return;
        static const Json null;
        for (size_t i = 0; i < rowCount; ++i)
            if (!seen[i])
                rows[i].read(r, null);
    }

    // The rows the shape writes, in table order, appended to `into` (a new object by default).
    Json write(const R &r, WhatJson what = WhatJson::none, Json into = Json::object()) const
    {
        record_detail::reserveKeys(into, _rows.size() + 4); // + a few keys the record may add itself
        for (const Field<R> &row : _rows) {
            if (row.written == Written::never || (row.written == Written::local && what == WhatJson::request))
                continue;
            record_detail::appendKey(into, row.key, row.write(r, what));
        }
        return into;
    }

    // Whether the two write the same local shape, compared row by row (a row never written is not
    // looked at); stops at the first row that differs.
    bool same(const R &a, const R &b) const
    {
        for (const Field<R> &row : _rows)
            if (row.written != Written::never && !row.same(a, b))
                return false;
        return true;
    }

private:
    // Where a key falls in _keyBits: its length and its first and last bytes.
    static size_t keyBit(const std::string &key)
    {
        const uint32_t ends = key.empty() ? 0u : (uint32_t(uint8_t(key.front())) << 8) | uint8_t(key.back());
        return size_t(((uint32_t(key.size()) * 0x9E3779B1u) ^ ends) * 0x85EBCA6Bu >> 22);
    }

    std::vector<Field<R>> _rows;
    std::unordered_map<std::string, size_t> _index;
    uint64_t _keyBits[16] = {}; // one bit (keyBit) set for every key of the table
};

// Reads a record from JSON that came from outside: a value the record cannot take gives nothing
// (and the reason in `error`) instead of the RecordReadError fromJson throws.
template <JsonRecord R>
std::optional<R> readRecord(const Json &map, QString *error = nullptr) noexcept
{
    try {
        return R::fromJson(map);
    } catch (const RecordReadError &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// The value under `key`, or null when the map is not an object or lacks the key (no copy).
inline const Json &valueAt(const Json &map, const char *key)
{
    static const Json null;
    if (!map.is_object())
        return null;
    const auto it = map.find(key);
    return it == map.end() ? null : *it;
}

// Removes every entry whose value is null (the records that write "null means left out").
inline void removeNullEntries(Json &object)
{
    if (!object.is_object())
        return;
    auto &entries = static_cast<std::vector<std::pair<const std::string, Json>> &>(object.get_ref<Json::object_t &>());
    std::vector<std::pair<const std::string, Json>> kept;
    kept.reserve(entries.size());
    for (auto &e : entries)
        if (!e.second.is_null())
            kept.emplace_back(e.first, std::move(e.second));
    entries.clear();
    for (auto &e : kept)
        entries.emplace_back(e.first, std::move(e.second));
}

// A request field that is sent as null when unset.
template <typename T>
Json orNull(const std::optional<T> &o)
{
    return FieldCodec<std::optional<T>>::write(o, WhatJson::none);
}
