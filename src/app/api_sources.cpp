#include "app/api_sources.h"

#include "api_center/api/api_hooks.h"
#include "app/stale_controllers.h"
#include "ui/component/file_image/i_file.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/shared/func_setting_center.h"

void installApiSources()
{
    ApiHooks &h = ApiHooks::instance();
    h.showToast = [](const QString &message) { IToast::showToast(message); };
    h.cloudChanged = &markStaleControllers;
    h.readSandboxFile = [](const QString &name) { return IFile::readSandboxFileBase(name); };
    h.writeSandboxFile = [](const QString &text, const QString &name) {
        return IFile::writeSandboxFileBaseAsString(text, name);
    };
    h.priceDigit = [] { return FuncSettingCenter::priceDigit(); };
    h.qtyDigit = [] { return FuncSettingCenter::qtyDigit(); };
}
