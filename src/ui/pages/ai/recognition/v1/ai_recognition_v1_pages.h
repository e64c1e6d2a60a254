#pragma once
// The first-generation AI recognition pages: "/ai_recognition_edit", "/ai_recognition_result"
// and "/ai_product_list"; their controllers are made with the recognition's ports and these.
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"

// The real pickers, cropper and attribute chooser (the camera permission is the system's).
AIRecognitionV1Ports aiRecognitionV1ScreenPorts();
void registerAiRecognitionV1Pages(AIBillPorts ports, AIRecognitionV1Ports pickers);
