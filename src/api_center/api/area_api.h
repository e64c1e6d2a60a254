#pragma once
// The region tables of the address picker, asked of the cloud at most once a day each; the day's
// copy is kept in the sandbox files "area" and "overseasArea".
#include "api_center/api/api_call.h"

class AreaApi {
public:
    // The overseas table first, then the domestic one, whose answer goes to the callback.
    static void getWorldAreaInfo(const ApiContext &context, ApiSuccessCallBack successCallBack);
    // Always answers success (the picker works without the overseas table); the table it got,
    // or an empty map.
    static void fetchOverseasAreaInfo(const ApiContext &context, ApiSuccessCallBack callback);
    // The domestic table. A failed download calls nothing back (the picker asks again next time).
    static void fetchAreaInfo(const ApiContext &context, ApiSuccessCallBack callback);

    // Installs the overseas table in the address picker (the picker sets it); unset: nothing.
    static std::function<void(const Json &table)> initOverseasArea;

    static const QString areaFile;         // "area"
    static const QString overseasAreaFile; // "overseasArea"
};
