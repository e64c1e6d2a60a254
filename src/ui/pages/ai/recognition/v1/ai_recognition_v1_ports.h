#pragma once
// What the first-generation recognition controllers ask of pickers, the cropper, the camera
// permission and the attribute chooser: their ports. The start-up hands the real ones
// (aiRecognitionV1ScreenPorts) to the pages' registration, which makes each controller with them;
// tests hand recorders.
#include "common/utils/json_types.h"

#include <QString>
#include <functional>
#include <optional>

struct SpecUnitSkuItem;

struct AIRecognitionV1Ports {
    using PictureDone = std::function<void(std::optional<QString> file)>;
    // source "gallery" or "camera"; nullopt when cancelled or refused.
    std::function<void(const QString &source, PictureDone done)> pickPicture;
    // Free cropping (no square lock); nullopt when cancelled. Optional: unset, the picture goes as picked.
    std::function<void(const QString &path, PictureDone done)> cropPicture;
    // Optional: unset, the system's own camera permission is asked.
    std::function<void(std::function<void(bool granted)> done)> requestCamera;
    // The attribute chooser over a goods' raw detail map; chosen runs only when a SKU is chosen.
    std::function<void(const Json &detail, std::function<void(const SpecUnitSkuItem &sku)> chosen)> showSpecChooser;
};
