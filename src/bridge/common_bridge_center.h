#pragma once
#include "bridge/work/ai_fresh_word.h"
#include "bridge/work/android_work.h"
#include "bridge/work/bluetooth_printer_work.h"
#include "bridge/work/growing_io_work.h"
#include "bridge/work/image_picker_work.h"
#include "bridge/work/other_work.h"
#include "bridge/work/speech_recognize_work.h"
#include "bridge/work/sys_permission_work.h"

// Creates every channel work once, on first use, and hands them out.
class CommonBridgeCenter {
public:
    static CommonBridgeCenter &instance();
    // What the works read from other areas; set before the works are used.
    static BridgeSources &sources();

    // In creation order, each channel handler right after its work. The serial-port and
    // fresh-produce works exist only for their channel handlers (kept here so the handlers outlive
    // the centre's construction).
    AndroidWork androidWork;
    AndroidSerialPortWork androidSerialPortWork;

private:
    bool _serialPortHandlerSet = (androidSerialPortWork.setHandler(), true);

public:
    SysPermissionWork sysPermissionWork;
    ImagePickerWork imagePickerWork;
    BluetoothPrinterWork bluetoothPrinterWork;
    GrowingIoWork growingIoWork;
    SpeechRecognizeWork speechRecognizeWork;
    OtherWork otherWork;
    AiFreshWork aiFreshWork;

private:
    bool _aiFreshHandlerSet = (aiFreshWork.setHandler(), true);

    CommonBridgeCenter();
};

ImagePickerWork &IImagePickerWork();
SpeechRecognizeWork &ISpeechWork();
OtherWork &IOtherWork();
