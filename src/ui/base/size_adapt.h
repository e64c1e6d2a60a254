#pragma once
// Every layout size passes through here; the desktop build keeps sizes as they are. Texts scale
// with their window's screen-size adapter (window size against the design size).
class SizeAdapt {
public:
    static constexpr double iw(double v) { return v; }
    static constexpr double ir(double v) { return v; }
    static constexpr double ih(double v) { return v; }
    static double sp(double v) { return v * _textScale; }
    // The factors behind them (actual size over design size, text scale).
    static constexpr double scaleWidth() { return iw(1); }
    static constexpr double scaleHeight() { return ih(1); }
    static double scaleText() { return _textScale; }
    // Set by the screen-size adapter of a window that scales its texts; 1 everywhere else.
    static void setTextScale(double scale) { _textScale = scale > 0 ? scale : 1; }

private:
    static inline double _textScale = 1;
};
