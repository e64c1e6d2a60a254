// The entry of the second window's instance; the page and its adapter are widgets, so this part of
// WinSecondScreen lives beside the page.
#include "common/helper_center/win_screen_helper.h"
#include "ui/pages/func_module/second_screen/second_screen_helper.h"
#include "ui/pages/func_module/second_screen/second_screen_page.h"
#include "ui/view/base/screen_size_adapter.h"
#include "ui/view/platform/second_window/sub_window_view.h"

#include <QPointer>

QWidget *WinSecondScreen::runSecondWindow(const Json &map)
{
    // Measurements may shorten the page's read delay.
    bool delaySet = false;
    const int delay = qEnvironmentVariableIntValue("ORVANE_SECOND_SCREEN_READ_DELAY_MS", &delaySet);
    if (delaySet && delay >= 0)
        SecondScreenPage::readDelayMs = delay;
    auto *page = new SecondScreenPage(map);
    QPointer<SecondScreenPage> p(page);
    // The customer's texts follow the display's width: a wide display shows them larger than its
    // height alone would allow.
    auto *root = new ScreenSizeAdapter(
        WinScreenHelper::mainWindowSize, page,
        [p] {
            if (p)
                p->relayout();
        },
        nullptr, ScreenSizeAdapter::TextScale::byWidth);
    root->setAttribute(Qt::WA_DeleteOnClose, false);
    root->resize(WinScreenHelper::mainWindowSize);
    SubWindowView::attach(root);
    return root;
}

