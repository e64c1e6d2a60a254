/*
 * Registers three groups of AI bill pages in turn; all receive the same ports, while the v1
 * pickers are moved into one group.
 */
#include "ui/pages/ai/ai_bill_pages.h"

#include "ui/pages/ai/recognition/v1/ai_recognition_v1_pages.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_v2_edit_pages.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_v2_list_pages.h"

void registerAiBillPages(const AIBillPorts &ports, AIRecognitionV1Ports v1Pickers)
{
    registerAiRecognitionV2EditPages(ports);
    registerAiRecognitionV1Pages(ports, std::move(v1Pickers));
    registerAiRecognitionV2ListPages(ports);
}
