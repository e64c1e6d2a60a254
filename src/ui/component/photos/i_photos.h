#pragma once
// Picture and document picking, the upload cell with its tiles, and the conversions between the
// owner's addresses and the cell's items.
#include "common/enum/shared_enums.h"
#include "common/helper_center/call_context.h"
#include "common/utils/json_types.h"
#include "ui/component/photos/i_photos_controller.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QTimer;


enum class PhotoOperation { add, delete_, sort };
ORVANE_ENUM_NAMES(PhotoOperation, "add", "delete", "sort");
enum class PickerType { photo, camera };
ORVANE_ENUM_NAMES(PickerType, "photo", "camera");

class IPhotoPicker {
public:
    // One picture from the library or the camera; nullopt when refused, cancelled or failed (with a toast).
    static void picker(PickerType type, std::function<void(std::optional<QString> file)> done);
    // Several documents and pictures through the system file dialog, refused ones left out with a toast.
    static void pickerMultiFiles(std::function<void(const QStringList &files)> done);

    static const QStringList &multiFileExtensions(); // jpg jpeg xlsx docx doc png gif pdf xls GIF
    // The system file dialog (tests answer it instead).
    using OpenFiles = std::function<QStringList(const QString &filter)>;
    static QStringList openFiles(const QString &filter);
    // The same dialog for one file, modal over the window; empty when cancelled.
    static QStringList openFile(const QString &filter);
    static void setOpenFilesForTest(OpenFiles open); // empty restores the system dialog
};

class IPhotosDispatcher {
public:
    static QList<FileSource> transferToPhotos(const QStringList &urls);
    static QStringList transferToUrls(const QList<FileSource> &items);
    // done runs on the next turn of the event loop, while context lives.
    static void previewAssets(const CallContext &context, const QList<FileSource> &items,
                              std::function<void(const QStringList &)> done);

    static bool isPicture(const QString &nameOrPath);
    static bool isDocument(const QString &nameOrPath);
};


struct IPhotosCellArgs {
    Qt::Orientation scrollDirection = Qt::Horizontal;
    WherePhoto wherePhoto = WherePhoto::product;
    QList<FileSource> sources;
    int maxCount = 5;
    std::optional<QSizeF> itemSize; // none: 56 x 56
    bool canDelete = false;
    bool canAdd = false;
    bool canSort = false;
    bool showUploading = false;
    bool confirmDelete = false;
    std::function<void(const QList<FileSource> &, PhotoOperation)> onChanged;
    std::function<void(int count, int position, bool uploading)> onUploaded;
    IPhotosController *controller = nullptr;
};

class IPhotosCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 6, kCorner = 12, kLongPressMs = 500;

    explicit IPhotosCell(IPhotosCellArgs args, QWidget *parent = nullptr);
    ~IPhotosCell() override;

    // The owner's rebuild with new settings (then, 0.1 s later, the controller's reload).
    void setArgs(IPhotosCellArgs args);

    const QList<FileSource> &photos() const { return _photos; }
    const QList<FileSource> &files() const { return _files; }
    // A tile held long enough is picked up and follows the pointer until release.
    bool isReordering() const { return _dragFrom >= 0; }
    int remaining() const { return _remaining; }
    QList<FileSource> allItems() const { return _photos + _files; }
    bool showsAddTile() const;
    // The upload progress of a picture that is uploading (0 to 1), -1 when none.
    double uploadProgress(const QString &tag) const { return _progress.value(tag, -1); }
    bool isUploading(const QString &tag) const { return _progress.contains(tag); }
    // The ring over a picture not yet uploaded is turning.
    bool isSpinning() const;

    // What the taps do.
    void _pickerFiles();
    void _deletePhotos(int index);
    void _deleteFiles(int index);
    void movePhoto(int from, int to);
    void openBrowser(int index);

    // Tile geometry in the cell.
    QRectF tileRect(int index) const;  // index == photos count: the add tile
    QRectF deleteIconRect(int index) const;
    QRectF fileRowRect(int index) const;
    QRectF fileDeleteRect(int index) const;
    QSizeF tileSize() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void _reload();
    void recount();
    void changed(PhotoOperation op);
    void _doUploadPhoto(int index, const FileSource &item);
    void _uploadDocument(const QString &path);
    void _updatePhotos(const QString &tag, const QString &address);
    int tileAt(QPointF p) const;
    QPixmap pictureOf(const FileSource &item, const QSize &px);
    // The picture that stands in for a web picture while it loads and when it cannot be had.
    QPixmap placeholderOf(const QSize &px);
    int tilesPerLine(double extent) const;

    IPhotosCellArgs _args;
    // The items, shared with the uploads under way: one that answers after the cell is gone still
    // updates them and tells the owner.
    struct Items {
        QList<FileSource> photos;
        QList<FileSource> files;
        std::function<void(const QList<FileSource> &, PhotoOperation)> onChanged;
        std::function<void(int count, int position, bool uploading)> onUploaded;
    };
    std::shared_ptr<Items> _items = std::make_shared<Items>();
    QList<FileSource> &_photos = _items->photos;
    QList<FileSource> &_files = _items->files;
    int _remaining = 0;
    QHash<QString, double> _progress;
    int _documentsUploading = 0;
    QHash<QString, QPixmap> _pictures;
    QHash<QString, QColor> _tileColors;
    QTimer *_spin = nullptr;
    double _spinTurn = 0;
    QTimer *_longPress = nullptr;
    int _pressedTile = -1;
    int _dragFrom = -1;
    QPointF _dragPos;
    QPointF _pressPos;
};
