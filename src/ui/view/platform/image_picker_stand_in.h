#pragma once
// The native side of "orvane_image_picker" on this desktop: "pick_image" opens the system file
// dialog for one picture; "take_photo" answers that there is no camera.
#include <QStringList>
#include <functional>

class ImagePickerStandIn {
public:
    static void install();
    // The dialog the stand-in opens (tests answer it); gives the chosen paths, empty when cancelled.
    using ChooseFiles = std::function<QStringList(const QString &filter)>;
    static void setChooseFilesForTest(ChooseFiles choose); // empty restores the system dialog
};
