#pragma once
// The small records that filters, choice lists and menus pass around. toJson serves logging and
// copies; fromJson reads the same keys back (through Check, so a damaged map never throws).
#include "common/enum/enum_names.h"
#include "common/enum/shared_enums.h"
#include "common/utils/json_types.h"
#include "ui/component/text/text_set.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

enum class FilterState { normal, selecting, selected };
ORVANE_ENUM_NAMES(FilterState, "normal", "selecting", "selected");

enum class ShowFormat { single };
ORVANE_ENUM_NAMES(ShowFormat, "single");

enum class IconStyle { triangle, arrow, filter, batch };
ORVANE_ENUM_NAMES(IconStyle, "triangle", "arrow", "filter", "batch");

// One cell of the filter bar.
class Filter {
public:
    std::optional<QString> key;
    FilterState state = FilterState::normal;
    QString fixedName;
    QString name;
    QString hint;
    QString assistName;
    ShowFormat format = ShowFormat::single;
    QString tag;
    bool hide = false;
    bool enable = true;
    IconStyle iconStyle = IconStyle::triangle;
    QString mark;
    std::optional<IAxisAlignment> mainAxisAlignment;
    QString semanticsSuffixId;

    Json toJson() const;
    static Filter fromJson(const Json &json);
    // Name and tag together identify a cell.
    bool sameCell(const Filter &other) const { return name == other.name && tag == other.tag; }
    bool operator==(const Filter &) const = default;
};

// One selectable option of a choice list or filter.
class FilterChecker {
public:
    QString text;
    int64_t id = 0; // a record's id (category, unit, operator, member) or an option's number
    QString tag;
    static inline const QString remark{}; // always ""
    QString hintText;
    std::optional<TextSet> textSet;
    CellStatus cellStatus = CellStatus::enable;

    Json toJson() const;
    static FilterChecker fromJson(const Json &json);
};

// One entry of a pick-one list.
class Chooser {
public:
    QString id;
    QString name;
    QString tag;
    int index = -1;

    Json toJson() const;
    static Chooser fromJson(const Json &json);
    bool operator==(const Chooser &) const = default;
};

// One entry of an operation menu or choice list.
class OperationItem {
public:
    QString name;
    QString icon;
    QString id;
    bool isSvg = false;
    std::optional<TextSet> textSet;
    CellStatus cellStatus = CellStatus::normal;

    Json toJson() const;
    static OperationItem fromJson(const Json &json);
};

// The caller's filter records, shared with the filter bar: a tap writes their state here.
using FilterRecords = std::shared_ptr<QList<Filter>>;
inline FilterRecords filterRecords(QList<Filter> list) { return std::make_shared<QList<Filter>>(std::move(list)); }

namespace filtermodel {
// A text style run as TextSet::toJson writes it; null gives none.
std::optional<TextSet> textSetFromJson(const Json &json);
bool textSetEquals(const std::optional<TextSet> &a, const std::optional<TextSet> &b);
} // namespace filtermodel
