#include "ui/pages/ai/recognition/v2/ai_recognition_v2_edit_pages.h"

#include "router/i_build_page.h"
#include "ui/component/photos/i_photos.h"
#include "ui/pages/ai/recognition/ai_bill_hooks.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_edit_v2_page.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_result_v2_page.h"

void registerAiRecognitionV2EditPages()
{
    AIBillHooks &hooks = AIBillHooks::instance();
    if (!hooks.pickImages)
        hooks.pickImages = [] { return IPhotoPicker::openFiles(QStringLiteral("图片 (*.jpg *.png *.jpeg)")); };
    IBuildPage::registerPage(QStringLiteral("/ai_recognition_edit_v2"),
                             [](const SendArguments &arguments) { return new HDAIRecognitionEditV2Page(arguments); });
    IBuildPage::registerPage(QStringLiteral("/ai_recognition_result_v2"),
                             [](const SendArguments &arguments) { return new AIRecognitionResultV2Page(arguments); });
}
