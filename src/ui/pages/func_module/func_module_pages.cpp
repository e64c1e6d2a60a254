/*
 * Sets up the function module's pages and the desktop side of the web page's ports.
 * registerFuncModulePages registers the scan and printer pages, installs the file dialogs and web
 * views, then lets addDesktopWebPorts fill in its own copy of the ports. The caller must use the
 * returned copy, since the object it passed in is unchanged; ports not assigned here come back as
 * they were given.
 */
#include "ui/pages/func_module/func_module_pages.h"

#include "api_center/net/http_context.h"
#include "bridge/common_bridge_center.h"
#include "common/utils/system_permission.h"
#include "ui/component/picker/address/address.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_photos.h"
#include "ui/component/picker/pickers.h"
#include "ui/pages/func_module/export/file_task_platform_view.h"
#include "ui/pages/func_module/print/bind/hd_printer_bind_view.h"
#include "ui/pages/func_module/scan/i_scan_code_view.h"
#include "ui/pages/func_module/web/common_web_logic.h"
#include "ui/pages/func_module/web/common_web_url.h"
#include "ui/pages/func_module/web/common_web_url_view.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <memory>

namespace {

// The desktop's part of the web page's ports.
void addDesktopWebPorts(CommonWebPorts &h)
{
    h.pickRegion = [](const QString &province, const QString &city, const QString &district,
                      std::function<void(const QString &, const QString &, const QString &)> picked) {
        Pickers::showAddressPicker(QApplication::activeWindow(), AreaType::china, province, city, district, std::move(picked));
    };
    h.regionCodes = [](QObject *context, const QString &province, const QString &city, const QString &district,
                       std::function<void(const QString &, const QString &, const QString &)> done) {
        // Held by the result callback as well, so the dispatcher outlives this function and is
        // still there when the lookup answers.
        auto dispatcher = std::make_shared<AddressPickerDispatcher>();
        // City goes before province here, the reverse of the port's own order; both are strings,
        // so a swap would compile unnoticed.
        dispatcher->findProvinceCityRegionCode(context, city, province, district, AreaTransferWay::nameToCode,
                                               [dispatcher, done](const AddressInfo &info) {
                                                   done(info.province.code, info.city.code, info.region.code);
                                               });
    };
    h.openAppLink = [](const QString &link) { return QDesktopServices::openUrl(QUrl(link)); };
    h.requestPermission = [](const std::function<void(bool)> &done) { SystemPermission::requestPermission(done); };
    h.pickPhoto = [](bool camera, std::function<void(const QString &)> done) {
        IPhotoPicker::picker(camera ? PickerType::camera : PickerType::photo, [done](std::optional<QString> file) {
            // No choice and an empty path both answer with an empty string, as does a compression
            // without a result, so the page has one value to test.
            if (!file || file->isEmpty()) {
                done(QString());
                return;
            }
            IImage::compressAndGetFile(*file, [done](std::optional<QString> wrapped) { done(wrapped.value_or(QString())); });
        });
    };
}

} // namespace

CommonWebPorts registerFuncModulePages(CommonWebPorts webPorts)
{
    IScanCodePage::registerPage();
    HDPrinterBindView::registerPage();
    installFileTaskDialogs();
    installCommonWebUrlViews();
    addDesktopWebPorts(webPorts);
    // Stored as a function, so the user agent is worked out when it is asked for, not during this
    // registration.
    HttpContext::current().userAgent = [] { return WebUserAgent::httpUserAgent(); };
    return webPorts;
}
