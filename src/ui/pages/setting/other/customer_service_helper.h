#pragma once
// Saves the exchange group's QR picture from the cloud to a file the user picks.
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

class CustomerServiceHelper : public QObject {
    Q_OBJECT
public:
    // Asks where to save: the proposed file name and the one allowed extension; "" cancels.
    using SaveDialog = std::function<QString(const QString &proposedName, const QString &extension)>;

    explicit CustomerServiceHelper(QObject *parent = nullptr);

    void saveImageToPhotoFromNetwork(const QString &url);
    void _winDownLoadFile(const QString &url);

    // An address beginning with "http" is downloaded (and shown as a web picture).
    static bool isDownloadable(const QString &url);
    // The text after the last "/", without path separators and characters no file name may hold.
    static QString proposedFileName(const QString &url);
    // The text after the last "." of the name, or the whole name when it holds none.
    static QString fileExtension(const QString &fileName);
    // The QR picture at this size: the picture control of the source, or an empty box.
    static QWidget *qrPicture(const QString &userQrcode, const QSize &size, QWidget *parent = nullptr);

    // Tests put a fake dialog here; empty: the system's save dialog.
    static void setSaveDialogForTest(SaveDialog dialog);

signals:
    // The download ended: the saved path, or "" when it failed.
    void saved(const QString &path);
};
