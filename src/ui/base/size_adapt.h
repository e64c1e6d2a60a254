#pragma once
// Every layout size passes through here; the desktop build keeps sizes as they are.
class SizeAdapt {
public:
    static constexpr double iw(double v) { return v; }
    static constexpr double ir(double v) { return v; }
    static constexpr double ih(double v) { return v; }
    static constexpr double sp(double v) { return v; }
    // The factors behind them (actual size over design size, text scale): all 1 here.
    static constexpr double scaleWidth() { return iw(1); }
    static constexpr double scaleHeight() { return ih(1); }
    static constexpr double scaleText() { return sp(1); }
};
