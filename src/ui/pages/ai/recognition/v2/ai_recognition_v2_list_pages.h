#pragma once
// The routes of the recognised goods list and the replace page.
void registerAiRecognitionV2ListPages();
