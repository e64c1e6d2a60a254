#include "ui/pages/choose/product/common/choose_scale.h"

#include "ui/component/toast/i_toast.h"

namespace {

// Stands in while no serial scale is wired in: never open, reads nothing.
class ChooseNoScale : public ChooseScale {
public:
    bool isOpen() const override { return false; }
    void readWeight(std::function<void(double)>, const QString &) override {}
    void stopRead() override {}
    void init(std::function<void()> initCallBack, bool isSilent) override
    {
        if (!isSilent)
            IToast::showToast(QStringLiteral("连接失败！"));
        if (initCallBack)
            initCallBack();
    }
};

ChooseScale *chooseScaleCurrent = nullptr;

} // namespace

double ChooseScale::transformWeightByUnit(const QString &unitName, double kilograms)
{
    if (unitName == u"G")
        return kilograms * 1000;
    if (unitName == u"吨")
        return kilograms / 1000;
    if (unitName == u"斤")
        return kilograms * 2;
    if (unitName == u"两")
        return kilograms * 20;
    return kilograms;
}

ChooseScale &ChooseScale::instance()
{
    static ChooseNoScale none;
    return chooseScaleCurrent ? *chooseScaleCurrent : none;
}

void ChooseScale::setInstance(ChooseScale *scale) { chooseScaleCurrent = scale; }
