#pragma once
// The scale as the line pop-ups see it: weights read every 100 ms in a goods unit, a stop, a
// (re)connect and the port state. The process-wide source is replaceable, so the pop-ups run
// against a scale of the peripherals layer or a test scale alike.
#include <QString>

#include <functional>

class ChooseScale {
public:
    virtual ~ChooseScale() = default;

    // Whether the scale's port was open at the last check.
    virtual bool isOpen() const = 0;
    // Starts the periodic reading; each reading arrives converted from kilograms into unitName.
    virtual void readWeight(std::function<void(double weight)> callback, const QString &unitName) = 0;
    // After this no reading is delivered until readWeight starts again.
    virtual void stopRead() = 0;
    // Looks for the scale; initCallBack runs when the search has ended.
    virtual void init(std::function<void()> initCallBack, bool isSilent = true) = 0;

    // kilograms -> unitName by the scale's conversion: "G" (any case) x1000, "吨" /1000, "斤" x2,
    // "两" x20, any other name unchanged.
    static double transformWeightByUnit(const QString &unitName, double kilograms);

    static ChooseScale &instance();
    // Installs the scale every pop-up uses from now on; nullptr restores the serial scale.
    static void setInstance(ChooseScale *scale);
};
