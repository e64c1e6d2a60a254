/*
 * Ties the recognition pages to the app: one function fills the ports with the real picker,
 * cropper and attribute chooser, the other registers a factory for each route. The ports made by
 * the first are meant to be passed to the second.
 */
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_pages.h"

#include "router/i_build_page.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_photos.h"
#include "ui/pages/ai/recognition/v1/ai_product_list_page.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_edit_page.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_result_page.h"
#include "ui/pages/ai/recognition/v2/ai_choose_product_spec_view.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"

AIRecognitionV1Ports aiRecognitionV1ScreenPorts()
{
    AIRecognitionV1Ports h;
    h.pickPicture = [](const QString &source, AIRecognitionV1Ports::PictureDone done) {
        // Only "camera" opens the camera; any other source falls to the photo picker.
        IPhotoPicker::picker(source == QLatin1String("camera") ? PickerType::camera : PickerType::photo, std::move(done));
    };
    h.cropPicture = [](const QString &path, AIRecognitionV1Ports::PictureDone done) {
        IImage::croppedCompressImageForFile(path, false, std::move(done));
    };
    h.showSpecChooser = [](const Json &detail, std::function<void(const SpecUnitSkuItem &)> chosen) {
        AIChooseProductSpecView::show(std::move(chosen), detail);
    };
    // requestCamera stays unset, which the ports define as asking the system's own permission.
    return h;
}

void registerAiRecognitionV1Pages(AIBillPorts ports, AIRecognitionV1Ports pickers)
{
    // The factories hold copies of the ports, as they run long after this function has returned.
    // The result page picks no pictures and gets only the bill ports.
    IBuildPage::registerPage(QStringLiteral("/ai_recognition_edit"),
                             [ports, pickers](const SendArguments &a) { return new AIRecognitionEditPage(ports, pickers, a); });
    IBuildPage::registerPage(QStringLiteral("/ai_recognition_result"),
                             [ports](const SendArguments &a) { return new AIRecognitionResultPage(ports, a); });
    IBuildPage::registerPage(QStringLiteral("/ai_product_list"),
                             [ports, pickers](const SendArguments &a) { return new AIProductListPage(ports, pickers, a); });
}
