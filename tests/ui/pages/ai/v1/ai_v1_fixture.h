#pragma once
// The first-generation AI recognition against the sandbox's demo shop: the AI bill fixture with
// the opened pages' pop callbacks kept and the picker, cropper, permission and attribute chooser
// answered by the test.
#include "../ai_bill_fixture.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_pages.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"

#include <QFile>
#include <QFileInfo>

namespace aiv1test {

inline const std::string kV1TextPur = "/v1/info/recognition/by/text";
inline const std::string kV1TextOther = "/v1/info/recognition/by/text/v2";
inline const std::string kV1BillPicture = "/v1/info/recognition/by/pic";
inline const std::string kV1HandPicture = "/v1/info/recognition/by/common/pic";
inline const std::string kV1Text2Product = "/v1/info/recognition/text2product";

class AiV1Fixture : public aibilltest::AiBillFixture {
protected:
    QList<IRouter::PopCallback> v1PopCallbacks; // beside aiOpened, in the same order
    QStringList v1Asked;                        // "pick:gallery", "crop:<file name>", "camera", "attributes"
    std::optional<QString> v1Picked;
    std::optional<QString> v1Cropped;           // nullopt: the crop is cancelled
    bool v1CameraGranted = true;
    Json v1SpecDetail;
    std::function<void(const SpecUnitSkuItem &)> v1SpecChosen;
    AIRecognitionV1Ports v1Ports; // what the pages were registered with

    void SetUp() override
    {
        AiBillFixture::SetUp();
        if (HasFatalFailure())
            return;
        AIRecognitionV1Ports h;
        h.pickPicture = [this](const QString &source, AIRecognitionV1Ports::PictureDone done) {
            v1Asked << QStringLiteral("pick:") + source;
            done(v1Picked);
        };
        h.cropPicture = [this](const QString &path, AIRecognitionV1Ports::PictureDone done) {
            v1Asked << QStringLiteral("crop:") + QFileInfo(path).fileName();
            done(v1Cropped);
        };
        h.requestCamera = [this](std::function<void(bool)> done) {
            v1Asked << QStringLiteral("camera");
            done(v1CameraGranted);
        };
        h.showSpecChooser = [this](const Json &detail, std::function<void(const SpecUnitSkuItem &)> chosen) {
            v1Asked << QStringLiteral("attributes");
            v1SpecDetail = detail;
            v1SpecChosen = std::move(chosen);
        };
        v1Ports = h;
        registerAiRecognitionV1Pages(aiPorts, std::move(h));
    }
    // The pages opened are recorded with their pop callbacks.
    void swapAiPorts(AIBillPorts &h) override
    {
        h.openPage = [this](const SendArguments &a, IRouter::PopCallback cb) {
            aiOpened << a;
            v1PopCallbacks << cb;
            return true;
        };
    }
    void TearDown() override
    {
        AiBillFixture::TearDown();
    }

    // A small picture file in the fixture's folder.
    QString v1PictureFile(const char *name)
    {
        const QString file = storeDir.filePath(QString::fromLatin1(name));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write("\xFF\xD8\xFF\xE0 picture");
        return file;
    }

    static AIPictureModel v1Row(const char *name, double qty, const char *unit)
    {
        AIPictureModel r;
        r.code = QString();
        r.product_name = QString::fromUtf8(name);
        r.qty = qty;
        r.spec_name = QString();
        r.unit_name = QString::fromUtf8(unit);
        return r;
    }

    static SendArguments v1Args(const char *key, FromWhere where, IParamsPtr params = IParams::empty(),
                                ITransition transition = ITransition::push)
    {
        return SendArguments(QString::fromLatin1(key), transition, where, QString(), QString(), std::move(params));
    }
};

} // namespace aiv1test
