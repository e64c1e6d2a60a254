#pragma once
// Registers the pages of the scanner and the printer binding, the web links' user agent and
// right-hand panel, and the file task sheets' dialogs. The
// in-app web page is handed what it reaches of other areas (the customer service pop-up, the AI
// home's poster and speech); the registration adds the desktop's pickers and links and returns
// the whole, which the web page's route is made with.
#include "ui/pages/func_module/web/common_web_logic.h"

CommonWebPorts registerFuncModulePages(CommonWebPorts webPorts);
