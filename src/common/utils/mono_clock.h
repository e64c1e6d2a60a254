#pragma once
#include <QtGlobal>

// The clock of intervals: debounces, "within N ms", time-outs, rate limits. It never goes back
// and does not follow the PC's clock, so a clock set back or forward neither drops a tap nor
// fires a time-out. Dates shown or sent stay on IDateTime.
class MonoClock {
public:
    // Milliseconds since an arbitrary start in this process.
    static qint64 nowMs();

    // Test seams. holdForTest stops the clock where it is (until the case ends), so a case's
    // taps are as close together as it says, whatever the machine's load; advanceForTest moves
    // it on by ms without waiting (never back), held or not.
    static void holdForTest();
    static void advanceForTest(qint64 ms);
};
