#pragma once
// The AI bill recognition's registration: both generations' edit, result and goods list pages,
// their controllers made with these ports (v1 also with its pickers, cropper and attribute
// chooser).
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"

void registerAiBillPages(const AIBillPorts &ports, AIRecognitionV1Ports v1Pickers);
