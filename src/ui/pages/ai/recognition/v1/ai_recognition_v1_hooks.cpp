/*
 * Both calls use the same FeaturePorts name: install() moves the hooks in, ports() hands them out
 * by reference.
 */
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_hooks.h"

#include "ui/base/feature_ports.h"

void AIRecognitionV1Registrar::install(AIRecognitionV1Hooks ports)
{
    FeaturePorts<AIRecognitionV1Hooks>::of("AIRecognitionV1Registrar").install(std::move(ports));
}

const AIRecognitionV1Hooks &AIRecognitionV1Registrar::ports()
{
    return FeaturePorts<AIRecognitionV1Hooks>::of("AIRecognitionV1Registrar").ports();
}
