#pragma once
// What the start-up hands each feature, all made before the first feature registers. A test
// that must swap a port (a device, a chooser with tests of its own) changes it here, before the
// features take their copies.
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/func_module/web/common_web_logic.h"
#include "ui/pages/home_ai/ai_home_ports.h"
#include "ui/pages/marketing/common/marketing_ports.h"
#include "ui/pages/member/common/member_ports.h"
#include "ui/pages/product/edit/common/product_edit_state.h"
#include "ui/pages/report/common/report_ports.h"

struct StartupPorts {
    CommonTabPorts frame;
    StockBillPorts stockBills;
    MemberPorts members;
    MarketingPorts marketing;
    ReportPorts reports;
    AiHomePorts aiHome;
    CashierPorts cashier;
    SaleBillPorts saleBills; // without the cashier's collection, which its registration lends
    CommonWebPorts web;      // the desktop's pickers and links are added by its registration
    AIBillPorts aiBills;     // the stock bills' ports are lent to it as the features are made
    ProductEditPorts productEditor;
    std::function<void()> onlineAcctsOpened; // the settings hub's online-account entry was tapped
};
