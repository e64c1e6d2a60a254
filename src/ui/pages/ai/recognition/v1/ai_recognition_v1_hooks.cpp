#include "ui/pages/ai/recognition/v1/ai_recognition_v1_hooks.h"

AIRecognitionV1Hooks &AIRecognitionV1Hooks::instance()
{
    static AIRecognitionV1Hooks hooks;
    return hooks;
}
