/*
 * Loads, caches and draws pictures from shipped files, local files and the web. The IImage
 * functions turn a name or address into an ImageSource and either make an IImageView for it or
 * return an image for code that paints by itself. NetworkImages fetches each address once for the
 * controls and painted cells waiting on it. PictureStore keeps decoded pixels and sizes by a key
 * that changes with the file, and QPixmapCache keeps the finished drawing at its drawn size and
 * tint. Painting therefore goes from drawing to pixels to file or bytes, stopping at the first
 * that is there.
 */
#include "ui/component/file_image/i_image.h"

#include "common/config_center/app_settings.h"
#include "common/utils/check.h"
#include "ui/component/file_image/image_cropper.h"
#include "ui/view/helper_center/window_helper.h"

#include <QCache>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QStandardPaths>
#include <QtConcurrent>
#include "ui/view/base/svg_picture.h"
#include <cmath>
#include <limits>

namespace {
// From this many pixels on, a shipped picture is decoded ahead, on a worker (the sign-in picture's
// 550 × 810 is 0.45 M; icons stay far below).
constexpr qint64 kDecodedAheadPixels = 256 * 256;

// Loads web pictures once per address; every control waiting for an address gets the bytes.
class NetworkImages : public QObject {
public:
    // A child of the application, which deletes it together with its network manager; the pointer
    // is not to be used after that.
    static NetworkImages &instance()
    {
        static NetworkImages *n = new NetworkImages;
        return *n;
    }

    // The manager owns the disk cache and deletes the former one when a new one is set. What is
    // held in memory is forgotten with it, so nothing of the old folder is served and failed
    // addresses may be tried again. Loads under way still answer those who wait.
    void setFolder(const QString &folder)
    {
        auto *cache = new QNetworkDiskCache(&_nam);
        cache->setCacheDirectory(folder);
        cache->setMaximumCacheSize(200ll * 1024 * 1024);
        _nam.setCache(cache);
        _memory.clear();
        _decoded.clear();
        _failed.clear();
        _progress.clear();
    }

    bool failed(const QString &url) const { return _failed.contains(url); }
    // Nothing is returned for an address that has not reported yet or has loaded; a failed one
    // keeps its last numbers.
    std::optional<std::pair<qint64, qint64>> progress(const QString &url) const
    {
        const auto it = _progress.constFind(url);
        if (it == _progress.constEnd())
            return std::nullopt;
        return *it;
    }

    // Bytes in memory are delivered before this call returns, otherwise later through _waiting. An
    // earlier failure is not looked at, so a newly made control tries the address again, unlike a
    // painted cell in decoded().
    void request(const QString &url, IImageView *view)
    {
        if (const QByteArray *b = _memory.object(url)) {
            view->_networkArrived(*b);
            return;
        }
        _waiting[url].append(QPointer<IImageView>(view));
        fetch(url);
    }

    // Painted cells ask for the decoded picture; target repaints when it lands.
    QImage decoded(const QString &url, QWidget *target)
    {
        if (const QImage *img = _decoded.object(url))
            return *img;
        // Bytes fetched for a control serve painted cells too; they are decoded here on first need
        // instead of being fetched again.
        if (const QByteArray *b = _memory.object(url)) {
            QImage img = QImage::fromData(*b);
            if (!img.isNull())
                _decoded.insert(url, new QImage(img), int(std::max<qsizetype>(1, img.sizeInBytes() / 1024)));
            else
                _failed.insert(url); // a body that is no picture is a failed load
            return img;
        }
        // Painted cells ask on each repaint, so without this stop a broken address would be loaded
        // again and again.
        if (_failed.contains(url))
            return {};
        // Without a target the load still starts, but nobody is told to repaint when it ends.
        if (target) {
            QList<QPointer<QWidget>> &waiting = _targets[url];
            if (!waiting.contains(target)) // asked again on every repaint while it loads
                waiting.append(QPointer<QWidget>(target));
        }
        fetch(url);
        return {};
    }

private:
    // One request runs per address; later askers only join the waiting lists, which is why callers
    // add themselves before or regardless of this call.
    void fetch(const QString &url)
    {
        if (_inFlight.contains(url))
            return;
        _inFlight.insert(url);
        QNetworkRequest req{QUrl(url)};
        // A copy on disk is used even when it is out of date, and the web is asked only without
        // one. Redirects may go from http to https but not back.
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = _nam.get(req);
        connect(reply, &QNetworkReply::downloadProgress, this, [this, url](qint64 received, qint64 total) {
            // The total is -1 when the server announces none; it is kept as 0, so 5000 bytes of an
            // unknown length read {5000, 0}.
            _progress.insert(url, {received, qMax<qint64>(0, total)});
            for (const QPointer<QWidget> &t : _targets.value(url))
                if (t)
                    t->update();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
            reply->deleteLater();
            // Cleared before anyone is told, so that a receiver asking for the same address again
            // can start a new load.
            _inFlight.remove(url);
            const bool ok = reply->error() == QNetworkReply::NoError;
            const QByteArray body = ok ? reply->readAll() : QByteArray();
            // An answer without error but with no bytes is treated as a failure. The bytes are
            // stored before the waiters hear of them, so a repaint finds them in memory.
            if (ok && !body.isEmpty()) {
                _memory.insert(url, new QByteArray(body), int(std::max<qsizetype>(1, body.size() / 1024)));
                _progress.remove(url);
            } else {
                _failed.insert(url); // painted cells do not ask again on every repaint
            }
            // The list is taken out of the hash before the calls, so a view that asks again while
            // being answered joins a fresh list. Views deleted meanwhile read as null and are
            // passed over.
            const auto views = _waiting.take(url);
            for (const QPointer<IImageView> &v : views) {
                if (!v)
                    continue;
                if (ok && !body.isEmpty())
                    v->_networkArrived(body);
                else
                    v->_networkFailed();
            }
            const auto targets = _targets.take(url);
            for (const QPointer<QWidget> &t : targets)
                if (t)
                    t->update();
        });
    }

private:
    NetworkImages() : QObject(QCoreApplication::instance())
    {
        setFolder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images"));
        _memory.setMaxCost(32 * 1024); // in KiB
    }
    QNetworkAccessManager _nam;
    QCache<QString, QByteArray> _memory;
    QHash<QString, QList<QPointer<IImageView>>> _waiting;
    QHash<QString, QList<QPointer<QWidget>>> _targets;
    // Costs are counted in KiB here as well, which makes the limit 16 MiB of decoded pixels.
    QCache<QString, QImage> _decoded{16 * 1024};
    QSet<QString> _inFlight;
    QSet<QString> _failed;
    QHash<QString, std::pair<qint64, qint64>> _progress; // of loads under way and failed ones
};

// The size at which a picture is drawn for a box. For 200 × 100 in 50 × 50: contain and fitWidth
// give 50 × 25, cover and fitHeight 100 × 50, fill 50 × 50, none 200 × 100. scaleDown acts as none
// when the picture fits and as contain when it does not. An empty size on either side returns the
// box, which also avoids dividing by zero.
QSizeF fitted(BoxFit fit, const QSizeF &src, const QSizeF &box)
{
    if (src.isEmpty() || box.isEmpty())
        return box;
    switch (fit) {
    case BoxFit::fill: return box;
    case BoxFit::contain: return src.scaled(box, Qt::KeepAspectRatio);
    case BoxFit::cover: return src.scaled(box, Qt::KeepAspectRatioByExpanding);
    case BoxFit::fitWidth: return QSizeF(box.width(), src.height() * box.width() / src.width());
    case BoxFit::fitHeight: return QSizeF(src.width() * box.height() / src.height(), box.height());
    case BoxFit::none: return src;
    case BoxFit::scaleDown:
        return (src.width() <= box.width() && src.height() <= box.height()) ? src
                                                                             : src.scaled(box, Qt::KeepAspectRatio);
    }
    return box;
}

// Replaces each colour by the tint and keeps the shape: SourceIn scales the tint by the alpha
// already there. The image therefore has to carry an alpha channel, or the whole rectangle is
// filled.
QImage tinted(QImage img, const std::optional<QColor> &tint)
{
    if (!tint || img.isNull())
        return img;
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(img.rect(), *tint);
    return img;
}

bool isHttp(const QString &s) { return s.startsWith(QLatin1String("http")); }

// path, modification time and size: a file written again is a new key.
QString fileStamp(const QString &path)
{
    const QFileInfo info(path);
    return path + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') +
           QString::number(info.size());
}

// What has been decoded in this process, shared by the controls and the DecodedPictures functions.
// Its maps have no lock; the worker in decodeAhead() only returns an image and does not touch
// them.
struct PictureStore {
    static PictureStore &instance()
    {
        static PictureStore s;
        return s;
    }
    QCache<QString, QImage> images{48 * 1024}; // in KiB
    QHash<QString, QSize> sizes;
    // Files decoded on a worker, by the same key, until the first read of the file takes them.
    QHash<QString, QFuture<QImage>> decoding;
    // Keys once handed to a worker. They stay after the image is taken, so a large file is decoded
    // ahead only once.
    QSet<QString> decodedAhead;
    int decodes = 0;

    // The cache owns its own QImage and may drop it at once when it costs too much; the returned
    // one shares the pixels and stays valid. The cost is at least 1, so unreadable pictures with 0
    // bytes count too.
    QImage keep(const QString &key, QImage img)
    {
        ++decodes;
        // A file that does not read is kept too: its key changes when it is written.
        images.insert(key, new QImage(img), int(std::max<qsizetype>(1, img.sizeInBytes() / 1024)));
        return img;
    }
};

// A picture decoded only to be drawn scaled is not kept past this many bytes: what is kept of it is
// its drawing at the size drawn (QPixmapCache), not every pixel of the file besides.
constexpr qsizetype kKeptToDrawBytes = 1024 * 1024;

// The file's pixels, kept for the next call unless they take more than keptBytes.
QImage decodedFile(const QString &path, qsizetype keptBytes)
{
    PictureStore &store = PictureStore::instance();
    const QString key = fileStamp(path);
    if (const QImage *img = store.images.object(key))
        return *img;
    QImage img;
    // Waits for the worker if it is still busy. The entry is removed, so the pixels are then held
    // only by the caller and, if small enough, by the store.
    if (const auto ahead = store.decoding.constFind(key); ahead != store.decoding.constEnd()) {
        img = ahead->result(); // a decode not yet begun runs here instead
        store.decoding.erase(ahead);
    } else {
        img.load(path);
    }
    // Noted even when the pixels are not kept, so fileSize() need not open the file again.
    if (!img.isNull())
        store.sizes.insert(key, img.size());
    // A 550 × 810 picture at 4 bytes a pixel takes 1,782,000 bytes, more than the 1,048,576 of
    // kKeptToDrawBytes: it is returned but not stored. decodes counts it either way.
    if (img.sizeInBytes() <= keptBytes)
        return store.keep(key, img);
    ++store.decodes;
    return img;
}

// A list in the settings replaces the fallback completely, even an empty one; only a value that is
// no list leaves the fallback in force.
QStringList hostFragments(const char *key, const QStringList &fallback)
{
    const Json v = AppSettings::value(key);
    if (!v.is_array())
        return fallback;
    QStringList out;
    for (const Json &item : v)
        out.append(Check::checkStringValue(item));
    return out;
}

bool onHost(const QString &url, const QStringList &fragments)
{
    // Each text contains the empty string, so an empty entry in the settings would match every
    // address if it were not skipped.
    for (const QString &f : fragments)
        if (!f.isEmpty() && url.contains(f))
            return true;
    return false;
}
} // namespace

IImageView::IImageView(ImageSource source, const IImageArgs &args, std::optional<ImageSource> placeholder,
                       QWidget *parent)
    : QWidget(parent), _source(std::move(source)), _placeholder(std::move(placeholder)), _tint(args.color),
      _fit(args.fit), _iconSize(args.iconSize), _boxSize(args.size), _isSetAlignment(args.isSetAlignment)
{
    // Clicks go through to the widget underneath, so a picture on a button does not swallow its
    // taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An SVG placeholder is drawn white, whatever format its name was handed with.
    if (_placeholder && _placeholder->kind == ImageSource::Kind::svg)
        _placeholderTint = QColor(Qt::white);
    // A web picture without size or icon size has no extent to offer yet; it is left to the layout
    // instead of being fixed at nothing.
    const QSize hint = sizeHint();
    if (!hint.isEmpty())
        setFixedSize(hint);
    // The bytes may arrive inside this very call when they are in memory, so it has to come after
    // the members that _networkArrived() reads are set.
    if (_source.kind == ImageSource::Kind::network || _source.kind == ImageSource::Kind::networkSvg)
        NetworkImages::instance().request(_source.path, this);
    // A large picture is decoded on a worker from the moment its control is made, while the rest
    // of its page is made: the file its own size needs on this screen, which is the one drawn
    // unless its box makes it larger.
    if (_source.kind == ImageSource::Kind::raster) {
        const QSize own = DecodedPictures::fileSize(_source.path);
        // 550 × 810 makes 445,500 pixels, above the limit of 65,536, while a 160 × 120 icon with
        // 19,200 is left for its first paint. On a screen of ratio 2 the size asked for is 1100 ×
        // 1620, which selects the @2x file where there is one.
        if (qint64(own.width()) * own.height() >= kDecodedAheadPixels) {
            const qreal dpr = devicePixelRatioF();
            DecodedPictures::decodeAhead(
                rasterFileFor(_source.path, QSize(int(std::ceil(own.width() * dpr)), int(std::ceil(own.height() * dpr)))));
        }
    }
}

// Files count as shown from the start, so an unreadable one draws nothing rather than its
// placeholder. Web sources wait for _networkLoaded.
bool IImageView::isShowingPlaceholder() const
{
    switch (_source.kind) {
    case ImageSource::Kind::empty: return true;
    case ImageSource::Kind::network:
    case ImageSource::Kind::networkSvg: return !_networkLoaded;
    default: return false;
    }
}

// Drawing a small 8 × 8 probe tests the bytes by the same path that paintEvent() takes, for SVG
// and raster alike. For a raster body the decoded pixels stay in the store, so the first real
// paint usually only has to scale them.
void IImageView::_networkArrived(const QByteArray &bytes)
{
    _networkBytes = bytes;
    _networkLoaded = true;
    // A body that does not decode is a failure: the placeholder stays.
    if (imageFor(_source, _tint, QSize(8, 8)).isNull()) {
        _networkLoaded = false;
        _networkBytes.clear();
    }
    update();
}

// There is nothing to record: _networkLoaded is still false, and the repaint draws the placeholder
// if there is one.
void IImageView::_networkFailed() { update(); }

// The size a source has by itself, with file pixels taken as layout units. Sizes of SVG files are
// remembered by path for the life of the process, as reading one means parsing the file. Web
// sources give an empty size, for which paintEvent() puts in the box.
QSizeF IImageView::naturalSize(const ImageSource &src) const
{
    if (src.kind == ImageSource::Kind::raster)
        return QSizeF(DecodedPictures::fileSize(src.path));
    if (src.kind == ImageSource::Kind::svg) {
        static QHash<QString, QSizeF> sizes;
        auto it = sizes.constFind(src.path);
        if (it != sizes.constEnd())
            return *it;
        const QSizeF s(SvgPicture(src.path).defaultSize());
        sizes.insert(src.path, s);
        return s;
    }
    return QSizeF();
}

// The box size wins over the icon size, and that over the file's own. Fractions are rounded up,
// 20.2 to 21, so the picture is not cut at the edge.
QSize IImageView::sizeHint() const
{
    QSizeF s;
    if (_boxSize)
        s = *_boxSize;
    else if (_iconSize)
        s = *_iconSize;
    else
        s = naturalSize(_source);
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

// Gives the source drawn at exactly px device pixels and tinted, or a null image when px is empty
// or the source does not read. Failures are not put into QPixmapCache, so a later call tries
// again. For web sources the current _networkBytes are used, which have to be set before the call.
QImage IImageView::imageFor(const ImageSource &src, const std::optional<QColor> &tint, const QSize &px) const
{
    if (px.isEmpty())
        return QImage();
    const bool network = src.kind == ImageSource::Kind::network || src.kind == ImageSource::Kind::networkSvg;
    const bool svg = src.kind == ImageSource::Kind::svg || src.kind == ImageSource::Kind::networkSvg;
    const QString file = network || svg ? src.path : rasterFileFor(src.path, px);
    // A file's rendering follows the file: written again, it is rendered again.
    const QString origin =
        network ? QString::number(qHash(_networkBytes)) : (svg ? src.path : fileStamp(file));
    // Origin, size and tint decide the drawing, so each has to be in the key: a 24 × 24 icon in
    // opaque red at ratio 2 ends in "|48x48|ffff0000", an untinted one in "|48x48|".
    const QString key = origin + QLatin1Char('|') +
                        QString::number(px.width()) + QLatin1Char('x') + QString::number(px.height()) +
                        QLatin1Char('|') + (tint ? QString::number(tint->rgba(), 16) : QString());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached.toImage();
    QImage img;
    if (svg) {
        SvgPicture r;
        if (network)
            r.load(_networkBytes);
        else
            r.load(src.path);
        if (!r.isValid())
            return QImage();
        img = QImage(px, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        r.render(&p, QRectF(QPointF(0, 0), QSizeF(px)));
    } else {
        // Large files are decoded without being kept, since their drawing goes into QPixmapCache
        // below; web bytes go to the store whatever their size.
        const QImage raw = network ? DecodedPictures::bytes(_networkBytes) : decodedFile(file, kKeptToDrawBytes);
        if (raw.isNull())
            return QImage();
        // An opaque picture is scaled as it was decoded: the premultiplied copy of its every pixel
        // changes none of them.
        const bool opaque = !raw.hasAlphaChannel() && !tint && raw.depth() == 32;
        // px already carries the proportions worked out by fitted(), and BoxFit::fill is meant to
        // distort, so the ratio is not kept a second time here.
        img = (opaque ? raw : raw.convertToFormat(QImage::Format_ARGB32_Premultiplied))
                  .scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Tinting comes after scaling, on the fewer pixels of the drawing when a large picture is
    // drawn small.
    img = tinted(img, tint);
    QPixmapCache::insert(key, QPixmap::fromImage(img));
    return img;
}

QString IImageView::rasterFileFor(const QString &path, const QSize &px)
{
    // A shipped picture may have a second file of twice its pixels beside it (name@2x.png): that
    // one is decoded only where the picture is drawn larger than the first file.
    static QHash<QString, QString> sharper;
    auto it = sharper.constFind(path);
    if (it == sharper.constEnd()) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString twice = dot > 0 ? path.left(dot) + QStringLiteral("@2x") + path.mid(dot) : QString();
        // An empty entry remembers that there is no second file, so the disk is asked once per
        // path. A file added later is not noticed until the program starts again.
        it = sharper.insert(path, !twice.isEmpty() && QFileInfo::exists(twice) ? twice : QString());
    }
    if (it->isEmpty())
        return path;
    const QSize own = DecodedPictures::fileSize(path);
    return px.width() > own.width() || px.height() > own.height() ? *it : path;
}

// Picks source or placeholder, works out the drawn size in layout units, gets that drawing in
// device pixels and centres it in the control. The placeholder uses the same fit and icon size but
// its own tint.
void IImageView::paintEvent(QPaintEvent *)
{
    const bool ph = isShowingPlaceholder();
    const ImageSource *src = ph ? (_placeholder ? &*_placeholder : nullptr) : &_source;
    if (!src || src->kind == ImageSource::Kind::empty)
        return;
    const QSizeF box = QSizeF(size());
    // Without a size of its own, as for web pictures, the source is taken to have the shape of the
    // box, so contain and cover both fill it.
    QSizeF natural = naturalSize(*src);
    if (natural.isEmpty())
        natural = box;
    QSizeF target;
    // A shipped raster picture without an icon size keeps its own size, centred in its box.
    const bool ownSize = src->kind == ImageSource::Kind::raster && !ph;
    // With _isSetAlignment the picture is fitted to the icon size, else to a given box, else to
    // its own size. A 160 × 120 raster file in a 300 × 300 box without an icon size stays 160 ×
    // 120 and lands at (70, 90). Without _isSetAlignment the whole control is the box.
    if (_isSetAlignment)
        target = fitted(_fit, natural, _iconSize ? *_iconSize : (_boxSize && !ownSize ? box : natural));
    else
        target = fitted(_fit, natural, box);
    // Rendering at device pixels keeps the picture sharp on dense screens: 25 units at ratio 1.5
    // are 37.5 pixels, so 38 are drawn and painted back into 25 units.
    const qreal dpr = devicePixelRatioF();
    const QImage img = imageFor(*src, ph ? _placeholderTint : _tint,
                                QSize(int(std::ceil(target.width() * dpr)), int(std::ceil(target.height() * dpr))));
    if (img.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(rect());
    // Offsets become negative when the drawing is larger than the box: 100 wide in a box of 50
    // starts at -25, and the clip cuts both sides evenly.
    const QRectF at(QPointF((box.width() - target.width()) / 2, (box.height() - target.height()) / 2), target);
    p.drawImage(at, img);
}

// Removes the per-picture limit used for drawing, so the pixels are offered to the store whatever
// their size; only the store's total of 48 MiB still applies.
QImage DecodedPictures::file(const QString &path) { return decodedFile(path, std::numeric_limits<qsizetype>::max()); }

// Returns at once; the first decodedFile() call for the same file state collects the result. It
// does nothing if the pixels are there, on their way, or were decoded ahead before.
void DecodedPictures::decodeAhead(const QString &path)
{
    PictureStore &store = PictureStore::instance();
    const QString key = fileStamp(path);
    // Once a process: later controls paint from the drawing at their size, or read the file then.
    if (store.images.contains(key) || store.decoding.contains(key) || store.decodedAhead.contains(key))
        return;
    store.decodedAhead.insert(key);
    // The worker gets a copy of the path and hands back an image. Storing it is left to
    // decodedFile(), which keeps the shared maps out of the worker.
    store.decoding.insert(key, QtConcurrent::run([path] {
        QImage img;
        img.load(path);
        return img;
    }));
}

// Equal bodies share one decoded image, whichever address they came from. A body that does not
// decode is remembered as a null image, so it is not tried on each paint.
QImage DecodedPictures::bytes(const QByteArray &body)
{
    PictureStore &store = PictureStore::instance();
    const QString key = QStringLiteral("bytes|") + QString::number(qHash(body)) + QLatin1Char('|') +
                        QString::number(body.size());
    if (const QImage *img = store.images.object(key))
        return *img;
    QImage img;
    img.loadFromData(body);
    return store.keep(key, img);
}

// Usually reads only the header, so layouts can ask for sizes without decoding. For a missing file
// the header gives nothing and the load fails; 0 × 0 is then remembered under that key until the
// file appears and changes it.
QSize DecodedPictures::fileSize(const QString &path)
{
    PictureStore &store = PictureStore::instance();
    const QString key = fileStamp(path);
    auto it = store.sizes.constFind(key);
    if (it != store.sizes.constEnd())
        return *it;
    QImageReader reader(path);
    QSize s = reader.size();
    // A format without a size in its header, or a turned picture: the decoded picture says.
    if (!s.isValid() || reader.transformation() != QImageIOHandler::TransformationNone)
        s = file(path).size();
    store.sizes.insert(key, s);
    return s;
}

int DecodedPictures::decodes() { return PictureStore::instance().decodes; }

// Has no placeholder: args.placeholder is not used here.
IImageView *IImage::asset(const QString &name, const IImageArgs &args, QWidget *parent)
{
    const QString path =
        IFile::resourcePath(IFile::getProjectFilePath(name, IProject1stFolder::image, args.fileFormat,
                                                      args.project2ndFolder));
    return new IImageView(ImageSource{ImageSource::Kind::raster, path}, args, std::nullopt, parent);
}

// Always returns a source. No placeholder, or one without a name, gives a default ImageSource;
// otherwise the format decides between the svg and the image folder, in both cases under other.
std::optional<ImageSource> IImage::_pngOrSvgPlaceholder(const std::optional<ImagePlaceholder> &placeholder)
{
    if (!placeholder || placeholder->name.isEmpty())
        return ImageSource{};
    if (placeholder->format == IFileFormat::svg)
        return ImageSource{ImageSource::Kind::svg,
                           IFile::resourcePath(IFile::getProjectFilePath(placeholder->name, IProject1stFolder::svg,
                                                                         IFileFormat::svg, IProject2ndFolder::other))};
    return ImageSource{ImageSource::Kind::raster,
                       IFile::resourcePath(IFile::getProjectFilePath(placeholder->name, IProject1stFolder::image,
                                                                     placeholder->format, IProject2ndFolder::other))};
}

// The SVG functions show the SVG of their placeholder's name, whatever format it was handed with.
static std::optional<ImagePlaceholder> asSvg(std::optional<ImagePlaceholder> placeholder)
{
    // Works on a copy, so the caller's arguments keep their format.
    if (placeholder)
        placeholder->format = IFileFormat::svg;
    return placeholder;
}

IImageView *IImage::assetSvg(const QString &name, const IImageArgs &args, QWidget *parent)
{
    auto ph = _pngOrSvgPlaceholder(asSvg(args.placeholder));
    // An empty name would still form a path ending in "/.svg"; the default source leads to the
    // placeholder instead.
    if (name.isEmpty())
        return new IImageView(ImageSource{}, args, ph, parent);
    const QString path = IFile::resourcePath(
        IFile::getProjectFilePath(name, IProject1stFolder::svg, IFileFormat::svg, args.project2ndFolder));
    return new IImageView(ImageSource{ImageSource::Kind::svg, path}, args, ph, parent);
}

// Trimmed before the test, so an address with a leading blank is still taken as one.
IImageView *IImage::loadSvg(const QString &name, const IImageArgs &args, QWidget *parent)
{
    const QString n = name.trimmed();
    return isHttp(n) ? networkSvg(n, args, parent) : assetSvg(n, args, parent);
}

IImageView *IImage::networkSvg(const QString &url, const IImageArgs &args, QWidget *parent)
{
    auto ph = _pngOrSvgPlaceholder(asSvg(args.placeholder));
    if (url.isEmpty())
        return new IImageView(ImageSource{}, args, ph, parent);
    return new IImageView(ImageSource{ImageSource::Kind::networkSvg, url}, args, ph, parent);
}

// Shows a web picture, with the standard placeholder icon unless another is given. A placeholder
// marked as svg is looked up as the png of the same name. Text that does not start with "http" is
// not requested, and the control stays on its placeholder.
IImageView *IImage::network(const QString &url, const IImageArgs &args, QWidget *parent)
{
    const ImagePlaceholder ph = args.placeholder.value_or(ImagePlaceholder{QStringLiteral("icon_place_holder")});
    ImagePlaceholder raster = ph;
    if (raster.format == IFileFormat::svg)
        raster.format = IFileFormat::png;
    const auto placeholder = _pngOrSvgPlaceholder(raster);
    const QString u = url.trimmed();
    if (!isHttp(u))
        return new IImageView(ImageSource{}, args, placeholder, parent);
    // The size is added only when both isSmall and an icon size are given. The result is an
    // address of its own, loaded and cached apart from the full picture.
    const QString address = (args.isSmall && args.iconSize) ? _thumbnail(*args.iconSize, u) : u;
    return new IImageView(ImageSource{ImageSource::Kind::network, address}, args, placeholder, parent);
}

// A name is looked up in the folder other, whatever folder args names; an address or an empty name
// goes to network(), which shows the placeholder for the empty one.
IImageView *IImage::load(const QString &name, const IImageArgs &args, QWidget *parent)
{
    const QString n = name.trimmed();
    if (!n.isEmpty() && !isHttp(n)) {
        IImageArgs a = args;
        a.project2ndFolder = IProject2ndFolder::other;
        return asset(n, a, parent);
    }
    return network(n, args, parent);
}

static QImage packagedPng(const QString &name)
{
    return DecodedPictures::file(IFile::resourcePath(
        IFile::getProjectFilePath(name, IProject1stFolder::image, IFileFormat::png, IProject2ndFolder::other)));
}

static QImage placeholderPng() { return packagedPng(QStringLiteral("icon_place_holder")); }

// For code that paints by itself. While a web picture loads, the answer is a null image and target
// is repainted once it lands; the placeholder comes only for an empty name or after a failure. A
// caller has to expect null images and ask again on each paint.
QImage IImage::loadImageProvider(const QString &name, QWidget *target)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return placeholderPng();
    if (isHttp(n)) {
        QImage web = networkImage(n, target);
        if (!web.isNull())
            web.setDevicePixelRatio(1);
        else if (NetworkImages::instance().failed(n))
            return placeholderPng();
        return web;
    }
    return packagedPng(n);
}

// Unlike loadImageProvider(), this gives the placeholder while a web picture is still loading as
// well as after a failure, so painted cells are not left blank in between.
QImage IImage::loadPicture(const QString &name, const QSizeF &iconSize, bool isSmall, QWidget *target)
{
    const QString n = name.trimmed();
    if (!n.isEmpty() && !isHttp(n))
        return packagedPng(n);
    if (isHttp(n)) {
        const QImage web = networkImage(isSmall && !iconSize.isEmpty() ? _thumbnail(iconSize, n) : n, target);
        if (!web.isNull())
            return web;
    }
    return placeholderPng();
}

// Only names the source; nothing is loaded or checked here.
ImageSource IImage::loadSvgProvider(const QString &name)
{
    if (isHttp(name.trimmed()))
        return ImageSource{ImageSource::Kind::networkSvg, name.trimmed()};
    return ImageSource{ImageSource::Kind::svg,
                       IFile::resourcePath(IFile::getProjectFilePath(name, IProject1stFolder::svg, IFileFormat::svg,
                                                                     IProject2ndFolder::other))};
}

IImageView *IImage::mineBack(std::optional<QColor> color, std::optional<QSizeF> iconSize, QWidget *parent)
{
    return assetSvg(QStringLiteral("icon_back"), {.color = color, .iconSize = iconSize}, parent);
}

IImageView *IImage::mineClose(std::optional<QColor> color, std::optional<QSizeF> iconSize, BoxFit fit, QWidget *parent)
{
    return assetSvg(QStringLiteral("icon_close"), {.color = color, .fit = fit, .iconSize = iconSize}, parent);
}

IImageView *IImage::mine3PointHorizontal(QWidget *parent)
{
    return assetSvg(QStringLiteral("icon_3point_horizontal"), {}, parent);
}

// Asks the picture's host for a smaller version, for the hosts known from the settings or the
// defaults; other addresses come back unchanged. An icon of 40.7 × 30 asks for 40 × 30, as
// fractions are cut off. On the second kind of host "a.png" becomes
// "a.png?imageView2/2/w/40/h/30/q/99", and "a.png?x=1" gets the same after "&". An address that
// already asks for a scaled version is not extended twice.
QString IImage::_thumbnail(const QSizeF &iconSize, const QString &url)
{
    const QString w = QString::number(qlonglong(iconSize.width()));
    const QString h = QString::number(qlonglong(iconSize.height()));
    static const QStringList ks3Default{QStringLiteral("ks3-cn-"), QStringLiteral("ksyuncs.com")};
    static const QStringList cosDefault{QStringLiteral("myqcloud.com")};
    // Read on every call, so a change in the settings counts from the next picture on.
    const QStringList ks3 = hostFragments("image_host_ks3", ks3Default);
    const QStringList cos = hostFragments("image_host_cos", cosDefault);
    const QStringList own = hostFragments("image_host_own", {});
    if (onHost(url, ks3)) {
        if (!url.contains(QLatin1String("@base@tag=imgScale")))
            return url + QStringLiteral("@base@tag=imgScale&m=1&q=99&w=") + w + QStringLiteral("&h=") + h;
        return url;
    }
    // An address that already carries a query gets the size as one more parameter.
    const QString view = (url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) +
                         QStringLiteral("imageView2/2/w/") + w + QStringLiteral("/h/") + h + QStringLiteral("/q/99");
    if (onHost(url, cos) || onHost(url, own)) {
        if (!url.contains(QLatin1String("imageView2")))
            return url + view;
        return url;
    }
    return url;
}

// Draws a shipped SVG of the folder other for code that needs a pixmap; px is in device pixels.
// The key and the drawing match those of IImageView::imageFor() for an SVG file, so the two share
// cache entries. A change to one has to be made in the other, or either may be handed the wrong
// drawing.
QPixmap IImage::renderedSvg(const QString &name, const QSize &px, const std::optional<QColor> &tint)
{
    if (px.isEmpty())
        return QPixmap();
    const QString path = IFile::resourcePath(
        IFile::getProjectFilePath(name, IProject1stFolder::svg, IFileFormat::svg, IProject2ndFolder::other));
    const QString key = path + QLatin1Char('|') + QString::number(px.width()) + QLatin1Char('x') +
                        QString::number(px.height()) + QLatin1Char('|') +
                        (tint ? QString::number(tint->rgba(), 16) : QString());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    SvgPicture r(path);
    if (!r.isValid())
        return QPixmap();
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed on and copied for tinting.
        QPainter p(&img);
        r.render(&p, QRectF(QPointF(0, 0), QSizeF(px)));
    }
    const QPixmap pm = QPixmap::fromImage(tinted(img, tint));
    QPixmapCache::insert(key, pm);
    return pm;
}

void IImage::setNetworkCacheFolder(const QString &folder) { NetworkImages::instance().setFolder(folder); }

// Null means no web address, still loading or failed; failed() in NetworkImages tells the last
// case apart.
QImage IImage::networkImage(const QString &url, QWidget *target)
{
    if (!isHttp(url))
        return {};
    return NetworkImages::instance().decoded(url, target);
}

// Kept under the address actually requested, so the progress of a thumbnail is found only by the
// thumbnail's address.
std::optional<std::pair<qint64, qint64>> IImage::networkProgress(const QString &url)
{
    return NetworkImages::instance().progress(url.trimmed());
}

void IImage::compressAndGetFile(const QString &file, const PickedFileCallBack &done)
{
    if (done)
        done(file);
}

void IImage::compressWithList(const QByteArray &bytes, const std::function<void(QByteArray)> &done)
{
    if (done)
        done(bytes);
}

// Lets the user crop a picture file and answers with the path of a new file; the chosen file is
// not changed. An empty path, an unreadable picture, a cancelled dialog and a failed save all
// answer with no path. The two early failures answer before the call returns, the rest only once
// the dialog has closed.
void IImage::croppedCompressImageForFile(const QString &path, bool isSquare, const PickedFileCallBack &done)
{
    // Wraps done so that each way out can answer without checking whether a callback was given.
    auto answer = [done](std::optional<QString> file) {
        if (done)
            done(std::move(file));
    };
    if (path.isEmpty())
        return answer(std::nullopt);
    QImageReader reader(path);
    // Applies the turn stored in the file, so a photo taken sideways is cropped and saved upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return answer(std::nullopt);
    auto *cropper = new ImageCropper(image, isSquare, WindowHelper::mainWindow());
    cropper->setAttribute(Qt::WA_DeleteOnClose);
    // A png stays a png and keeps its transparency; other formats are saved as jpg. The suffix in
    // the name makes save() choose the format. "a.b.PNG" becomes "a.b_" plus the current
    // milliseconds plus ".png", so repeated crops of one picture get names of their own.
    const QString suffix = QFileInfo(path).suffix().toLower() == QLatin1String("png") ? QStringLiteral("png")
                                                                                     : QStringLiteral("jpg");
    const QString base = QFileInfo(path).completeBaseName();
    // The cropper is sender and context at once and is still there in this slot; it deletes itself
    // afterwards because of WA_DeleteOnClose, so nothing may keep it.
    QObject::connect(cropper, &QDialog::finished, cropper, [cropper, answer, suffix, base](int result) {
        if (result != QDialog::Accepted)
            return answer(std::nullopt);
        QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath();
        folder += QStringLiteral("/cropped");
        QDir().mkpath(folder);
        const QString out = folder + QLatin1Char('/') + base + QLatin1Char('_') +
                            QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('.') + suffix;
        if (!cropper->cropped().save(out, nullptr, 95))
            return answer(std::nullopt);
        compressAndGetFile(out, answer);
    });
    // Opens the dialog without waiting for it, so the result can only come through the slot above.
    cropper->open();
}
