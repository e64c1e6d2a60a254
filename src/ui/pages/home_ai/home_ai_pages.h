#pragma once

// The speech token's hand-off to the speech work, and the AI home pages.
void registerHomeAiPages();
