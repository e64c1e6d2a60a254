#pragma once
// What the first-generation recognition controllers ask of pickers, the cropper, the camera
// permission and the attribute chooser. The pages' registration installs the real ones where a hook is
// unset (a controller knows no dialog); tests set their own.
#include "common/utils/json_types.h"

#include <QString>
#include <functional>
#include <optional>

struct SpecUnitSkuItem;

struct AIRecognitionV1Hooks {
    using PictureDone = std::function<void(std::optional<QString> file)>;
    // source "gallery" or "camera"; nullopt when cancelled or refused.
    std::function<void(const QString &source, PictureDone done)> pickPicture;
    // Free cropping (no square lock); nullopt when cancelled.
    std::function<void(const QString &path, PictureDone done)> cropPicture;
    std::function<void(std::function<void(bool granted)> done)> requestCamera;
    // The attribute chooser over a goods' raw detail map; chosen runs only when a SKU is chosen.
    std::function<void(const Json &detail, std::function<void(const SpecUnitSkuItem &sku)> chosen)> showSpecChooser;

    static AIRecognitionV1Hooks &instance();
};
