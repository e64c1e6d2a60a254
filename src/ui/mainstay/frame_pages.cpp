/*
 * Runs the frame's two registration steps, moving the ports into the second.
 */
#include "ui/mainstay/frame_pages.h"

#include "ui/mainstay/common_tab_helper.h"
#include "ui/mainstay/common_tab_page.h"

void registerFramePages(CommonTabPorts ports)
{
    CommonTabHelper::install();
    CommonTabPage::registerPages(std::move(ports));
}
