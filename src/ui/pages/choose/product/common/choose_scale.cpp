#include "ui/pages/choose/product/common/choose_scale.h"

#include "common/helper_center/helper.h"
#include "ui/pages/func_module/electronic_balance/i_electronic_balance.h"

namespace {

// The counter scale on the serial port. The weighing starts the reading and the start-up without
// waiting for them: an error of the serial-port binding goes to the guarded handler, and the
// weighing (its dialog, a unit change) goes on.
class ChooseSerialScale : public ChooseScale {
public:
    bool isOpen() const override { return IElectronicBalance::instance()->isOpen; }
    void readWeight(std::function<void(double)> callback, const QString &unitName) override
    {
        Helper::unawaited([&] { IElectronicBalance::instance()->readWeight(std::move(callback), unitName); });
    }
    void stopRead() override { IElectronicBalance::instance()->stopRead(); }
    void init(std::function<void()> initCallBack, bool isSilent) override
    {
        IElectronicBalanceInitArgs args;
        args.initCallBack = std::move(initCallBack);
        args.isSilent = isSilent;
        Helper::unawaited([&] { IElectronicBalance::instance()->init(args); });
    }
};

ChooseScale *chooseScaleCurrent = nullptr;

} // namespace

double ChooseScale::transformWeightByUnit(const QString &unitName, double kilograms)
{
    // The scale's own conversion: one rule for every weighing road.
    Weight w;
    w.value = kilograms;
    w.unit = QStringLiteral("KG");
    return IElectronicBalance::transformWeightByUnit(unitName, w);
}

ChooseScale &ChooseScale::instance()
{
    static ChooseSerialScale serial;
    return chooseScaleCurrent ? *chooseScaleCurrent : serial;
}

void ChooseScale::setInstance(ChooseScale *scale) { chooseScaleCurrent = scale; }
