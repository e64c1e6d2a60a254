#pragma once
// The routes of the recognised goods list and the replace page; the list's controller is made
// with the recognition's ports.
#include "ui/pages/ai/recognition/ai_bill_ports.h"

void registerAiRecognitionV2ListPages(AIBillPorts ports);
