#pragma once
// Every layout size passes through here; the desktop build keeps sizes as they are.
class SizeAdapt {
public:
    static constexpr double iw(double v) { return v; }
    static constexpr double ir(double v) { return v; }
};
