#pragma once
// The routes of the second generation's recognition entry and recognised table.
#include "ui/pages/ai/recognition/ai_bill_ports.h"

// The real overlay, delays, picture picker and navigation behind the recognition's controllers.
AIBillPorts aiBillScreenPorts();
// The recognition entry and table routes; each page makes its controller with ports.
void registerAiRecognitionV2EditPages(AIBillPorts ports);
