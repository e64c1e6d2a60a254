#pragma once
#include "ui/pages/home_ai/ai_home_hooks.h"

// The speech token's hand-off, the AI home's links to the guide, the cashier and the web entries.
void installHomeAiLinks();
// The AI home pages and tab, their links (installHomeAiLinks); the AI controller is made with these
// ports.
void registerHomeAiPages(AiHomeHooks ports);
