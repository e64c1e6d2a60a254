#pragma once
// The print settings hub: the controller of "/hd_print_setting".
#include "router/router_arguments.h"
#include "storage/print_storage.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/pages/func_module/print/setting/print_setting_send.h"

class PrintSettingLogic : public BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;
    Rx<PrintType> printType{PrintType::none};

    using BaseController::initConstant;
    // Reads the printer role from the page's argument.
    void initConstant(const SendArguments &arguments);
    // Brings the registered setting pages up to date: the bound label printer, the receipt preview.
    void viewDidAppear() override;
};

class PrintSettingBinding {
public:
    static void dependencies();
};
