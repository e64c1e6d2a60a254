#pragma once
// Returning goods of a saved sale for a refund: loads the sale, lets the clerk choose the return
// quantities, a reason and a refund way, builds the return bill (negative lines bound to the
// sale) and saves it. One instance, shared by every sale list controller and the return pages.
#include "api_center/api/api_call.h"
#include "ui/pages/bill/sale/common/sale_bill_ports.h"
#include "api_center/model/acct/acct.h"
#include "api_center/model/bill/sale.h"
#include "common/enum/shared_enums.h"
#include "ui/base/base_controller.h"
#include "ui/base/maybe_saved_guard.h"
#include "ui/base/rx.h"
#include "ui/pages/cashier/common/model/collect_money_logic.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// One way the money goes back.
struct ReturnPayWay {
    CollectMoneyType type = CollectMoneyType::none;
    QString title{};
    int64_t acctId = 0;
    QString acctName{};
    bool operator==(const ReturnPayWay &) const = default;
};

class SaleReturnLogic : public BaseController {
    Q_OBJECT
public:
    explicit SaleReturnLogic(SaleBillPorts ports, QObject *parent = nullptr);
    ~SaleReturnLogic() override;

    Rx<Sale> sale;
    Acct scanAcct;
    Acct cashAcct;
    Acct wechatAcct;
    Acct alipayAcct;
    Rx<bool> isCheckOtherAmt{false};
    double otherAmt = 0.0;
    ReturnPayWay returnPayWay;
    const QStringList returnReasons{QStringLiteral("顾客不想要了"), QString(), QStringLiteral("商品质量有问题"), QString(),
                                    QStringLiteral("其他原因")};
    QList<ReturnPayWay> returnPayWays;

    void initConstant() override;
    // Loads the sale and the payee accounts; onLoaded runs once the sale is ready to return.
    void loadSaleDetail(int64_t saleId, std::function<void()> onLoaded);
    void confirmReturn();
    // The return bill built from a copy of the sale; the sale itself stays as it is.
    Sale installReturnData() const;
    void toChangeProductQty(int index, OperationType type, std::optional<double> qty = std::nullopt);
    void setFullQty();
    void checkReturnReason(int slot);
    void gotoInputRemark();
    void setReasonRemark(const QString &remark); // the whole-bill pop-up's field, without a rebuild
    void checkReturnWay(const ReturnPayWay &way);
    void checkOtherAmt();
    void changeTotalAmt();

    bool isOweAllSale() const;
    bool isOnlyScanPay() const;
    bool isComposePay() const;
    int prcFloatNum() const;
    // The ways the return page offers, in list order; a sale paid only from stored value offers
    // the balance way alone.
    QList<ReturnPayWay> offeredReturnPayWays() const;
    // The offered ways as the page lays them out: the lone balance way is then chosen.
    QList<ReturnPayWay> layoutReturnPayWays();
    bool isSending() const { return _saving.isPending(); }

    void _initAccts();
    void _initReturnPayWay();
    std::pair<double, double> _doCalculateBillAmount();
    void _refreshSaleList();
    void _postReturn(const Sale &bill, bool byScan);

    // A return that got no answer may be stored: the next one of that sale is asked first.
    bool mayBeSavedAlready() const { return _maybeSaved.isOpen(); }

signals:
    // A return of the sale saleId was saved (the sale list reloads on that sale).
    void returnSaved(int64_t saleId);

private:
    SaveSlot _saving;
    MaybeSavedGuard _maybeSaved{QStringLiteral("退货单"), QStringLiteral("订单"), QStringLiteral("saleReturn")};
    QSet<QString> _toldFromEarlierRun; // the sold bills whose open return of an earlier run was told
    SaleBillPorts _ports;
};
