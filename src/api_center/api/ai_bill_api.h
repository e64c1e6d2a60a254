#pragma once
// AI recognition of purchase bills and goods: from pictures (form uploads), texts and records.
#include "api_center/api/api_call.h"

#include <QList>

struct AIProductCommon;
struct AIPictureModel;

class AIBillApi {
public:
    // pictype "1" when opened from adding or changing a purchase bill, "2" otherwise; the result
    // holds "ptext", the recognised lines.
    static void queryRecognitionImage(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &file, const QString &picType,
                                      ApiSuccessCallBack successCallBack);
    // A handwritten bill; the result is an AIProductCommon.
    static void queryRecognitionCommonPic(const ApiContext &context, ApiErrorCallBack errorCallBack, const QString &file,
                                          ApiSuccessCallBack successCallBack);
    static void queryRecognitionText(const ApiContext &context, ApiErrorCallBack errorCallBack, bool isV2, ApiSuccessCallBack successCallBack,
                                     const QString &text);
    // The recognised lines as the user corrected them; the result holds "product_detail_list".
    static void queryRecognitionText2product(const ApiContext &context, ApiErrorCallBack errorCallBack, const QList<AIPictureModel> &lines,
                                             ApiSuccessCallBack successCallBack);
    static void queryMatchProducts(const ApiContext &context, ApiErrorCallBack errorCallBack, const AIProductCommon &common,
                                   ApiSuccessCallBack successCallBack);
    // The result holds "status" ("1" running, "2" done), "progress", "product_detail_list", "msg".
    static void queryTaskStatus(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack,
                                int64_t taskId);
    // The result holds "token".
    static void getAiSpeechTransToken(const ApiContext &context, ApiErrorCallBack errorCallBack, ApiSuccessCallBack successCallBack);
};
