#pragma once
// The second-screen settings: the switch (this user on this machine), seconds per picture
// (this machine) and the merchant's custom pictures (kept in the cloud).
#include "api_center/api/api_call.h"
#include "api_center/model/other/vice_image_set.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/photos/i_photos_controller.h"

#include <QStringList>
#include <functional>

class ViceScreenSettingLogic : public BaseController {
    Q_OBJECT
public:
    using Rejected = std::function<void(const QString &refusedText)>;

    ViceScreenSettingLogic();

    Rx<ViceImageSet> pictureSet;
    Rx<bool> viceOn;
    QList<FileSource> pictureSources; // the photo grid's pictures, as it last reported them

    void initConstant() override;
    void _loadViceShowImages();
    // Normalises pictureSet, stores it and shows it on an open second screen.
    void updateData();
    // done gets the switch's final value.
    void updateSwitch(bool on, std::function<void(bool)> done = {});
    void setDuration(int seconds);
    // Stores the custom pictures in the cloud. A failure drops them from this machine's set (the
    // default picture plays); on a content refusal `rejected` gets the text sent.
    void setViceShowImages(const QString &text, Rejected rejected = {});

    static const QList<int> &durations(); // 2, 5, 10, 15

signals:
    // The cloud's pictures were read: the grid shows these.
    void reloadPictures(const QStringList &urls);
};
