#pragma once
// The web pages' registration: the in-app page "/common_web", made with the ports of the areas it
// reaches, and the slider captcha's web view.
#include "ui/pages/func_module/web/common_web_logic.h"

void registerWebPages(const CommonWebPorts &ports);
