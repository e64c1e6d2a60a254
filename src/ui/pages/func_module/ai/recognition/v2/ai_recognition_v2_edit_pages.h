#pragma once
// The routes of the second generation's recognition entry and recognised table.
#include <QColor>
#include <QList>

void registerAiRecognitionV2EditPages();

// The AI buttons' fill, left to right.
inline QList<QColor> aiV2ButtonColors() { return {QColor(0xE4, 0x5C, 0xE1), QColor(0x72, 0x81, 0xFC)}; }
