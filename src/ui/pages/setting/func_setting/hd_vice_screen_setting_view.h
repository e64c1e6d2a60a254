#pragma once
// The desktop second-screen settings: the switch, seconds per picture, the default picture and
// the merchant's custom pictures.
#include "ui/pages/setting/func_setting/vice_screen_setting_logic.h"
#include "ui/component/photos/i_photos.h"

#include <QPointer>
#include <QWidget>

class ICustomButton;
class ISwitcherCell;

// The shipped default picture, marked while it is the one played.
class ViceDefaultPictureCell : public QWidget {
    Q_OBJECT
public:
    explicit ViceDefaultPictureCell(QWidget *parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    std::function<void()> onTap;
    QSize sizeHint() const override { return {240, 135}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool _selected = false;
};

class HDViceScreenSettingView : public QWidget {
    Q_OBJECT
public:
    explicit HDViceScreenSettingView(IPhotosController *photosController, QWidget *parent = nullptr);

    ViceScreenSettingLogic *logic() const { return _logic; }
    ISwitcherCell *switchRow() const { return _switch; }
    QList<ICustomButton *> durationButtons() const { return _durations; }
    ViceDefaultPictureCell *defaultPicture() const { return _default; }
    IPhotosCell *photosCell() const { return _photos; }
    const QList<FileSource> &pictureSources() const { return _logic->pictureSources; }

    void _setViceWrapDuration(int seconds);
    // The grid's reports (the cell calls them; tests may too).
    void _photosChanged(const QList<FileSource> &sources);
    void _photoUploaded(int count, int position, bool uploading);
    void _picturesRefused(const QString &refusedText);

private:
    void refreshSet();
    void refreshSwitch();
    IPhotosCellArgs photosArgs() const;
    void _reloadPhotos();
    static QString _joinedUrls(const QList<FileSource> &sources);

    QPointer<ViceScreenSettingLogic> _logic;
    IPhotosController *_controller = nullptr;
    ISwitcherCell *_switch = nullptr;
    QList<ICustomButton *> _durations;
    QWidget *_durationRow = nullptr;
    ViceDefaultPictureCell *_default = nullptr;
    IPhotosCell *_photos = nullptr;
};
