#pragma once
#include "bridge/work/work_types.h"

#include <QFileInfo>
#include <QList>

// Picture picking and the camera, through the native side of "orvane_image_picker".
class ImagePickerWork {
public:
    static inline const QString channelName = QStringLiteral("orvane_image_picker");

    explicit ImagePickerWork(const BridgeSources &sources) : _sources(sources) {}

    // At most one picture; a non-list answer gives no files.
    void pickMultiImage(std::function<void(const QList<QFileInfo> &files)> done, WorkFailed failed = {}) const;
    // An empty answer fails with a bad-answer error (no element).
    void takePhotoFromCamera(std::function<void(const QFileInfo &file)> done, WorkFailed failed = {}) const;

    int _getLanguageId() const;

private:
    static QList<QFileInfo> files(const EncodableValue &answer);
    const BridgeSources &_sources;
    MethodChannel _channel{channelName};
};
