#pragma once
#include "ui/component/file_image/i_file.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

enum class BoxFit { fill, contain, cover, fitWidth, fitHeight, none, scaleDown };

// Where a picture comes from.
struct ImageSource {
    enum class Kind { empty, raster, svg, network, networkSvg } kind = Kind::empty;
    QString path; // resource path or web address
};

struct ImagePlaceholder {
    QString name;                          // empty: an empty box
    IFileFormat format = IFileFormat::png; // png/jpg: a shipped raster picture; svg: a white-tinted SVG
};

struct IImageArgs {
    std::optional<QColor> color;
    IFileFormat fileFormat = IFileFormat::png;
    BoxFit fit = BoxFit::contain;
    std::optional<QSizeF> iconSize;
    bool isSetAlignment = true;
    std::optional<IProject2ndFolder> project2ndFolder = IProject2ndFolder::other;
    std::optional<QSizeF> size;
    std::optional<ImagePlaceholder> placeholder;
    bool isSmall = false;
};

// A picture control: draws its source (or its placeholder while loading and on failure) with
// a fit and an optional tint. Rendered pictures are cached, so a thousand icons cost one render.
class IImageView : public QWidget {
    Q_OBJECT
public:
    IImageView(ImageSource source, const IImageArgs &args, std::optional<ImageSource> placeholder,
               QWidget *parent = nullptr);

    const ImageSource &source() const { return _source; }
    const std::optional<ImageSource> &placeholder() const { return _placeholder; }
    // What is drawn now: the source when it is loaded, else the placeholder.
    bool isShowingPlaceholder() const;
    std::optional<QColor> tint() const { return _tint; }
    QSize sizeHint() const override;

    void _networkArrived(const QByteArray &bytes);
    void _networkFailed();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage imageFor(const ImageSource &src, const std::optional<QColor> &tint, const QSize &px) const;
    static QString rasterFileFor(const QString &path, const QSize &px);
    QSizeF naturalSize(const ImageSource &src) const;

    ImageSource _source;
    std::optional<ImageSource> _placeholder;
    std::optional<QColor> _tint;
    std::optional<QColor> _placeholderTint;
    BoxFit _fit;
    std::optional<QSizeF> _iconSize;
    std::optional<QSizeF> _boxSize;
    bool _isSetAlignment;
    QByteArray _networkBytes;
    bool _networkLoaded = false;
};

// Raster pictures decoded once per process: a file per path, modification time and size (a changed
// file is read again), a web body per its bytes. Bounded by bytes; the least recently used go first.
class DecodedPictures {
public:
    static QImage file(const QString &path);
    // Starts decoding the file on a worker, unless it is decoded or being decoded; file() then
    // takes the worker's pixels (waiting for them if need be).
    static void decodeAhead(const QString &path);
    static QImage bytes(const QByteArray &body);
    // The file's size in pixels, read from its header when it has one (no decode).
    static QSize fileSize(const QString &path);
    // Full decodes done so far in this process (a file or a body read into pixels).
    static int decodes();
};

using PickedFileCallBack = std::function<void(std::optional<QString> file)>;

class IImage {
public:
    // A picked file for the same path; the picture is not re-encoded.
    static void compressAndGetFile(const QString &file, const PickedFileCallBack &done);
    // The bytes unchanged.
    static void compressWithList(const QByteArray &bytes, const std::function<void(QByteArray)> &done);
    // Opens the cropper on the picture ("编辑"; square-locked or free). Cancelling, an empty path
    // or a picture that does not open answer nullopt; else the cropped picture's file.
    static void croppedCompressImageForFile(const QString &path, bool isSquare, const PickedFileCallBack &done);

    static IImageView *asset(const QString &name, const IImageArgs &args = {}, QWidget *parent = nullptr);
    static IImageView *assetSvg(const QString &name, const IImageArgs &args = {}, QWidget *parent = nullptr);
    static IImageView *loadSvg(const QString &name, const IImageArgs &args = {}, QWidget *parent = nullptr);
    static IImageView *networkSvg(const QString &url, const IImageArgs &args = {}, QWidget *parent = nullptr);
    static IImageView *network(const QString &url, const IImageArgs &args = {}, QWidget *parent = nullptr);
    static IImageView *load(const QString &name, const IImageArgs &args = {}, QWidget *parent = nullptr);

    // A web name gives the cached picture once it has landed (a null image until then; target,
    // when given, is repainted as it loads and when it lands) and the placeholder once it failed.
    static QImage loadImageProvider(const QString &name, QWidget *target = nullptr);
    // What load shows now, for cells that paint themselves: the packaged png of a plain name; for a
    // web address (its small variant for iconSize with isSmall) the picture once it has landed; the
    // placeholder "icon_place_holder" while it loads, when it fails and for an empty name.
    static QImage loadPicture(const QString &name, const QSizeF &iconSize, bool isSmall, QWidget *target);
    static ImageSource loadSvgProvider(const QString &name);

    // Without an icon size the fixed icons take their own.
    static IImageView *mineBack(std::optional<QColor> color = std::nullopt, std::optional<QSizeF> iconSize = std::nullopt,
                                QWidget *parent = nullptr);
    static IImageView *mineClose(std::optional<QColor> color = std::nullopt, std::optional<QSizeF> iconSize = std::nullopt,
                                 BoxFit fit = BoxFit::contain, QWidget *parent = nullptr);
    static IImageView *mine3PointHorizontal(QWidget *parent = nullptr);

    // A shipped SVG of svg/other rendered at px (cached), for controls that paint icons themselves.
    static QPixmap renderedSvg(const QString &name, const QSize &px, const std::optional<QColor> &tint = std::nullopt);

    static QString _thumbnail(const QSizeF &iconSize, const QString &url);
    static std::optional<ImageSource> _pngOrSvgPlaceholder(const std::optional<ImagePlaceholder> &placeholder);

    // The web picture cache (memory and disk); tests point it at a private folder.
    static void setNetworkCacheFolder(const QString &folder);
    // For painted cells (no widget per row): the web picture at url once loaded, else a null
    // image. The first ask starts the load and target is repainted when it lands; a failed
    // address is not asked again until the cache folder changes.
    static QImage networkImage(const QString &url, QWidget *target);
    // The bytes of url's load so far and the total its server announced (0 when it announced
    // none); nullopt before the first report and once the picture has landed.
    static std::optional<std::pair<qint64, qint64>> networkProgress(const QString &url);
};
