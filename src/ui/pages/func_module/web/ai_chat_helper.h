#pragma once
// What passes between the program and the AI assistant pages: the first message and the proposed
// activity with its edited answer.
#include "api_center/model/marketing/marketing.h"
#include "ui/pages/func_module/web/common_web_send.h"
#include "ui/pages/func_module/web/rec_h5_parameter.h"

struct AIDefMessage {
    WebEntrance entrance = WebEntrance::none;
    QString factor;
};

enum class RecSendWhere { history, reportAnalyze, demo, guideDemo, productDisc, none };
QString recSendWhereText(RecSendWhere where);
RecSendWhere recSendWhereOf(WebEntrance entrance);

class AIChatHelper {
public:
    static QString installDefMessage(const AIDefMessage &message);
    static Marketing toTransferMarketing(const RecH5Parameter &parameter);
    static Json toTransferMap(const RecH5Parameter &parameter, const Marketing &marketing);
};
