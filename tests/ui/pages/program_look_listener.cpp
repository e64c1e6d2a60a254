// Every case of the ui tests runs with the palette and the bars the program sets at start, so pages
// and their pictures look as in the program; a case may still set its own.
#include "ui/view/base/base_page.h"
#include "ui/view/base/root_theme.h"
#include "ui/component/bar/i_app_bar.h"

#include <gtest/gtest.h>

namespace {

class ProgramLookListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        applyRootTheme();
        IAppBar::installPageBarBuilder();
    }
    void OnTestEnd(const ::testing::TestInfo &) override { BasePageBar::setBuilder({}); }
};

const bool programLookListenerAdded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramLookListener);
    return true;
}();

} // namespace
