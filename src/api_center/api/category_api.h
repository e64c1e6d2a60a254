#pragma once
// Goods category endpoints: the tree, and creating, renaming, deleting, sorting and moving into.
#include "api_center/api/api_call.h"

#include <QList>
#include <optional>

class CategoryApi {
public:
    // The body holds "strcmp" only when a search text is given ("" included).
    static void queryProductType(const ApiContext &context, ApiSuccessCallBack successCallBack, ApiErrorCallBack errorCallBack = nullptr,
                                 std::optional<QString> strcmp = std::nullopt);
    static void createProductType(const ApiContext &context, const QString &name, int64_t parentId, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    static void updateProductType(const ApiContext &context, int64_t id, const QString &name, int64_t parentId, ApiErrorCallBack errorCallBack,
                                  ApiSuccessCallBack successCallBack);
    static void deleteProductType(const ApiContext &context, int64_t id, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    // siblingIds: the ordered ids of the moved category's new siblings.
    static void sortProductType(const ApiContext &context, int64_t id, const QList<int64_t> &siblingIds, int64_t targetParentId,
                                ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
    static void moveTypeByCondition(const ApiContext &context, int64_t sourceTypeId, int64_t targetTypeId, ApiErrorCallBack errorCallBack,
                                    ApiSuccessCallBack successCallBack);
    static void moveTypeById(const ApiContext &context, const QList<int64_t> &productIds, int64_t targetTypeId, ApiErrorCallBack errorCallBack,
                             ApiSuccessCallBack successCallBack);
};
