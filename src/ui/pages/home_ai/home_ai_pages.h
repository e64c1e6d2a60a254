#pragma once

// The speech token's hand-off, the AI home's links to the guide, the cashier and the web entries.
void installHomeAiLinks();
// The AI home pages, after installHomeAiLinks.
void registerHomeAiPages();
