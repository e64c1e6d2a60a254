#pragma once
// The process-wide region tables (China, built in and replaced by the cloud's copy; places
// outside China) and the conversion of a province/city/district triple between codes and names.
#include "api_center/api/api_call.h"
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"
#include "ui/component/picker/address/c_code.h"

#include <QList>
#include <QStringList>
#include <functional>

enum class AreaTransferWay { codeToName, nameToCode };
ORVANE_ENUM_NAMES(AreaTransferWay, "codeToName", "nameToCode");
enum class AreaType { all, china, overseas };
ORVANE_ENUM_NAMES(AreaType, "all", "china", "overseas");

struct AddressInfoItem {
    QString name;
    QString code;
    bool operator==(const AddressInfoItem &) const = default;
};

struct AddressInfo {
    AddressInfoItem province;
    AddressInfoItem city;
    AddressInfoItem region;
    bool operator==(const AddressInfo &) const = default;
};

class PicketUtil {
public:
    static bool mapEmpty(const Json *map) { return !map || !map->is_object() || map->empty(); }
    static bool strEmpty(const QString &text) { return text.trimmed().isEmpty(); }
};

class Address {
public:
    static Json area;         // parent code -> {child code: name}, root "86"
    static Json overseasArea; // the same shape, root "0"
    static QStringList provinces;
    static QStringList overseasProvinces;

    // The table compiled into the program (391 parents, 3,150 districts).
    static const Json &builtInArea();

    static void initArea(const Json &map);
    static void initOverseasArea(const Json &map);
    // [{"name": city, "cityCode": code}] of the province named so (the last entry of that name wins).
    static Json getCities(const QString &provinceName);
    static QStringList getTowns(const QString &cityCode);
    static Json getOverseasCities(const QString &countryName);
    static QStringList getOverseasTowns(const QString &code);

    // Rows of a list of maps {"name", "cityCode"|"code"} or of texts: tagged by pinyin initial,
    // sorted by tag ("#" last) and marked where a section opens.
    static QList<CCode> getCodeList(const Json &items);

    // Makes the area endpoint install the overseas table here.
    static void connectAreaApi();

    static void resetForTest();
};

class AddressPickerDispatcher {
public:
    // Asks the area endpoint for the tables, then converts; a failed answer shows its message
    // and onDone is not called. Nothing is called once the context has gone.
    void findProvinceCityRegionCode(const ApiContext &context, const QString &city, const QString &province, const QString &district,
                                    AreaTransferWay way, std::function<void(const AddressInfo &)> onDone);
    AddressInfo &decodeCityCode(AreaTransferWay way, const Json &table, AddressInfo &result);
    AddressInfo &decodeOverseasCode(AreaTransferWay way, AddressInfo &result);
};
