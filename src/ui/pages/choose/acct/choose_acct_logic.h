#pragma once
// The payee settlement accounts of the merchant (online ones included), the cash account among
// them, and the account picked in the pop-up.
#include "api_center/model/acct/acct.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <functional>

class ChooseAcctLogic : public BaseController {
    Q_OBJECT
public:
    ChooseAcctLogic();

    const Acct allAcct;
    Rx<Acct> currentAcct;
    Rx<QList<Acct>> accts;
    Rx<int64_t> cashAcctId{0};
    std::function<void(bool loaded)> onLoaded;
    Rx<bool> isShowAll{false};

    static Acct allAccountsEntry();
    void viewWillAppear() override;
    void onSelect(const Acct &acct);
    void _loadAcct();
};

class ChooseAcctLogicHelper {
public:
    // A fresh controller under its own tag (the current date and time); it loads once ready.
    static ChooseAcctLogic *chooseAcct(bool isShowAll = false);
};
