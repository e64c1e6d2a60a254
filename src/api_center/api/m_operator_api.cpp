/*
 * Sends the requests that read and change a merchant's staff members, and keeps the logged-in
 * user's own record up to date in UserStorage. Calls that change or message an existing member
 * first pass refusedOperator, which ends the call with a toast before anything is sent. Fetching
 * one member is the only call here that stores its answer, and only if the member is the current
 * user. The others leave the answer to the caller's callbacks, so a changed member has to be
 * fetched again to refresh the stored record.
 */
#include "api_center/api/m_operator_api.h"

#include "api_center/api/api_hooks.h"
#include "storage/user_storage.h"
#include "common/i18n/i18n_text.h"

using namespace accountapi;

namespace {

// The staff calls on an existing member refuse an id that is not above 0: the toast says it and
// no callback runs.
bool refusedOperator(int64_t operatorId)
{
    // True means refused, so a caller returns at once on it. For example 0 and -1 give the toast,
    // while 1 goes on to the request.
    if (operatorId > 0)
        return false;
    ApiHooks::toast(iTr(QStringLiteral("用户不存在")));
    return true;
}

} // namespace

void MOperatorApi::fetchOperatorDetail(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                       std::optional<int64_t> operatorId)
{
    // Only a missing id falls back to the stored user. An id passed as 0 stays 0 and ends in the
    // toast below.
    const int64_t id = operatorId.value_or(storedUid());
    // Neither callback runs on this path, so a caller showing a busy state must not wait for one.
    // The test is for exactly 0, not for "above 0" as in refusedOperator.
    if (id == 0) {
        ApiHooks::toast(iTr(QStringLiteral("用户不存在")));
        return;
    }
    // Stored whoever asked; another member's record must not replace the current operator.
    const auto stored = [id](const ResponseData &r) {
        // storedUid is read again when the answer arrives, not reused from the call. If user 7
        // asked for their own record and user 9 has signed in since, 7 == 9 fails and the store
        // keeps what belongs to 9.
        if (r.code == BackCode::success && id == storedUid())
            UserStorage::saveOperatorInfo(r.result);
    };
    ApiCall::postStoring(context, QStringLiteral("/v1/corporation/operator/get"), Json{{"operator_id", id}}, stored,
                         ApiCall::handedOn(std::move(errorCallBack), std::move(successCallBack)));
}

void MOperatorApi::fetchOperatorList(const ApiContext &context, int64_t shopId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // One request is the whole fetch and nothing here asks for page 2, so a shop with 230 members
    // would need a larger page or a loop.
    ApiCall::post(context, QStringLiteral("/v1/corporation/operator/list/setting"),
                  Json{{"page_num", 1}, {"page_size", 200}, {"shop_id", shopId}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void MOperatorApi::addOperator(const ApiContext &context, const Operator &op, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // No id check here: a new member has no id yet, so refusedOperator would turn every one away.
    ApiCall::post(context, QStringLiteral("/v1/corporation/operator/add"), op.toJson(WhatJson::request),
                  std::move(errorCallBack), std::move(successCallBack));
}

void MOperatorApi::updateOperator(const ApiContext &context, const Operator &op, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    // Checked before the body is built, so a refused member costs no request.
    if (refusedOperator(op.operator_id))
        return;
    ApiCall::post(context, QStringLiteral("/v1/corporation/operator/update"), op.toJson(WhatJson::request),
                  std::move(errorCallBack), std::move(successCallBack));
}

void MOperatorApi::updateOperatorBaseInfo(const ApiContext &context, const Operator &op, ApiErrorCallBack errorCallBack,
                                          ApiSuccessCallBack successCallBack)
{
    if (refusedOperator(op.operator_id))
        return;
    // The body is made the same way as in updateOperator; the path alone tells the cloud that this
    // is a base-info update.
    ApiCall::post(context, QStringLiteral("/v1/corporation/operator/baseinfo/update"), op.toJson(WhatJson::request),
                  std::move(errorCallBack), std::move(successCallBack));
}

void MOperatorApi::updateOperatorStatus(const ApiContext &context, int64_t operatorId, const QString &status, ApiErrorCallBack errorCallBack,
                                        ApiSuccessCallBack successCallBack)
{
    if (refusedOperator(operatorId))
        return;
    // The status text is passed on unchecked, so the caller must supply a value the cloud knows.
    ApiCall::post(context, QStringLiteral("/v1/corporation/operator/status/update"),
                  Json{{"operator_id", operatorId}, {"user_status", toStd(status)}}, std::move(errorCallBack),
                  std::move(successCallBack));
}

void MOperatorApi::sendSmsOperator(const ApiContext &context, int64_t operatorId, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack)
{
    if (refusedOperator(operatorId))
        return;
    // The message goes by phone only: the send type is fixed, and the number is not part of the
    // request, just the member's id.
    ApiCall::post(context, QStringLiteral("/v1/corporation/operator/message/send"),
                  Json{{"operator_id", operatorId}, {"send_type", "phone"}}, std::move(errorCallBack),
                  std::move(successCallBack));
}
