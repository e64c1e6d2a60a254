#pragma once
// The routes of the second generation's recognition entry and recognised table.

void registerAiRecognitionV2EditPages();
