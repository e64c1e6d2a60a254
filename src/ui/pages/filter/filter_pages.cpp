/*
 * Registers the phone's filter page route by forwarding to MobileCommonFilterPage.
 */
#include "ui/pages/filter/filter_pages.h"

#include "ui/pages/filter/common_filter_view.h"

void registerFilterPages() { MobileCommonFilterPage::registerPage(); }
