#include "ui/pages/home_ai/home_ai_pages.h"

#include "ui/pages/home_ai/ai_speech_dispatcher.h"

void registerHomeAiPages()
{
    AISpeechDispatcher::installBridgeSources();
}
