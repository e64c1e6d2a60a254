#pragma once
// A scale for the line pop-ups: the test puts weights on it in kilograms; while reading, every
// weight reaches the reader converted into the goods unit, as the serial scale does.
#include "ui/pages/choose/product/common/choose_scale.h"

#include <functional>

namespace choosetest {

class FakeScale : public ChooseScale {
public:
    bool open = true;
    bool reading = false;
    QString unit;
    int starts = 0, stops = 0, inits = 0;
    bool initOpens = true; // what a connect attempt finds

    FakeScale() { ChooseScale::setInstance(this); }
    ~FakeScale() override { ChooseScale::setInstance(nullptr); }

    bool isOpen() const override { return open; }
    void readWeight(std::function<void(double)> callback, const QString &unitName) override
    {
        if (!open)
            return;
        _callback = std::move(callback);
        unit = unitName;
        reading = true;
        ++starts;
    }
    void stopRead() override
    {
        reading = false;
        ++stops;
    }
    void init(std::function<void()> initCallBack, bool) override
    {
        ++inits;
        open = initOpens;
        if (initCallBack)
            initCallBack();
    }
    // One tick of the 100 ms poll: 0 while the port is closed.
    void put(double kilograms)
    {
        if (reading && _callback)
            _callback(open ? transformWeightByUnit(unit, kilograms) : 0.0);
    }

private:
    std::function<void(double)> _callback;
};

} // namespace choosetest
