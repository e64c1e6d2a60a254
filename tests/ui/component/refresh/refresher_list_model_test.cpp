// The list model under Qt's model checker through the shapes a list goes through.
#include "ui/component/refresh/i_common_refresher.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

TEST(RefresherListModel, PassesTheModelCheckerThroughGrowShrinkAndGrid)
{
    RefresherListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    struct Step {
        int items, perLine;
        bool footer;
        int lines; // rows the view shows
    };
    const Step steps[] = {
        {0, 1, false, 0}, {20, 1, true, 21}, {40, 1, true, 41}, {40, 1, false, 40}, {7, 3, true, 4},
        {9, 3, false, 3},  {0, 3, true, 1},   {25, 1, true, 26},  {3, 1, false, 3},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.items);
        model.setCount(s.items, s.perLine, s.footer);
        EXPECT_EQ(model.rowCount(), s.lines);
        EXPECT_EQ(model.itemCount(), s.items);
    }
}
