/*
 * Shows the second-screen settings: the switch, the duration buttons, the default picture and the
 * grid of custom pictures. The logic's pictureSources is the working list of the grid and
 * pictureSet the setting; refreshSet() brings the first in line with the second, and edits in the
 * grid go the other way through setViceShowImages(). A refused picture is taken out of the working
 * list again. The grid is reloaded in two steps, new args and then a delayed onReload through the
 * controller passed in by the caller.
 */
#include "ui/pages/setting/func_setting/hd_vice_screen_setting_view.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/setting/func_setting/vice_screen_setting_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

ViceDefaultPictureCell::ViceDefaultPictureCell(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ViceDefaultPictureCell"));
    // The same size as itemSize in photosArgs(), so the default picture matches the custom ones in
    // the grid.
    setFixedSize(240, 135);
}

void ViceDefaultPictureCell::setSelected(bool selected)
{
    _selected = selected;
    update();
}

void ViceDefaultPictureCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel: the 2-wide pen of the selected state is centred on this edge and so
    // covers 0 to 2, inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath clip;
    clip.addRoundedRect(r, 8, 8);
    p.setClipPath(clip);
    static const QImage picture(QStringLiteral(":/assets/image/other/img_vice_def.png"));
    if (!picture.isNull()) {
        // Scaled to device pixels for a sharp picture: at a ratio of 2 it is prepared for 480x270
        // and drawn into 240x135.
        const QImage scaled = picture.scaled(size() * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding,
                                             Qt::SmoothTransformation);
        p.drawImage(rect(), scaled);
    }
    // Clipping ends before the frame is drawn, as the clip path would cut away the outer half of
    // the line.
    p.setClipping(false);
    p.setPen(QPen(_selected ? IColors::c_main_default() : IColors::c_line(), _selected ? 2 : 1));
    p.drawRoundedRect(r, 8, 8);
    if (_selected)
        p.drawPixmap(QRect(width() - 28, 4, 24, 24),
                     IImage::renderedSvg(QStringLiteral("icon_vice_img_select"), QSize(24, 24) * devicePixelRatioF()));
}

void ViceDefaultPictureCell::mouseReleaseEvent(QMouseEvent *e)
{
    // A release outside the cell doesn't count, so a press can be taken back by dragging away.
    // onTap may be unset.
    if (rect().contains(e->position().toPoint()) && onTap)
        onTap();
}

HDViceScreenSettingView::HDViceScreenSettingView(IPhotosController *photosController, QWidget *parent)
    : QWidget(parent), _controller(photosController)
{
    setObjectName(QStringLiteral("HDViceScreenSettingView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    _logic = DI::put<ViceScreenSettingLogic>();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(20, 12, 20, 20);
    col->setSpacing(12);

    _switch = new ISwitcherCell({.title = QStringLiteral("副屏开关"),
                                 .value = _logic->viceOn(),
                                 .onChanged = [this](bool on) {
                                     if (_logic)
                                         _logic->updateSwitch(on);
                                 }},
                                body);
    col->addWidget(_switch);
    col->addWidget(new ICommonText(TextSet::medium(QStringLiteral("图片切换时间（秒）")), {}, body));
    _durationRow = new QWidget(body);
    auto *dl = new QHBoxLayout(_durationRow);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(12);
    col->addWidget(_durationRow);
    col->addWidget(new ICommonText(TextSet::medium(QStringLiteral("副屏展示图片")), {}, body));
    col->addWidget(new ICommonText(TextSet::normal(QStringLiteral("默认图片")), {}, body));
    _default = new ViceDefaultPictureCell(body);
    // Only explains why the default picture isn't in use; without custom pictures it is already
    // the selected one and a tap does nothing.
    _default->onTap = [this] {
        if (_logic && !_logic->pictureSet().customize.isEmpty())
            IToast::showToast(QStringLiteral("已有自定义图片，不支持展示默认图片"));
    };
    col->addWidget(_default);
    // Two runs need the rich form; the plain one draws only the first.
    auto *customLabel = new ICommonText({TextSet::normal(QStringLiteral("自定义图片")),
                                         TextSet::hint(QStringLiteral("（建议尺寸：1366x768像素）"))},
                                        {.whatText = WhatText::rich}, body);
    customLabel->setObjectName(QStringLiteral("ViceCustomPicturesLabel"));
    customLabel->unsetCursor(); // nothing to tap
    col->addWidget(customLabel);
    // Has to be filled before photosArgs() below, which hands it to the grid.
    _logic->pictureSources = IPhotosDispatcher::transferToPhotos(_logic->pictureSet().customizeList());
    _photos = new IPhotosCell(photosArgs(), body);
    col->addWidget(_photos);
    col->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll);

    connect(&_logic->pictureSet, &RxBase::changed, this, &HDViceScreenSettingView::refreshSet);
    connect(&_logic->viceOn, &RxBase::changed, this, &HDViceScreenSettingView::refreshSwitch);
    connect(_logic, &ViceScreenSettingLogic::reloadPictures, this, [this](const QStringList &urls) {
        _logic->pictureSources = IPhotosDispatcher::transferToPhotos(urls);
        _reloadPhotos();
    });
    // Draws the duration buttons and the selected mark for the first time, as the connections
    // answer only later changes.
    refreshSet();
}

// Collects the args from the present state, so _reloadPhotos() calls it again to pass on new
// sources and a changed right.
IPhotosCellArgs HDViceScreenSettingView::photosArgs() const
{
    const bool modify = AuthSetting::viceSetModify();
    // The callbacks change the pane, hence the const_cast; the QPointer lets them do nothing once
    // the pane is gone.
    QPointer<HDViceScreenSettingView> self(const_cast<HDViceScreenSettingView *>(this));
    return {.scrollDirection = Qt::Vertical,
            .wherePhoto = WherePhoto::viceSetting,
            .sources = _logic->pictureSources,
            .maxCount = 10,
            .itemSize = QSizeF(240, 135),
            .canDelete = modify,
            .canAdd = modify,
            .canSort = modify,
            .showUploading = true,
            .confirmDelete = true,
            .onChanged = [self](const QList<FileSource> &sources, PhotoOperation) {
                if (self)
                    self->_photosChanged(sources);
            },
            .onUploaded = [self](int count, int position, bool uploading) {
                if (self)
                    self->_photoUploaded(count, position, uploading);
            },
            .controller = _controller};
}

QString HDViceScreenSettingView::_joinedUrls(const QList<FileSource> &sources)
{
    Json list = Json::array();
    for (const QString &u : IPhotosDispatcher::transferToUrls(sources))
        list.push_back(toStd(u));
    return Helper::joinFromList(list);
}

void HDViceScreenSettingView::_photosChanged(const QList<FileSource> &sources)
{
    if (!_logic)
        return;
    // Stored before the request, so that refreshSet(), when the set changes in answer, compares
    // with the edited list. A refusal may arrive after the pane is gone, hence the QPointer.
    _logic->pictureSources = sources;
    _logic->setViceShowImages(_joinedUrls(_logic->pictureSources),
                                  [self = QPointer<HDViceScreenSettingView>(this)](const QString &refused) {
                                      if (self)
                                          self->_picturesRefused(refused);
                                  });
}

// Count and position aren't used: while an upload runs nothing is sent, and the call with
// uploading false sends the whole working list.
void HDViceScreenSettingView::_photoUploaded(int, int, bool uploading)
{
    if (uploading) {
        MineLogUtil::log(QStringLiteral("图片还未上传完成，请稍等"));
        return;
    }
    if (_logic)
        _logic->setViceShowImages(_joinedUrls(_logic->pictureSources),
                                  [self = QPointer<HDViceScreenSettingView>(this)](const QString &refused) {
                                      if (self)
                                          self->_picturesRefused(refused);
                                  });
}

void HDViceScreenSettingView::_picturesRefused(const QString &refusedText)
{
    if (!_logic)
        return;
    // Drops the sources whose src equals the refused text: A, B and C with B refused leave A and
    // C, in order. The set isn't sent again from here.
    QList<FileSource> kept;
    for (const FileSource &s : std::as_const(_logic->pictureSources))
        if (s.src != refusedText)
            kept << s;
    _logic->pictureSources = kept;
    _reloadPhotos();
}

// The grid is given the kept sources, and 0.1 s later told to show them.
void HDViceScreenSettingView::_reloadPhotos()
{
    if (!_photos || !_logic)
        return;
    _photos->setArgs(photosArgs());
    // The sources are copied now, so a change within the delay doesn't alter this reload. With
    // _photos as context the timer ends with the grid.
    QTimer::singleShot(100, _photos, [c = QPointer<HDViceScreenSettingView>(this), sources = _logic->pictureSources] {
        if (c && c->_controller && c->_controller->onReload)
            c->_controller->onReload(sources);
    });
}

void HDViceScreenSettingView::_setViceWrapDuration(int seconds)
{
    if (_logic)
        _logic->setDuration(seconds);
}

void HDViceScreenSettingView::refreshSet()
{
    if (!_logic)
        return;
    const ViceImageSet set = _logic->pictureSet();
    // The grid shows the set's pictures; one still uploading keeps the grid as it is.
    const QStringList urls = set.customizeList();
    const bool uploading = std::any_of(_logic->pictureSources.cbegin(), _logic->pictureSources.cend(),
                                       [](const FileSource &s) { return s.isLocalFile; });
    // Only a real difference reloads the grid. When the set comes back after an edit made in the
    // grid and the two lists match, the grid isn't disturbed. A local file counts as an upload
    // still running; replacing the list then would lose it.
    if (_photos && !uploading && IPhotosDispatcher::transferToUrls(_logic->pictureSources) != urls) {
        _logic->pictureSources = IPhotosDispatcher::transferToPhotos(urls);
        _reloadPhotos();
    }
    qDeleteAll(_durations);
    _durations.clear();
    auto *dl = static_cast<QHBoxLayout *>(_durationRow->layout());
    // Clears what is left in the row, above all the stretch of the last call; otherwise new
    // buttons would be placed behind it.
    while (QLayoutItem *item = dl->takeAt(0))
        delete item;
    for (int seconds : ViceScreenSettingLogic::durations()) {
        const bool on = seconds == set.duration;
        ICustomButtonArgs a;
        a.text = QString::number(seconds);
        a.textStyleSet = TextSet::normal(QString(), {.color = on ? IColors::c_white() : IColors::c_black()});
        a.backgroundColors = {on ? IColors::c_main_default() : IColors::c_white()};
        a.borderColor = on ? IColors::c_main_default() : IColors::c_border_color();
        a.width = 64;
        a.height = 36;
        a.onTap = [this, seconds] { _setViceWrapDuration(seconds); };
        auto *b = new ICustomButton(a, _durationRow);
        b->setObjectName(on ? QStringLiteral("ViceDurationOn") : QStringLiteral("ViceDuration"));
        _durations << b;
        dl->addWidget(b);
    }
    dl->addStretch(1);
    // The default picture is marked as selected exactly when there are no custom ones.
    _default->setSelected(set.customize.isEmpty());
}

void HDViceScreenSettingView::refreshSwitch()
{
    if (!_logic)
        return;
    // rebuild() is given a full set of args, so the handler is passed again along with the value.
    _switch->rebuild({.title = QStringLiteral("副屏开关"),
                      .value = _logic->viceOn(),
                      .onChanged = [this](bool on) {
                          if (_logic)
                              _logic->updateSwitch(on);
                      }});
}
