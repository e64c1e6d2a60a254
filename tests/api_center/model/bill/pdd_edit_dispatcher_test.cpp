/*
 * Runs a table of bills through PddEditDispatcher::calcPddBaseQty and compares the bill it returns
 * with expected numbers. Each row is built into a Pdd, with lines and their batches, then passed
 * in with a digit count. The result is checked from the inside out: batches, lines, then the
 * header totals, which come from the cut lines.
 */
#include "api_center/model/bill/pdd_edit_dispatcher.h"

#include <gtest/gtest.h>

namespace {

struct Qty {
    double actual, current, diff;
};

// Brace-initialised by position, so the member order must match the rows: name, digits, input
// lines, old header, expected lines, expected header.
struct Case {
    const char *name;
    int digits;
    std::vector<std::pair<Qty, std::vector<Qty>>> lines; // a line and its batches
    Qty header;                                          // as held before the call
    std::vector<std::pair<Qty, std::vector<Qty>>> rounded;
    Qty totals;
};

// Compares with a tolerance of a few units in the last place, under which -0.0 equals 0.0. So a
// small negative cut to zero passes whichever sign its zero has.
void expectQty(const Qty &want, double actual, double current, double diff, const std::string &where)
{
    EXPECT_DOUBLE_EQ(actual, want.actual) << where;
    EXPECT_DOUBLE_EQ(current, want.current) << where;
    EXPECT_DOUBLE_EQ(diff, want.diff) << where;
}

} // namespace

TEST(PddEditDispatcher, RoundsLinesAndBatchesTowardZeroAndSumsTheRoundedLines)
{
    // Each row separates two ways of computing. In the first, -0.761 is cut to -0.76, while
    // subtracting the cut values would give 1.23 - 2.0 = -0.77. With raw lines of 1.26 twice, the
    // sum 2.52 would cut to 2.5, but the cut lines give 2.4. In binary 0.3 - 0.1 lies just under
    // 0.2, so a bare truncation to two digits would give 0.19.
    const std::vector<Case> cases = {
        {"cut, not rounded; negatives toward zero; each difference cut from its own value", 2,
         {{{1.239, 2.0, -0.761}, {{1.239, 0.999, 0.24}, {-1.239, 0.005, -1.244}}}},
         {0, 0, 0},
         {{{1.23, 2.0, -0.76}, {{1.23, 0.99, 0.24}, {-1.23, 0.0, -1.24}}}},
         {1.23, 2.0, -0.76}},
        {"the header's difference sums the cut line differences", 2,
         {{{1.231, 0.009, 1.222}, {}}, {{0.051, 0.1, -0.049}, {}}},
         {0, 0, 0},
         {{{1.23, 0.0, 1.22}, {}}, {{0.05, 0.1, -0.04}, {}}},
         {1.28, 0.1, 1.18}},
        {"binary noise of a sum is not cut away", 1,
         {{{0.1, 0.1, 0.0}, {}}, {{0.2, 0.2, 0.0}, {}}},
         {0, 0, 0},
         {{{0.1, 0.1, 0.0}, {}}, {{0.2, 0.2, 0.0}, {}}},
         {0.3, 0.3, 0.0}},
        {"header sums the rounded lines, not the raw ones", 1,
         {{{1.26, 1.29, -0.03}, {}}, {{1.26, 1.29, -0.03}, {}}},
         {0, 0, 0},
         {{{1.2, 1.2, 0.0}, {}}, {{1.2, 1.2, 0.0}, {}}},
         {2.4, 2.4, 0.0}},
        {"no decimals: a difference of -0.1 is cut to 0", 0,
         {{{2.9, 3.0, -0.1}, {{2.9, -2.9, 5.8}}}},
         {0, 0, 0},
         {{{2.0, 3.0, 0.0}, {{2.0, -2.0, 5.0}}}},
         {2.0, 3.0, 0.0}},
        {"a difference of 0.3 - 0.1 is stored as 0.2", 2,
         {{{0.3, 0.1, 0.3 - 0.1}, {}}},
         {0, 0, 0},
         {{{0.3, 0.1, 0.2}, {}}},
         {0.3, 0.1, 0.2}},
        {"an empty bill clears the header", 2, {}, {5.0, 7.0, -2.0}, {}, {0.0, 0.0, 0.0}},
    };
    for (const Case &c : cases) {
        Pdd pdd;
        // The old header is filled in so that a row can show it being replaced: the empty bill
        // starts at 5, 7, -2 and must end at zeros.
        pdd.base.actual_qty = c.header.actual;
        pdd.base.current_qty = c.header.current;
        pdd.base.diff_qty = c.header.diff;
        for (const auto &[q, batches] : c.lines) {
            PddItem line{.actual_qty = q.actual, .current_qty = q.current, .diff_qty = q.diff};
            for (const Qty &b : batches)
                line.batches_items.append(PddBatchItem{.actual_qty = b.actual, .current_qty = b.current, .diff_qty = b.diff});
            pdd.items.append(line);
        }
        const Pdd out = PddEditDispatcher::calcPddBaseQty(pdd, c.digits);
        // The sizes must match before the loop indexes both lists. A failed ASSERT leaves the
        // whole test, so later rows are not run.
        ASSERT_EQ(out.items.size(), qsizetype(c.rounded.size())) << c.name;
        for (size_t i = 0; i < c.rounded.size(); ++i) {
            const PddItem &line = out.items.at(qsizetype(i));
            const std::string where = std::string(c.name) + " line " + std::to_string(i);
            expectQty(c.rounded[i].first, line.actual_qty, line.current_qty, line.diff_qty, where);
            ASSERT_EQ(line.batches_items.size(), qsizetype(c.rounded[i].second.size())) << where;
            for (size_t k = 0; k < c.rounded[i].second.size(); ++k) {
                const PddBatchItem &b = line.batches_items.at(qsizetype(k));
                expectQty(c.rounded[i].second[k], b.actual_qty, b.current_qty, b.diff_qty,
                          where + " batch " + std::to_string(k));
            }
        }
        expectQty(c.totals, out.base.actual_qty, out.base.current_qty, out.base.diff_qty,
                  std::string(c.name) + " header");
    }
}
