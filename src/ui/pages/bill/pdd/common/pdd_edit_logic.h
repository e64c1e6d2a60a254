#pragma once
// The controller of the stocktake editor ("新增盘点单"): its lines are the cart of the stocktake
// goods chooser (tag "pdd"), each with its book quantity and the counted one; it keeps the
// differences and totals, the remark, and saves the bill.
#include "api_center/model/bill/pdd.h"
#include "ui/pages/bill/pdd/common/pdd_edit_views.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/base/base_controller.h"
#include "ui/base/maybe_saved_guard.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"
#include <QPointer>

class ChooseProductLogic;

class PddEditLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kRemarkMax = 300;

    explicit PddEditLogic(StockBillPorts ports, QObject *parent = nullptr);
    // What the editor's page asks of the dialogs and the navigation, the editor's own.
    const StockBillPorts &ports() const { return _ports; }

    Pdd pdd{};
    Rx<double> actualTotal{0.0};
    Rx<double> currentTotal{0.0};
    Rx<double> diffTotal{0.0};
    ScrollController scrollController;
    Rx<int> selectedIndex{-1};
    Rx<QString> remark;
    PddEditViews pddViews; // bound to this controller by initConstant

    void initConstant() override;

    ChooseProductLogic *chooser() const;
    QList<PddItem> products() const;

    Pdd calcPddBaseQty();
    void updateItem(const PddItem &line, int index);
    void deleteItem(int index);
    // The stepper's changes of a line's counted quantity; each ends in updateItem.
    void plusActual(int index, double step = 1);
    void minusActual(int index, double step = 1);
    void changeActualText(int index, const QString &text);
    void changeActual(int index, double actual);
    void gotoInputRemark();
    void saveBill();
    bool isSaving() const { return _saving; }
    // A bill whose save got no answer may be stored: the next save asks first.
    bool mayBeSavedAlready() const { return _maybeSaved.isOpen(); }
    void updateProductListPage();

private:
    void _onCart(const QList<PddItem> &cart, const PddItem &touched);

    QPointer<ChooseProductLogic> _chooser;
    bool _saving = false;
    MaybeSavedGuard _maybeSaved{QStringLiteral("盘点单"), QStringLiteral("盘点"), QStringLiteral("stocktake")};
    StockBillPorts _ports;
};

// The route binding of "/hd_pdd_edit" and "/mobile_pdd_edit": the editor is made at first look-up.
class PddEditBinding {
public:
    static void dependencies(const StockBillPorts &ports);
    // The registered editor, made with ports when there is none.
    static PddEditLogic *obtain(const StockBillPorts &ports);
};
