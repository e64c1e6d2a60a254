#pragma once
// What the start-up hands each feature, all made before the first feature registers. A test
// that must swap a port (a device, a chooser with tests of its own) changes it here, before the
// features take their copies.
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/ai/recognition/ai_bill_hooks.h"
#include "ui/pages/bill/pur/common/stock_bill_hooks.h"
#include "ui/pages/bill/sale/common/sale_bill_hooks.h"
#include "ui/pages/cashier/common/model/cashier_hooks.h"
#include "ui/pages/func_module/web/common_web_logic.h"
#include "ui/pages/home_ai/ai_home_hooks.h"
#include "ui/pages/marketing/common/marketing_hooks.h"
#include "ui/pages/member/common/member_hooks.h"
#include "ui/pages/product/edit/common/product_edit_state.h"
#include "ui/pages/report/common/report_hooks.h"

struct StartupPorts {
    CommonTabHooks frame;
    StockBillHooks stockBills;
    MemberHooks members;
    MarketingHooks marketing;
    ReportHooks reports;
    AiHomeHooks aiHome;
    CashierHooks cashier;
    SaleBillHooks saleBills; // without the cashier's collection, which its registration lends
    CommonWebHooks web;      // the desktop's pickers and links are added by its registration
    AIBillHooks aiBills;     // the stock bills' ports are lent to it as the features are made
    ProductEditPorts productEditor;
    std::function<void()> onlineAcctsOpened; // the settings hub's online-account entry was tapped
};
