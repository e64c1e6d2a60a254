#pragma once
// Speech of the media plug-in: Qt's speech module, or on Windows the system's SAPI voice (Qt's
// speech module for Windows needs Qt Qml).
#include <QString>

#include <functional>

using SpeechDone = std::function<void(bool spoken, const QString &error)>;

// Says text with a new engine of that name ("" the default), kept at most lifeMs (no limit when 0
// or less); done runs once on the UI thread (see MediaApi::speak).
void speakText(const QString &text, const QString &engine, int lifeMs, SpeechDone done);
