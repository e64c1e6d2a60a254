/*
 * Declares enumerations together with their name tables, so that the templates of enum_names.h can
 * turn their values into text and back. The tables are indexed by position, which makes the order
 * of enumerators part of the contract. For some enumerations there are extra functions giving
 * codes or labels, because what is sent or shown there differs from the enumerator's name.
 */
#pragma once
// Small enumerations shared by many parts of the program, values in declaration order.
#include "common/enum/enum_names.h"

#include <QList>

enum class BillType { none, sale, saleReturn, pur, purReturn, pdd, marketing };
// The compiler does not compare the two lists. An enumerator inserted in the middle must be
// inserted at the same place here, or the later values take their neighbour's name; one missing at
// the end gives an empty name.
ORVANE_ENUM_NAMES(BillType, "none", "sale", "saleReturn", "pur", "purReturn", "pdd", "marketing");

enum class Operation { none, add, modify, copy, onlyEditNoSave, detail };
ORVANE_ENUM_NAMES(Operation, "none", "add", "modify", "copy", "onlyEditNoSave", "detail");

// There is no none here, so a value-initialised OperationType is add, unlike BillType and
// Operation, which start at none.
enum class OperationType { add, min, change };
ORVANE_ENUM_NAMES(OperationType, "add", "min", "change");

enum class CompanyType { customer, supplier };
ORVANE_ENUM_NAMES(CompanyType, "customer", "supplier");

enum class FromWhere {
    none, loginView, registerView, cashierView, cashierFromSearchAdd, productListView, saleDetail,
    normalToAddPur, normalToModifyPur, normalToInvalidPur, filterPur, labelPrintPreView, productDetailView,
    tabReport, settingSwitchCorporation, createCorporation, hdHomeUpdateIndustry, demoLogin, bindWeiXin,
    userAcctLogOff, aiShare
};
// These 21 names follow the enumerators one for one; add a new origin at the same position in both
// lists.
ORVANE_ENUM_NAMES(FromWhere, "none", "loginView", "registerView", "cashierView", "cashierFromSearchAdd",
                  "productListView", "saleDetail", "normalToAddPur", "normalToModifyPur", "normalToInvalidPur",
                  "filterPur", "labelPrintPreView", "productDetailView", "tabReport", "settingSwitchCorporation",
                  "createCorporation", "hdHomeUpdateIndustry", "demoLogin", "bindWeiXin", "userAcctLogOff", "aiShare");

enum class WhereEntry {
    initTakeProductAdd, changeCompanyOfDisc, changeCompanyOfPrcToAmount, changeCompany, modifyItem, inputDisc,
    inputPreferential, inputDiscAmount, inputExpressAmount, inputSmallChangeAmt
};
ORVANE_ENUM_NAMES(WhereEntry, "initTakeProductAdd", "changeCompanyOfDisc", "changeCompanyOfPrcToAmount",
                  "changeCompany", "modifyItem", "inputDisc", "inputPreferential", "inputDiscAmount",
                  "inputExpressAmount", "inputSmallChangeAmt");

enum class ValueStatus { onlyPositive, onlyNegative, all };
ORVANE_ENUM_NAMES(ValueStatus, "onlyPositive", "onlyNegative", "all");

// With a single value, enumCount gives 1 and a value-initialised variable is already all.
enum class UpDownStatus { all };
ORVANE_ENUM_NAMES(UpDownStatus, "all");

enum class PrintModuleType { productMoreSpec, product, pur };
ORVANE_ENUM_NAMES(PrintModuleType, "productMoreSpec", "product", "pur");

enum class CellStatus { normal, enable, disable };
ORVANE_ENUM_NAMES(CellStatus, "normal", "enable", "disable");

// Shares the enumerator normal with CellStatus; scoped enumerations keep the two apart, and their
// text forms are "CellStyle.normal" and "CellStatus.normal".
enum class CellStyle { normal, bold, grey };
ORVANE_ENUM_NAMES(CellStyle, "normal", "bold", "grey");

enum class IAxisAlignment { start, end, center };
ORVANE_ENUM_NAMES(IAxisAlignment, "start", "end", "center");

enum class FocusResponderOfText { clean, selection, suffixAppend };
ORVANE_ENUM_NAMES(FocusResponderOfText, "clean", "selection", "suffixAppend");

enum class WhatShowWhenCleanUnFocus { formatZero, formatOriginText, formatLastInput, formatRetainClean };
ORVANE_ENUM_NAMES(WhatShowWhenCleanUnFocus, "formatZero", "formatOriginText", "formatLastInput", "formatRetainClean");

enum class ArgsLoc { pop, recPop };
ORVANE_ENUM_NAMES(ArgsLoc, "pop", "recPop");

// The JSON shape of a record (none: local, request: posted, response: read from the cloud),
// and the kinds of cached basic data (the value's name is the cache key).
enum class WhatJson { none, operator_, shop, makeBillShopHouse, request, response };
// Here a name differs from its enumerator: operator is a C++ keyword, so the enumerator carries an
// underscore while the text does not.
template <>
struct EnumNames<WhatJson> {
    static constexpr std::string_view type = "WhatJson";
    // Global uses these texts as keys of its cached lists, so operator_ is stored under
    // "operator". Changing a text changes the key under which a list is kept and found.
    static constexpr auto names = std::to_array<std::string_view>(
        {"none", "operator", "shop", "makeBillShopHouse", "request", "response"});
};

// Cash rounding of the cashier; the position is the server's "small_change_type" code.
enum class SmallChange { none = 0, wipeFen = 1, wipeJiao = 2, roundJiao = 3, roundYuan = 4 };
// The length of this table is also the upper bound in smallChangeFromCode. With five names the
// codes 0 to 4 are accepted; a sixth enumerator without a name here would be read back as none.
ORVANE_ENUM_NAMES(SmallChange, "none", "wipeFen", "wipeJiao", "roundJiao", "roundYuan");
int smallChangeCode(SmallChange value);
QString smallChangeLabel(SmallChange value);
// An unknown code gives none.
SmallChange smallChangeFromCode(int code);

// The names in the table are not the codes: onlyPur has the name "onlyPur", the code "PUR" and a
// separate label for display.
enum class PurStatus { onlyPur, onlyPurReturn };
ORVANE_ENUM_NAMES(PurStatus, "onlyPur", "onlyPurReturn");
QString purStatusCode(PurStatus value);
QString purStatusLabel(PurStatus value);
// The codes of the selected kinds joined with "|" in their order.
QString purStatusJoinedCodes(const QList<PurStatus> &selected);
// The item type of the purchase list request: the joined codes, or "ALL" for none or both.
QString purStatusRequestCode(const QList<PurStatus> &selected);

// The number for a photo place comes from wherePhotoType and not from the position: product stands
// at position 1 but has type 20.
enum class WherePhoto { viceSetting, product, AI };
ORVANE_ENUM_NAMES(WherePhoto, "viceSetting", "product", "AI");
int wherePhotoType(WherePhoto value);

enum class RoundingMode { roundPlain, roundDown, roundUp };
ORVANE_ENUM_NAMES(RoundingMode, "roundPlain", "roundDown", "roundUp");

enum class Compare { ALessThanB, AEqualB, AMoreThanB };
ORVANE_ENUM_NAMES(Compare, "ALessThanB", "AEqualB", "AMoreThanB");

enum class TimeDiffer { day, hour, minute, second, millisecond };
ORVANE_ENUM_NAMES(TimeDiffer, "day", "hour", "minute", "second", "millisecond");

enum class TimeType { day, week, month };
ORVANE_ENUM_NAMES(TimeType, "day", "week", "month");

// Runs in threes of previous, current and next for day, week, month and year, at positions 0 to
// 11, with custom last at 12. The year values have no counterpart in TimeType, which ends at
// month.
enum class TimeSubType {
    yesterday, today, tomorrow, lastWeek, thisWeek, nextWeek, lastMonth, thisMonth, nextMonth, lastYear,
    thisYear, nextYear, custom
};
ORVANE_ENUM_NAMES(TimeSubType, "yesterday", "today", "tomorrow", "lastWeek", "thisWeek", "nextWeek", "lastMonth",
                  "thisMonth", "nextMonth", "lastYear", "thisYear", "nextYear", "custom");
