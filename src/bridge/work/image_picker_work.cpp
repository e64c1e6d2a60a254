/*
 * Asks the native side for pictures and turns its answer, a list of maps, into file infos. Both
 * requests carry a language number worked out from the sources at that moment, and both read the
 * answer through the same helper. Errors go to the caller's failure handler, or to the uncaught
 * report if there is none.
 */
#include "bridge/work/image_picker_work.h"

#include "common/utils/check.h"

int ImagePickerWork::_getLanguageId() const
{
    // The language counts only in the international edition: pt_BR gives 9 there and 0 elsewhere.
    if (!_sources.isInternational())
        return 0;
    const QString code = _sources.languageCode();
    if (code == QLatin1String("zh_CN"))
        return 0;
    if (code == QLatin1String("zh_TW"))
        return 1;
    if (code == QLatin1String("es_ES"))
        return 8;
    if (code == QLatin1String("pt_BR"))
        return 9;
    return 2; // en_US and every other language
}

QList<QFileInfo> ImagePickerWork::files(const EncodableValue &answer)
{
    QList<QFileInfo> out;
    const Json json = answer.toJson();
    for (const Json &item : Check::checkListValue(json)) {
        const Json &map = Check::checkMapValue(item);
        // The key is tested first because a const Json must not be indexed with a missing one. An
        // item without a path still adds an entry.
        out << QFileInfo(Check::checkStringValue(map.contains("path") ? map["path"] : Json()));
    }
    return out;
}

void ImagePickerWork::pickMultiImage(std::function<void(const QList<QFileInfo> &)> done, WorkFailed failed) const
{
    const EncodableMap args{{"limit", int32_t(1)}, {"languageId", int32_t(_getLanguageId())}};
    // The callbacks move into the closure so they live until the answer comes; it holds no pointer
    // to this work.
    _channel.invokeMethod(QStringLiteral("pick_image"), args,
                          [done = std::move(done), failed = std::move(failed)](const MethodResult &r) {
                              if (!r.ok())
                                  return workFailed(failed, QStringLiteral("ImagePickerWork.pickMultiImage"), *r.error);
                              if (done)
                                  done(files(r.value));
                          });
}

void ImagePickerWork::takePhotoFromCamera(std::function<void(const QFileInfo &)> done, WorkFailed failed) const
{
    const EncodableMap args{{"languageId", int32_t(_getLanguageId())}};
    _channel.invokeMethod(QStringLiteral("take_photo"), args,
                          [done = std::move(done), failed = std::move(failed)](const MethodResult &r) {
                              const QString context = QStringLiteral("ImagePickerWork.takePhotoFromCamera");
                              if (!r.ok())
                                  return workFailed(failed, context, *r.error);
                              const QList<QFileInfo> list = files(r.value);
                              // first() needs a non-empty list, so an answer without items becomes
                              // a failure here, whereas picking passes the empty list on.
                              if (list.isEmpty())
                                  return workFailed(failed, context, ChannelError::badAnswer(QStringLiteral("No element")));
                              if (done)
                                  done(list.first());
                          });
}
