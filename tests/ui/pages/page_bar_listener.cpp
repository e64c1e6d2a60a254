// Every case of the ui tests runs with the bars the program shows (the program installs them at
// start), so pages and their pictures look as in the program; a case may still set its own.
#include "ui/base/base_page.h"
#include "ui/component/bar/i_app_bar.h"

#include <gtest/gtest.h>

namespace {

class PageBarListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { IAppBar::installPageBarBuilder(); }
    void OnTestEnd(const ::testing::TestInfo &) override { BasePageBar::setBuilder({}); }
};

const bool pageBarListenerAdded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PageBarListener);
    return true;
}();

} // namespace
