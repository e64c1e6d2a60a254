#pragma once
// The scanner's controller, its route result and the one-call scan.
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"

#include <functional>

enum class ScanMode { single };
enum class ScanTouch { navBack };

class IScanCodePop : public IParams {
public:
    explicit IScanCodePop(QString code = QString()) : code(std::move(code)) {}
    QString code;
    Json toJson() const override { return Json{{"code", code.toStdString()}}; }
    QString typeName() const override { return QStringLiteral("IScanCodePop"); }
};

class IScanCodeLogic : public BaseController {
    Q_OBJECT
public:
    FromWhere fromWhere = FromWhere::none;
    void initConstant() override;
    // A URL-form code carrying a 32-digit number gives the number's first 11 digits.
    static QString getNYCode(const QString &text);
};

class IScanCodeLogicBinding {
public:
    static void dependencies();
};

class IScanCodeDispatcher {
public:
    static constexpr double kOpenDelaySeconds = 0.2;
    static void scanCode(std::function<void(const QString &code)> callback);
    // How long the page waits before it opens (tests shorten it).
    static void setOpenDelayForTest(double seconds);
};
