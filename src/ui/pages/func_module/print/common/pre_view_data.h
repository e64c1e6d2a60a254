#pragma once
// One receipt described as rows: the same list drives the preview on screen and the printed bytes.
#include "common/enum/enum_names.h"
#include "common/style/i_font_size.h"
#include "common/utils/json_types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// auto_: "auto" is the kind's name; the word itself is taken by the language.
enum class PrintCellStyle { singleRow, lineOrSpace, auto_, sumAuto, between, none };
ORVANE_ENUM_NAMES(PrintCellStyle, "singleRow", "lineOrSpace", "auto", "sumAuto", "between", "none");

// One cell of a column row: its text, its column ("name", "title", "color", "size", "qty",
// "prc", "amt") and the text wrapped to the column's width.
struct PreviewProductData {
    QString value;
    QString type;
    QStringList rowValues;

    static PreviewProductData fromJson(const Json &map);
    Json toJson() const;
    bool operator==(const PreviewProductData &) const = default;
};

// Made from a map of the keys below (the builders put the enumeration values themselves in it):
// a missing key gives the default, a "cellBold" that is there but no boolean counts as true.
struct PreViewData {
    QString cellValue0;
    QString cellValue1;
    QString cellValue2;
    QString cellValue3;
    QString cellValue4;
    PrintCellStyle cellStyle = PrintCellStyle::none;
    Qt::Alignment cellAlignment = Qt::AlignLeft;
    IFontSize cellFontSize = IFontSize::mainSubSmall;
    QString cellRemark;
    bool cellBold = false;
    QList<PreviewProductData> previewProductData;

    static PreViewData fromJson(const Json &map);
    bool operator==(const PreViewData &) const = default;
};

// Totals over the printed lines.
struct PrintBillInfoSum {
    QString sumQty;
    double sumAmt = 0.0;
    double sumListAmt = 0.0;
    double sumSaving = 0.0;

    static PrintBillInfoSum fromJson(const Json &map);
};

// The figures of the printed bill.
struct PrintBillInfo {
    QString code;
    QString date;
    double small_change_amt = 0.0;
    QString acct_name; // the pay-way name printed
    double activity_amt = 0.0;
    double preferential_amt = 0.0;
    double other_amt = 0.0;
    QString company_name;
    QString company_phone;
    int64_t company_is_sys = 0;
    PrintBillInfoSum sum;
    double total_pay_amt = 0.0;
    double total_amt = 0.0;
    double pay_amt = 0.0;
    double disc = 0.0;
    double disc_amt = 0.0;
    double total_disc_amt = 0.0;

    // From an empty map: every text "" and every number 0.
    static PrintBillInfo fromJson(const Json &map);
};
