#pragma once
// The whole-bill discount presets (ratios) and reductions (yuan) of the merchant, their editing,
// and the choice of a preset or a custom value for the current sale.
#include "common/enum/enum_names.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"

#include <QList>
#include <functional>
#include <optional>

enum class DiscountType { disc, preferentialAmt, none };
ORVANE_ENUM_NAMES(DiscountType, "disc", "preferentialAmt", "none");

class DiscountLogic : public BaseController {
    Q_OBJECT
public:
    explicit DiscountLogic(CashierPorts ports, QObject *parent = nullptr);

    Rx<QList<double>> discountValues{};
    Rx<QList<double>> preferentialValues{};
    Rx<bool> isEditing{false};
    double currentDisc = 0.98;
    double currentPreferentialAmt = 5;
    std::function<void(double value, DiscountType type)> onChoose{};
    DiscountType discountType = DiscountType::none;

    void initConstant() override;
    void loadBillSetting();
    void gotoAddDiscount(DiscountType kind);
    void deleteDiscount(int index, DiscountType kind);
    void gotoSetCustomDiscount(DiscountType kind);
    // A tap on a preset: reports it and closes the dialog.
    void choosePreset(int index, DiscountType kind);
    void switchEditStatus();
    void updateBillSetting();

    // A value from the amount dialog (折 for a discount) as the ratio or reduction it stands for.
    static double valueFromInput(double input, DiscountType kind);

private:
    const CashierPorts _ports;
};
