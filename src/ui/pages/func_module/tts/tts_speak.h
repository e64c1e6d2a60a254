#pragma once
// Speaks a short text through the platform's text to speech (a collected amount after a sale).
// Nothing reaches the caller: no engine, or an engine that fails, is only logged.
#include <QString>
#include <functional>

class TtsSpeak {
public:
    // Makes its own engine for this call, with the platform's voice and rate. Amounts in the text
    // are spoken with at most two decimals and no trailing zeros ("0.30000000000000004" -> "0.3").
    // done, when given, runs once the engine has answered (true: it took the text).
    static void speak(const QString &text, std::function<void(bool spoken)> done = {});

    // An amount as it is spoken: at most two decimals, trailing zeros dropped.
    static QString amountText(double amount);
    // The text as it goes to the engine.
    static QString spokenText(const QString &text);

    // The engine plug-in to use ("" for the platform's default); tests name one that is missing.
    static void setEngine(const QString &engine);
    // Sees every text handed to an engine (tests capture what would be heard).
    static void setSpokenObserver(std::function<void(const QString &text)> observer);
};
