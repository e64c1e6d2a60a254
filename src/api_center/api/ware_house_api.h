#pragma once
// The warehouses of some shops, each shop's own included.
#include "api_center/api/api_call.h"

#include <QList>

class WareHouseApi {
public:
    static void fetchWarehouseList(const ApiContext &context, ApiErrorCallBack errorCallBack, const QList<int64_t> &shopIds,
                                   ApiSuccessCallBack successCallBack);
};
