#pragma once
#include "ui/pages/home_ai/ai_home_ports.h"

class SpeechRecognizeWork;

// What other areas reach of the AI home; the start-up hands these on as their ports.
namespace HomeAiLinks {
// The in-app web page: the chat page's poster action opens the AI home's chooser, when one is
// open; the speech work and its token.
void gotoPoster();
SpeechRecognizeWork *speechWork();
void loadVoiceTransToken();
// The beginner guides: whether the AI tools controller is registered, its beginner card, its
// "task" listeners (the guide entry's list), and its promotion entry in guide mode.
bool hasAiTools();
void setShowBeginner(bool show);
void rebuildTask();
void openActivityGuide();
} // namespace HomeAiLinks

// The AI home pages and tab and the speech token's hand-off; the AI controller the tab and the
// pages share is made with these ports.
void registerHomeAiPages(AiHomePorts ports);
