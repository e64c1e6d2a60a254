/*
 * Answers the picker channel's calls inside the program by putting a handler on the channel's
 * native side. A pick goes through chooseFiles, which prefers the function held in chooser() over
 * Qt's dialog, and the first path comes back as a map of path, MIME type and byte length. Other
 * methods end in a failure result.
 */
#include "ui/view/platform/image_picker_stand_in.h"

#include "bridge/channel/method_channel.h"
#include "bridge/work/image_picker_work.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

ImagePickerStandIn::ChooseFiles &chooser()
{
    // Built on first use, so it works however early the setter or a call reaches it.
    static ImagePickerStandIn::ChooseFiles c;
    return c;
}

QStringList chooseFiles(const QString &filter)
{
    if (chooser())
        return chooser()(filter);
    // Blocks until the user closes the dialog, so the channel call is answered only after that.
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), QStringLiteral("选择照片"), QString(), filter);
}

} // namespace

void ImagePickerStandIn::setChooseFilesForTest(ChooseFiles choose)
{
    chooser() = std::move(choose);
}

void ImagePickerStandIn::install()
{
    MethodChannel(ImagePickerWork::channelName, &ChannelHost::instance().nativeSide())
        .setMethodCallHandler([](const MethodCall &call) {
            if (call.method == QLatin1String("take_photo"))
                return MethodResult::failure(
                    {ChannelError::Kind::platform, QStringLiteral("no_camera"), QStringLiteral("没有可用的摄像头"), {}});
            if (call.method != QLatin1String("pick_image"))
                return MethodResult::failure(MethodChannel::missingImplementation(call.method, ImagePickerWork::channelName));
            const QStringList paths =
                chooseFiles(QStringLiteral("图片 (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"));
            // A cancelled dialog leaves this list empty, and the reply is still a success: the
            // caller tells a cancel by the empty list, not by an error.
            EncodableList files;
            for (const QString &p : paths.mid(0, 1)) { // the program asks for one picture
                const QFileInfo info(p);
                files.push_back(EncodableMap{{EncodableValue("path"), EncodableValue(p)},
                                             {EncodableValue("mimeType"),
                                              EncodableValue(QMimeDatabase().mimeTypeForFile(info).name())},
                                             {EncodableValue("length"), EncodableValue::integer(info.size())}});
            }
            return MethodResult::success(EncodableValue(files));
        });
}
