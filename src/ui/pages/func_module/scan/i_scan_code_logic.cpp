/*
 * Supplies the scanner page's controller and a single call that runs a whole scan. scanCode hides
 * the keyboard, asks for permission, waits a moment, opens "/scan_code" and passes on the code
 * that the page returns when it is popped.
 */
#include "ui/pages/func_module/scan/i_scan_code_logic.h"

#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/system_permission.h"
#include "router/i_router.h"
#include "ui/base/di.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
double &scanOpenDelay()
{
    static double seconds = IScanCodeDispatcher::kOpenDelaySeconds;
    return seconds;
}
} // namespace

void IScanCodeLogic::initConstant()
{
    if (const std::optional<SendArguments> args = IRouter::topSendArguments()) {
        fromWhere = args->where;
        MineLogUtil::log(QStringLiteral("fromWhere ") + enumName(fromWhere));
    }
}

// A text starting with http, in any letter case, that contains 12345678901234567890123456789012
// gives 12345678901. Any other text, including an http one without 32 digits in a row, comes back
// unchanged.
QString IScanCodeLogic::getNYCode(const QString &text)
{
    if (!text.toLower().startsWith(QLatin1String("http")))
        return text;
    static const QRegularExpression digits(QStringLiteral("\\d{32}"));
    const QRegularExpressionMatch m = digits.match(text);
    if (!m.hasMatch())
        return text;
    MineLogUtil::log(QStringLiteral("match.group(0) ") + m.captured(0));
    return m.captured(0).left(11);
}

void IScanCodeLogicBinding::dependencies()
{
    DI::lazyPut<IScanCodeLogic>([] { return new IScanCodeLogic(); });
}

void IScanCodeDispatcher::setOpenDelayForTest(double seconds) { scanOpenDelay() = seconds; }

// The callback runs only when a code comes back. A refused permission or a page closed without a
// result ends silently, so callers must not wait for an answer.
void IScanCodeDispatcher::scanCode(std::function<void(const QString &code)> callback)
{
    IKeyboard::hide();
    SystemPermission::requestPermission([callback = std::move(callback)](bool granted) {
        if (!granted)
            return;
        Helper::delayed(QCoreApplication::instance(), [callback] {
            SendArguments args(QStringLiteral("/scan_code"));
            IRouter::jumpToNextPage(args, NestNavID::appMain, [callback](const PopArguments &result) {
                if (result.isEmpty)
                    return;
                if (const auto *pop = result.paramsAs<IScanCodePop>())
                    if (callback)
                        callback(Check::checkStringValue(Json(pop->code.toStdString())));
            });
        }, scanOpenDelay());
    });
}
