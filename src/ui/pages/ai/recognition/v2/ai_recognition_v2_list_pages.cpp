/*
 * Registers two routes: the goods list's factory keeps its own copy of the ports for the pages it
 * makes later, while the replace page is made from its arguments alone.
 */
#include "ui/pages/ai/recognition/v2/ai_recognition_v2_list_pages.h"

#include "router/i_build_page.h"
#include "ui/pages/ai/recognition/v2/ai_product_list_v2_page.h"
#include "ui/pages/ai/recognition/v2/ai_replace_product_page.h"

void registerAiRecognitionV2ListPages(AIBillPorts ports)
{
    IBuildPage::registerPage(QStringLiteral("/ai_product_list_v2"),
                             [ports](const SendArguments &arguments) { return new AIProductListV2Page(ports, arguments); });
    IBuildPage::registerPage(QStringLiteral("/ai_replace_product"),
                             [](const SendArguments &arguments) { return new AIReplaceProductPage(arguments); });
}
