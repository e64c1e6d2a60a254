/*
 * Lets the user pick pictures and documents, shows them in a cell of tiles and rows, and uploads
 * them. A picked picture joins the list at once as a local file and swaps its path for an address
 * when the upload answers; a document joins only after its upload succeeds. Both lists live in a
 * shared block that the upload callbacks hold too, so an answer can be recorded without the cell.
 * Across asynchronous steps items are found by tag, because indexes shift. Painting, hit testing
 * and height rest on the same tile geometry and must change together.
 */
#include "ui/component/photos/i_photos.h"

#include "api_center/api/file_api.h"
#include "bridge/common_bridge_center.h"
#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/system_permission.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_file.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "common/i18n/i18n_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// Entries here and in kDocuments must be lower case, since suffixOf lowers the suffix before the
// lookup. A source whose suffix is in neither list is left out of the cell by _reload.
const QStringList kPictures = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                               QStringLiteral("gif"), QStringLiteral("svg"), QStringLiteral("webp"),
                               QStringLiteral("ico")};
const QStringList kDocuments = {QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("xls"),
                                QStringLiteral("xlsx"), QStringLiteral("pdf")};

// Holds the one replacement for the file dialog, shared by openFiles and openFile. Returning a
// reference lets setOpenFilesForTest assign to it; an empty function tests as false and leaves the
// system dialog in use.
IPhotoPicker::OpenFiles &openHook()
{
    static IPhotoPicker::OpenFiles hook;
    return hook;
}

// Takes what follows the last dot, in lower case: the file name report.final.PDF gives pdf. A name
// without a dot gives an empty string, which matches neither suffix list.
QString suffixOf(const QString &nameOrPath)
{
    const QString name = IFile::getFileName(nameOrPath);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// The chosen file's own name: the last part of its path.
QString chosenName(const QString &path)
{
    // Backslashes become slashes first, so one split serves both path styles: C:\docs\a.pdf and
    // /docs/a.pdf both give a.pdf.
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.section(QLatin1Char('/'), -1);
}

} // namespace

// --- picker ---

const QStringList &IPhotoPicker::multiFileExtensions()
{
    // The order here is the order of the patterns in the dialog filter. The upper-case GIF counts
    // only there, as the pattern *.GIF; the suffix check in pickerMultiFiles lowers the name first
    // and matches gif.
    static const QStringList ext = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("xlsx"),
                                    QStringLiteral("docx"), QStringLiteral("doc"), QStringLiteral("png"),
                                    QStringLiteral("gif"), QStringLiteral("pdf"), QStringLiteral("xls"),
                                    QStringLiteral("GIF")};
    return ext;
}

QStringList IPhotoPicker::openFiles(const QString &filter)
{
    // The hook is asked before any window is touched, so a test runs without a dialog.
    if (openHook())
        return openHook()(filter);
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), QString(), QString(), filter);
}

QStringList IPhotoPicker::openFile(const QString &filter)
{
    if (openHook())
        return openHook()(filter);
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(), filter);
    // A cancelled dialog returns an empty path. It becomes an empty list, so callers test for
    // cancelling the same way as with openFiles.
    return path.isEmpty() ? QStringList() : QStringList{path};
}

void IPhotoPicker::setOpenFilesForTest(OpenFiles open)
{
    openHook() = std::move(open);
}

void IPhotoPicker::picker(PickerType type, std::function<void(std::optional<QString> file)> done)
{
    // Everything runs inside the permission answer, so done may be called after picker has
    // returned. Refusal and failure both reach done as nullopt; only failure shows a toast here.
    SystemPermission::requestPermission([type, done](bool granted) {
        if (!granted) {
            done(std::nullopt);
            return;
        }
        if (type == PickerType::camera) {
            IImagePickerWork().takePhotoFromCamera(
                [done](const QFileInfo &file) { done(file.filePath()); },
                [done](const ChannelError &e) {
                    IToast::showToast(QStringLiteral("拍照异常，错误信息为:") + e.message);
                    done(std::nullopt);
                });
            return;
        }
        IImagePickerWork().pickMultiImage(
            [done](const QList<QFileInfo> &files) {
                // The library picker can return several pictures, but this call promises one, so
                // the first is taken. An empty list means nothing was chosen and must not reach
                // first().
                done(files.isEmpty() ? std::nullopt : std::optional<QString>(files.first().filePath()));
            },
            [done](const ChannelError &e) {
                IToast::showToast(QStringLiteral("选择照片异常，错误信息为:") + e.message);
                done(std::nullopt);
            });
    });
}

void IPhotoPicker::pickerMultiFiles(std::function<void(const QStringList &files)> done)
{
    // Turns the suffixes into one filter of the form (*.jpg *.jpeg ...), so the dialog and the
    // check below work from the same list.
    QStringList patterns;
    for (const QString &e : multiFileExtensions())
        patterns << QStringLiteral("*.") + e;
    const QStringList chosen = openFiles(QStringLiteral("文件 (%1)").arg(patterns.join(QLatin1Char(' '))));
    QStringList out;
    for (const QString &path : chosen) {
        const QString name = chosenName(path);
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toLower();
        // The filter only guides the dialog, so the suffix is checked again on each path. A
        // refused file is skipped with its own toast and the rest of the selection goes on.
        if (!multiFileExtensions().contains(ext)) {
            LoadingManager::showToast(iTr(QStringLiteral("上传失败，仅支持Word、Excel、PDF、JPG、PNG、GIF格式")), 2);
            continue;
        }
        if (QFileInfo(path).size() / 1024.0 / 1024.0 > 10) { // exactly 10 MiB passes
            LoadingManager::showToast(iTr(QStringLiteral("最多支持10MB的文件")), 2);
            continue;
        }
        out << path;
    }
    // Called even when nothing was chosen or everything was refused; the caller then gets an empty
    // list.
    if (done)
        done(out);
}

// --- dispatcher ---

QList<FileSource> IPhotosDispatcher::transferToPhotos(const QStringList &urls)
{
    QList<FileSource> out;
    for (int i = 0; i < urls.size(); ++i) {
        // The tag uses the position in the input, not in the output, so a blank entry leaves a
        // gap: "a", " ", "b" become url0 and url2. Tags stay unique within one call, but two calls
        // produce the same ones.
        const QString t = urls[i].trimmed();
        if (!t.isEmpty())
            out.append({QStringLiteral("url") + QString::number(i), t, false});
    }
    return out;
}

QStringList IPhotosDispatcher::transferToUrls(const QList<FileSource> &items)
{
    QStringList out;
    // Local files are left out because their src is a path on this device, not an address the
    // owner could store.
    for (const FileSource &f : items)
        if (!f.isLocalFile)
            out << f.src;
    return out;
}

void IPhotosDispatcher::previewAssets(const CallContext &context, const QList<FileSource> &items,
                                      std::function<void(const QStringList &)> done)
{
    QStringList out;
    // Local files stay in, unlike in transferToUrls, so that position i here is still position i
    // in the list given. openBrowser relies on this for its index.
    for (const FileSource &f : items)
        out << f.src;
    // The sources are copied into out beforehand, so later changes to the list do not alter what
    // done receives. Without a receiver nothing is scheduled and done is not called.
    if (QObject *receiver = context.receiver())
        QTimer::singleShot(0, receiver, [done, out] { done(out); });
}

bool IPhotosDispatcher::isPicture(const QString &nameOrPath) { return kPictures.contains(suffixOf(nameOrPath)); }
bool IPhotosDispatcher::isDocument(const QString &nameOrPath) { return kDocuments.contains(suffixOf(nameOrPath)); }

// --- cell ---

IPhotosCell::IPhotosCell(IPhotosCellArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    _spin = new QTimer(this);
    _spin->setInterval(16);
    // One turn takes 1200 ms: each 16 ms tick adds 16/1200, so 75 ticks make a full circle. fmod
    // keeps the value below 1.
    connect(_spin, &QTimer::timeout, this, [this] {
        _spinTurn = std::fmod(_spinTurn + 16.0 / 1200.0, 1.0);
        update();
    });
    _longPress = new QTimer(this);
    _longPress->setSingleShot(true);
    _longPress->setInterval(kLongPressMs);
    connect(_longPress, &QTimer::timeout, this, [this] {
        // The tile is checked again because a reload or a deletion can shorten the list during the
        // 500 ms of the press. Setting _dragFrom is what starts the reordering.
        if (_args.canSort && _pressedTile >= 0 && _pressedTile < _photos.size()) {
            _dragFrom = _pressedTile;
            _dragPos = _pressPos;
            update();
        }
    });
    // The callbacks are copied into the shared block because an upload that outlives the cell can
    // no longer reach _args. setArgs has to refresh these copies as well.
    _items->onChanged = _args.onChanged;
    _items->onUploaded = _args.onUploaded;
    _reload();
    // The handler holds a QPointer, since the controller may outlive the cell and call onReload
    // afterwards. The list passed in serves only the log.
    if (_args.controller)
        _args.controller->onReload = [self = QPointer<IPhotosCell>(this)](const QList<FileSource> &list) {
            MineLogUtil::log(QStringLiteral("IPhotosCell reload %1").arg(list.size()));
            if (!self)
                return;
            // The cell reads its own settings again; the owner sets new sources with setArgs first.
            self->_reload();
        };
}

// Uploads under way still answer: they update the shared items, tell the owner and, for a
// document, lower its veil. The controller is left alone: it may be its owner's member and gone
// already, or serve the cell built in this one's place; its reload finds no cell and does nothing.
IPhotosCell::~IPhotosCell() = default;

// Replaces the settings but leaves the shown items alone; they follow the new sources only at the
// next _reload. A new maxCount takes effect at once through recount, and a null controller keeps
// the previous one.
void IPhotosCell::setArgs(IPhotosCellArgs args)
{
    IPhotosController *controller = _args.controller;
    _args = std::move(args);
    if (!_args.controller)
        _args.controller = controller;
    _items->onChanged = _args.onChanged;
    _items->onUploaded = _args.onUploaded;
    recount();
}

void IPhotosCell::_reload()
{
    _photos.clear();
    _files.clear();
    // The sources are split by suffix, each list keeping their order. The index of a tile or row
    // therefore counts within its own list, not within the sources.
    for (const FileSource &f : std::as_const(_args.sources)) {
        const QString name = IFile::getFileName(f.src);
        if (IPhotosDispatcher::isPicture(name))
            _photos.append(f);
        else if (IPhotosDispatcher::isDocument(name))
            _files.append(f);
    }
    recount();
}

// Has to follow every change in the number of items, because both the free places and the height
// of the cell depend on it. The result goes negative when the sources exceed maxCount: 6 items
// with a limit of 5 give -1, and _pickerFiles then refuses any choice.
void IPhotosCell::recount()
{
    _remaining = _args.maxCount - int(_photos.size()) - int(_files.size());
    updateGeometry();
    update();
}

// The owner gets the whole content each time, pictures first and documents after them, not just
// the item that changed.
void IPhotosCell::changed(PhotoOperation op)
{
    if (_items->onChanged)
        _items->onChanged(allItems(), op);
}

bool IPhotosCell::isSpinning() const
{
    return _spin->isActive();
}

// Pictures and documents share one limit, so with maxCount 5 the add tile disappears at 3 pictures
// and 2 documents.
bool IPhotosCell::showsAddTile() const
{
    return _args.canAdd && _photos.size() + _files.size() < _args.maxCount;
}

void IPhotosCell::_pickerFiles()
{
    IKeyboard::hide();
    QStringList chosen;
    for (const QString &p : IPhotoPicker::openFiles(QStringLiteral("图片 (*.jpg *.png *.jpeg)")))
        if (!p.isEmpty())
            chosen << p;
    if (chosen.isEmpty())
        return;
    // The selection is taken or refused as a whole: with maxCount 5 and 3 items present, choosing
    // 3 files adds none of them.
    if (chosen.size() > _remaining) {
        IToast::showToast(QStringLiteral("最多支持") + QString::number(_args.maxCount) + QStringLiteral("个文件"));
        return;
    }
    for (const QString &path : chosen) {
        const QString name = chosenName(path);
        for (const FileSource &doc : std::as_const(_files))
            if (IFile::getNameSubFileUrlHash(doc.src) == name) {
                IToast::showToast(iTr(QStringLiteral("文件已存在")));
                return;
            }
        if (IPhotosDispatcher::isPicture(name)) {
            // The fresh uuid is the picture's identity from here on; the upload, a deletion and
            // the tile colour all find it by this tag. The local flag is what makes _doUploadPhoto
            // send it.
            const FileSource item{Helper::uuid(), path, true};
            _photos.append(item);
            recount();
            changed(PhotoOperation::add);
            _doUploadPhoto(int(_photos.size()) - 1, item);
        } else {
            _uploadDocument(path);
        }
    }
}

namespace {

// The picture with tag gets its address; one deleted while it uploaded comes back at the end.
void placeUploaded(QList<FileSource> &photos, const QString &tag, const QString &address)
{
    for (FileSource &p : photos)
        if (p.tag == tag) {
            p = {tag, address, false};
            return;
        }
    photos.append({tag, address, false});
}

} // namespace

void IPhotosCell::_doUploadPhoto(int index, const FileSource &item)
{
    if (!item.isLocalFile)
        return;
    // Entered before the compression starts, so isUploading is already true while no bytes have
    // been sent.
    _progress.insert(item.tag, 0);
    if (_args.showUploading)
        _spin->start();
    // The callbacks take copies because the cell may be destroyed before they run: self turns null
    // then, while items keeps the lists and the owner's callbacks alive.
    const WherePhoto where = _args.wherePhoto;
    const QString tag = item.tag;
    const std::shared_ptr<Items> items = _items;
    const QPointer<IPhotosCell> self(this);
    // The upload belongs to no page: the owner hears its answer even when the cell is gone.
    IImage::compressAndGetFile(item.src, [self, items, where, tag, index](std::optional<QString> file) {
        if (!file) {
            if (self)
                self->_progress.remove(tag);
            return;
        }
        FileApi::uploadPicture(
            CallContext::none(), *file, where,
            [self, tag, index](BackCode, const QString &msg) {
                // The picture stays in the list as a local file; only its progress entry goes. The
                // toast does not depend on the cell and numbers the picture from 1, by its place
                // when it was picked.
                if (self) {
                    self->_progress.remove(tag);
                    self->update();
                }
                IToast::showToast(iTrDynamic(QStringLiteral("第%s张上传失败%s"), {QString::number(index + 1), msg}));
            },
            [self, tag](qint64 sent, qint64 total) {
                MineLogUtil::log(QStringLiteral("upload %1/%2").arg(sent).arg(total));
                // The entry is gone once the picture is deleted or its upload has ended, and a
                // late report must not bring it back. The check on total avoids a division by zero
                // when the size is unknown.
                if (self && self->_progress.contains(tag) && total > 0)
                    self->_progress[tag] = double(sent) / double(total);
            },
            [self, items, tag, index](BackCode, const QString &, const Json &result) {
                const QString address = Check::checkStringValue(result.value("value", Json()));
                // With a living cell the change goes through _updatePhotos, which also refreshes
                // the layout. Without one the shared list is changed directly.
                if (self) {
                    self->_progress.remove(tag);
                    self->_updatePhotos(tag, address);
                } else if (!address.isEmpty()) {
                    placeUploaded(items->photos, tag, address); // nothing to rebuild
                }
                // Runs after the list has been updated, so the owner counts the new state. The
                // count covers pictures only, and the position is the place at picking time plus
                // one, which may differ from the present place.
                if (items->onUploaded)
                    items->onUploaded(int(items->photos.size()), index + 1, false);
                if (items->onChanged)
                    items->onChanged(items->photos + items->files, PhotoOperation::add);
            });
    });
}

void IPhotosCell::_uploadDocument(const QString &path)
{
    // The veil goes up once per document, and the finished helper lowers it on success and failure
    // alike.
    LoadingManager::showLoading(true, 20, {.text = QStringLiteral("正在加载")});
    ++_documentsUploading;
    const std::shared_ptr<Items> items = _items;
    const QPointer<IPhotosCell> self(this);
    // Each answer lowers the veil, also after the cell is gone.
    auto finished = [self] {
        if (self && self->_documentsUploading > 0)
            --self->_documentsUploading;
        LoadingManager::dismiss();
    };
    FileApi::uploadPicture(
        CallContext::none(), path, _args.wherePhoto, [finished](BackCode, const QString &) { finished(); }, nullptr,
        [self, items, finished](BackCode, const QString &, const Json &result) {
            finished();
            // The document gets its tag only now, as it was not in the list during the upload. A
            // failed upload therefore leaves nothing to remove.
            items->files.append({Helper::uuid(), Check::checkStringValue(result.value("value", Json())), false});
            if (self)
                self->recount();
            if (items->onChanged)
                items->onChanged(items->photos + items->files, PhotoOperation::add);
        });
}

void IPhotosCell::_updatePhotos(const QString &tag, const QString &address)
{
    // An empty address would erase the local path, so the picture keeps its file instead.
    if (address.isEmpty())
        return;
    placeUploaded(_photos, tag, address);
    recount();
}

void IPhotosCell::_deletePhotos(int index)
{
    if (index < 0 || index >= _photos.size())
        return;
    // The tag is remembered rather than the index, because the question may stay open while an
    // upload finishes or the tiles are reordered. An upload keeps the tag when it replaces the
    // path, so the picture is still found.
    const QString tag = _photos[index].tag;
    auto remove = [self = QPointer<IPhotosCell>(this), tag] {
        if (!self)
            return;
        for (int i = 0; i < self->_photos.size(); ++i)
            if (self->_photos[i].tag == tag) {
                self->_photos.removeAt(i);
                self->_progress.remove(tag);
                self->recount();
                self->changed(PhotoOperation::delete_);
                return;
            }
    };
    if (_args.confirmDelete)
        ICommonAlertView::show({.title = QStringLiteral("温馨提示"), .message = QStringLiteral("是否确定删除该图片"),
                                .rightOnTap = remove});
    else
        remove();
}

void IPhotosCell::_deleteFiles(int index)
{
    if (index < 0 || index >= _files.size())
        return;
    const QString tag = _files[index].tag;
    auto remove = [self = QPointer<IPhotosCell>(this), tag] {
        if (!self)
            return;
        // Searched again at the moment of removal; when a reload has already dropped the document,
        // nothing happens and the owner is not told.
        for (int i = 0; i < self->_files.size(); ++i)
            if (self->_files[i].tag == tag) {
                self->_files.removeAt(i);
                self->recount();
                self->changed(PhotoOperation::delete_);
                return;
            }
    };
    if (_args.confirmDelete)
        ICommonAlertView::show({.title = QStringLiteral("温馨提示"), .message = QStringLiteral("是否确定删除文件"),
                                .rightOnTap = remove});
    else
        remove();
}

void IPhotosCell::movePhoto(int from, int to)
{
    if (!_args.canSort || from < 0 || from >= _photos.size() || to < 0 || to >= _photos.size() || from == to)
        return;
    // The target counts in the list after the removal, so the picture ends up exactly at that
    // index: A, B, C moved from 0 to 2 becomes B, C, A, and from 2 to 0 becomes C, A, B.
    const FileSource item = _photos.takeAt(from);
    _photos.insert(to, item);
    update();
    changed(PhotoOperation::sort);
}

void IPhotosCell::openBrowser(int index)
{
    IKeyboard::hide();
    IPhotosDispatcher::previewAssets(this, _photos, [this, index](const QStringList &paths) {
        // The paths arrive on a later turn of the event loop, when the cell may have been hidden;
        // the browser must not open over another page then.
        if (!isVisible())
            return;
        iShowCommonAlert(new IBrowserPhotosPage(paths, index), {.barrierDismissible = true});
    });
}

// --- geometry and painting ---

QSizeF IPhotosCell::tileSize() const
{
    return _args.itemSize.value_or(QSizeF(56, 56));
}

// Each slot is a tile plus 12 for the delete icon's overhang. One gap is added to the extent
// because n slots need only n - 1 gaps: a cell 360 wide has 344 inside, and (344 + 6) / (68 + 6)
// gives 4. At least 1 is returned, so tileRect never divides by zero.
int IPhotosCell::tilesPerLine(double extent) const
{
    const QSizeF t = tileSize();
    const double slot = (_args.scrollDirection == Qt::Horizontal ? t.width() : t.height()) + kCorner;
    return qMax(1, int((extent + kGap) / (slot + kGap)));
}

// Horizontal fills a line and then wraps, while vertical puts one tile on each line. The extra
// kCorner on top leaves room for the delete icon: the first tile starts at x 8, y 20.
QRectF IPhotosCell::tileRect(int index) const
{
    const QSizeF t = tileSize();
    const double sw = t.width() + kCorner, sh = t.height() + kCorner;
    int line = 0, pos = index;
    if (_args.scrollDirection == Qt::Horizontal) {
        const int per = tilesPerLine(width() - 16);
        line = index / per;
        pos = index % per;
        return QRectF(8 + pos * (sw + kGap), 8 + line * (sh + kGap) + kCorner, t.width(), t.height());
    }
    return QRectF(8, 8 + index * (sh + kGap) + kCorner, t.width(), t.height());
}

// Centred on the tile's top right corner, so three quarters of it lie outside the tile, in the
// room kept by kCorner. The area is 24 wide for the finger while the icon is drawn at 16.
QRectF IPhotosCell::deleteIconRect(int index) const
{
    const QRectF t = tileRect(index);
    return QRectF(t.right() - 12, t.top() - 12, 24, 24);
}

// The rows start below the last tile, counting the add tile, so they move when it appears or
// disappears. With no tile at all they start at the top margin.
QRectF IPhotosCell::fileRowRect(int index) const
{
    const int tiles = int(_photos.size()) + (showsAddTile() ? 1 : 0);
    const double top = tiles ? tileRect(tiles - 1).bottom() + 8 : 8;
    return QRectF(8, top + index * 36, width() - 16, 36);
}

QRectF IPhotosCell::fileDeleteRect(int index) const
{
    const QRectF r = fileRowRect(index);
    return QRectF(r.right() - 28, r.top() + 6, 24, 24);
}

// Repeats the arithmetic of tilesPerLine with w, because a layout asks about widths the cell does
// not have yet; both must stay in step with tileRect. At width 360, 5 default tiles take 2 lines:
// 16 + 2 * 68 + 6 = 158, and one document adds 36 + 8, making 202.
int IPhotosCell::heightForWidth(int w) const
{
    const int tiles = int(_photos.size()) + (showsAddTile() ? 1 : 0);
    const QSizeF t = tileSize();
    const double sh = t.height() + kCorner;
    int lines = 0;
    if (tiles) {
        if (_args.scrollDirection == Qt::Horizontal) {
            const double slot = t.width() + kCorner;
            const int per = qMax(1, int((w - 16 + kGap) / (slot + kGap)));
            lines = (tiles + per - 1) / per;
        } else {
            lines = tiles;
        }
    }
    return int(16 + lines * sh + qMax(0, lines - 1) * kGap + _files.size() * 36 + (_files.isEmpty() ? 0 : 8));
}

QSize IPhotosCell::sizeHint() const
{
    const int w = 360;
    return QSize(w, heightForWidth(w));
}

QPixmap IPhotosCell::placeholderOf(const QSize &px)
{
    const QString key = QStringLiteral("@placeholder@") + QString::number(px.width()) + QLatin1Char('x') + QString::number(px.height());
    if (const auto it = _pictures.constFind(key); it != _pictures.constEnd())
        return *it;
    const QImage img = IImage::loadImageProvider(QString());
    const QPixmap pm = img.isNull() ? QPixmap() : QPixmap::fromImage(img.scaled(px, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    _pictures.insert(key, pm);
    return pm;
}

QPixmap IPhotosCell::pictureOf(const FileSource &item, const QSize &px)
{
    // The size is part of the key, so a change of tile size or screen ratio makes a new scaled
    // copy. The source is too, so a picture is loaded anew once its path becomes an address.
    const QString key = item.src + QLatin1Char('@') + QString::number(px.width()) + QLatin1Char('x') +
                        QString::number(px.height());
    if (const auto it = _pictures.constFind(key); it != _pictures.constEnd())
        return *it;
    const bool web = !item.isLocalFile && item.src.trimmed().startsWith(QLatin1String("http"));
    QImage img;
    if (item.isLocalFile)
        img.load(item.src);
    else if (!item.src.trimmed().isEmpty())
        img = IImage::loadImageProvider(item.src, this); // the shared picture cache; repaints when it lands
    // Not stored under the picture's own key, so the next repaint asks the shared cache again and
    // finds the picture once it has landed.
    if (img.isNull() && web)
        return placeholderOf(px); // a web picture on its way or not to be had
    if (img.isNull()) {
        // Here the empty result is stored, so a file that cannot be read is not tried again on
        // every repaint.
        _pictures.insert(key, QPixmap());
        return {};
    }
    const QPixmap pm = QPixmap::fromImage(img.scaled(px, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    _pictures.insert(key, pm);
    return pm;
}

void IPhotosCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    const bool vice = _args.wherePhoto == WherePhoto::viceSetting;
    const QColor main = IColors::c_main_default();
    bool spinning = false; // a picture not yet uploaded keeps its ring turning, a failed one too
    for (int i = 0; i < _photos.size(); ++i) {
        const FileSource &item = _photos[i];
        QRectF r = tileRect(i);
        if (i == _dragFrom)
            r.moveCenter(_dragPos); // the tile follows the pointer while it is reordered
        p.save();
        if (vice) {
            QPainterPath clip;
            clip.addRoundedRect(r, 8, 8);
            p.setClipPath(clip);
            // The colour is drawn once per tag and kept; otherwise the background would change
            // with each repaint, many times a second while the ring turns.
            if (!_tileColors.contains(item.tag))
                _tileColors.insert(item.tag, IColors::randomColor());
            p.fillRect(r, _tileColors.value(item.tag));
        } else {
            p.setClipRect(r);
        }
        // Scaled for device pixels: a 56 tile on a screen of ratio 2 asks for 112, which keeps the
        // picture sharp.
        const QPixmap pm = pictureOf(item, r.size().toSize() * devicePixelRatioF());
        if (!pm.isNull()) {
            const QSizeF s = pm.deviceIndependentSize() / devicePixelRatioF();
            // The picture covers the whole tile and the clip cuts the overhang: 400 x 200 in a 56
            // tile is shown 112 x 56, centred, so 28 is lost on each side.
            const QSizeF shown = pm.size().scaled(r.size().toSize(), Qt::KeepAspectRatioByExpanding);
            Q_UNUSED(s)
            p.drawPixmap(QRectF(r.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), pm, pm.rect());
        }
        if (item.isLocalFile && _args.showUploading) {
            p.fillRect(r, QColor(0, 0, 0, 128));
            const QRectF ring(r.center() - QPointF(12, 12), QSizeF(24, 24));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt counts angles in sixteenths of a degree, counter-clockwise, so the minus sign
            // turns the ring clockwise. The span of 270 degrees leaves a quarter open, which makes
            // the turning visible.
            p.drawArc(ring, int(-_spinTurn * 360 * 16), 270 * 16);
            p.setPen(Qt::NoPen);
            spinning = true;
        }
        // The clip has to end before the frame and the icons are drawn, since the delete icon
        // reaches beyond the tile.
        p.restore();
        if (vice) {
            p.setPen(QPen(main, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
            p.setPen(Qt::NoPen);
            p.drawPixmap(QRectF(r.right() - 24, r.bottom() - 24, 24, 24).toRect(),
                         IImage::renderedSvg(QStringLiteral("icon_vice_img_select"), QSize(24, 24)));
        }
        if (_args.canDelete) {
            const QRectF d = deleteIconRect(i);
            p.drawPixmap(QRectF(d.center() - QPointF(8, 8), QSizeF(16, 16)).toRect(),
                         IImage::renderedSvg(QStringLiteral("icon_delete_photo"), QSize(16, 16)));
        }
    }
    if (showsAddTile()) {
        const QRectF r = tileRect(int(_photos.size()));
        if (vice) {
            QPen dash(main, 2);
            dash.setDashPattern({1.5, 1.5}); // 3 on, 3 off at width 2
            p.setPen(dash);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
            QFont f = font();
            // The label scales with the tile but not below 9 pixels: a height of 56 gives 7 and is
            // raised to 9, while 120 gives 15.
            f.setPixelSize(qMax(9, int(r.height() / 8)));
            p.setFont(f);
            p.setPen(main);
            const QString count = QString::number(_photos.size() + _files.size()) + QLatin1Char('/') +
                                  QString::number(_args.maxCount);
            p.drawText(r, Qt::AlignCenter, QStringLiteral("+\n上传图片(") + count + QLatin1Char(')'));
        } else {
            p.drawPixmap(r.toRect(), IImage::renderedSvg(QStringLiteral("icon_add_photo"), r.size().toSize()));
        }
    }
    QFont f = font();
    f.setPixelSize(14);
    p.setFont(f);
    for (int i = 0; i < _files.size(); ++i) {
        const QRectF r = fileRowRect(i);
        p.drawPixmap(QRectF(r.left(), r.center().y() - 8, 16, 16).toRect(),
                     IImage::renderedSvg(QStringLiteral("icon_link"), QSize(16, 16)));
        p.setPen(IColors::c_text_title());
        p.drawText(r.adjusted(24, 0, -36, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   IFile::getNameSubFileUrlHash(_files[i].src));
        const QRectF d = fileDeleteRect(i);
        p.drawPixmap(QRectF(d.center() - QPointF(8, 8), QSizeF(16, 16)).toRect(),
                     IImage::renderedSvg(QStringLiteral("icon_delete"), QSize(16, 16)));
    }
    // Painting decides whether the timer runs: each tick repaints, and the first paint without a
    // ring stops it. Any change that removes the last local picture therefore only has to call
    // update.
    if (spinning && !_spin->isActive())
        _spin->start();
    else if (!spinning)
        _spin->stop();
}

// Gives -1 for the gaps, the rows and the add tile, so the add tile can be neither dragged nor
// used as a drop target.
int IPhotosCell::tileAt(QPointF pt) const
{
    for (int i = 0; i < _photos.size(); ++i)
        if (tileRect(i).contains(pt))
            return i;
    return -1;
}

void IPhotosCell::mousePressEvent(QMouseEvent *e)
{
    _pressPos = e->position();
    _pressedTile = tileAt(_pressPos);
    if (_pressedTile >= 0 && _args.canSort)
        _longPress->start();
}

void IPhotosCell::mouseMoveEvent(QMouseEvent *e)
{
    // Before the tile is picked up, moving more than 8 pixels in total (dx plus dy) cancels the
    // long press, so a swipe does not start a reorder. Smaller trembling is allowed.
    if (_dragFrom >= 0) {
        _dragPos = e->position();
        update();
    } else if ((e->position() - _pressPos).manhattanLength() > 8) {
        _longPress->stop();
    }
}

void IPhotosCell::mouseReleaseEvent(QMouseEvent *e)
{
    _longPress->stop();
    const QPointF pt = e->position();
    if (_dragFrom >= 0) {
        const int from = _dragFrom;
        // Cleared before movePhoto, which calls the owner at once; by then isReordering is already
        // false.
        _dragFrom = -1;
        int to = tileAt(pt);
        // A tile dropped outside the others goes back to its place, as movePhoto does nothing when
        // both indexes are equal.
        if (to < 0)
            to = from;
        movePhoto(from, to);
        update();
        return;
    }
    // The delete icons are tested before the tiles because they overlap the tile's corner; in the
    // other order a tap there could open the browser. Each hit returns at once, since the handlers
    // can change the lists being walked.
    for (int i = 0; i < _photos.size(); ++i)
        if (_args.canDelete && deleteIconRect(i).contains(pt)) {
            _deletePhotos(i);
            return;
        }
    for (int i = 0; i < _files.size(); ++i)
        if (fileDeleteRect(i).contains(pt)) {
            _deleteFiles(i);
            return;
        }
    if (showsAddTile() && tileRect(int(_photos.size())).contains(pt)) {
        _pickerFiles();
        return;
    }
    const int tile = tileAt(pt);
    // Press and release must be on the same tile, so sliding from one picture to another opens
    // neither.
    if (tile >= 0 && tile == _pressedTile)
        openBrowser(tile);
}
