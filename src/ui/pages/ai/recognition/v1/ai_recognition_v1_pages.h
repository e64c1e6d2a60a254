#pragma once
// The first-generation AI recognition pages: "/ai_recognition_edit", "/ai_recognition_result"
// and "/ai_product_list", with the real pickers behind their controllers' hooks.
void registerAiRecognitionV1Pages();
