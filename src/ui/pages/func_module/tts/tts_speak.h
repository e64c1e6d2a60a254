#pragma once
// Speaks a short text through the platform's text to speech (a collected amount after a sale).
// Nothing reaches the caller: no engine, or an engine that fails, is only logged.
#include <QString>
#include <functional>

class TtsSpeak {
public:
    // Makes its own engine for this call, with the platform's voice and rate, and hands it the
    // text as given. done, when given, runs once the engine has answered (true: it took the text).
    static void speak(const QString &text, std::function<void(bool spoken)> done = {});

    // The engine plug-in to use ("" for the platform's default); tests name one that is missing.
    static void setEngine(const QString &engine);
    // Sees every text handed to an engine (tests capture what would be heard).
    static void setSpokenObserver(std::function<void(const QString &text)> observer);
};
