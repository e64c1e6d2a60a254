/*
 * Builds the shared works on first use and hands out references to them. The sources sit in their
 * own static, finished before the centre, so the references the works keep outlive them.
 */
#include "bridge/common_bridge_center.h"

BridgeSources &CommonBridgeCenter::sources()
{
    static BridgeSources s;
    return s;
}

CommonBridgeCenter &CommonBridgeCenter::instance()
{
    static CommonBridgeCenter center;
    return center;
}

CommonBridgeCenter::CommonBridgeCenter() : imagePickerWork(sources()), speechRecognizeWork(sources()) {}

ImagePickerWork &IImagePickerWork()
{
    return CommonBridgeCenter::instance().imagePickerWork;
}

SpeechRecognizeWork &ISpeechWork()
{
    return CommonBridgeCenter::instance().speechRecognizeWork;
}

OtherWork &IOtherWork()
{
    return CommonBridgeCenter::instance().otherWork;
}
