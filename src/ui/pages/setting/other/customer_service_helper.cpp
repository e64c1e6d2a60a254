#include "ui/pages/setting/other/customer_service_helper.h"

#include "api_center/api/file_api.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

CustomerServiceHelper::SaveDialog &customerSaveDialog()
{
    static CustomerServiceHelper::SaveDialog dialog;
    return dialog;
}

QString customerAskPath(const QString &name, const QString &extension)
{
    if (customerSaveDialog())
        return customerSaveDialog()(name, extension);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), name,
                                        QStringLiteral("(*.") + extension + QLatin1Char(')'));
}

} // namespace

CustomerServiceHelper::CustomerServiceHelper(QObject *parent) : QObject(parent) {}

void CustomerServiceHelper::setSaveDialogForTest(SaveDialog dialog) { customerSaveDialog() = std::move(dialog); }

bool CustomerServiceHelper::isDownloadable(const QString &url) { return url.startsWith(QLatin1String("http")); }

QString CustomerServiceHelper::proposedFileName(const QString &url)
{
    // The name comes from the path: a query or fragment is not part of it.
    QString path = url;
    const int cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        path.truncate(cut);
    // Folder parts, separators and the characters Windows refuses in a name are cut, so a
    // cloud-supplied name never changes the folder or the device the file is written to.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    static const QString reserved = QStringLiteral("\\/:*?\"<>|");
    QString clean;
    for (const QChar c : std::as_const(name))
        if (!reserved.contains(c) && c.unicode() >= 0x20)
            clean += c;
    // A name of dots alone would point at a folder.
    if (clean.count(QLatin1Char('.')) == clean.size())
        clean.clear();
    return clean;
}

QString CustomerServiceHelper::fileExtension(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

QWidget *CustomerServiceHelper::qrPicture(const QString &userQrcode, const QSize &size, QWidget *parent)
{
    const QString &source = userQrcode;
    IImageArgs args;
    args.size = QSizeF(size);
    args.iconSize = args.size; // a local code fills its box as a web one does
    QWidget *picture = source.isEmpty() ? new QWidget(parent)
                       : isDownloadable(source)
                           ? static_cast<QWidget *>(IImage::network(source, args, parent))
                           : static_cast<QWidget *>(IImage::asset(source, args, parent));
    picture->setObjectName(QStringLiteral("InteractQr"));
    picture->setFixedSize(size);
    return picture;
}

void CustomerServiceHelper::saveImageToPhotoFromNetwork(const QString &url)
{
    if (!isDownloadable(url)) {
        IToast::showToast(QStringLiteral("url协议格式错误"));
        return;
    }
    _winDownLoadFile(url);
}

void CustomerServiceHelper::_winDownLoadFile(const QString &url)
{
    const QString name = proposedFileName(url);
    const QString path = customerAskPath(name, fileExtension(name));
    if (path.isEmpty())
        return;
    const bool existed = QFileInfo::exists(path);
    IToast::showLoading({.enable = false, .message = QStringLiteral("正在下载，请稍候..."), .seconds = 2});
    FileApi::downloadFile(
        this, url, path,
        [](qint64 received, qint64 total) {
            MineLogUtil::log(QStringLiteral("下载进度：") + QString::number(received) + QLatin1Char('/') + QString::number(total));
            if (received == total)
                LoadingManager::dismiss();
        },
        [this, path, existed](BackCode, const QString &msg) {
            // Nothing half-written stays behind under the chosen name.
            if (!existed)
                QFile::remove(path);
            // Nothing is shown: the overlay ends at its limit.
            MineLogUtil::log(QStringLiteral("下载失败：") + msg, QString(), true);
            emit saved(QString());
        },
        [this](const QString &localPath) { emit saved(localPath); });
}
