#pragma once
// Label printing set-up: the label paper, the label printer and which facts a label shows.
// Paper and printer stay on this machine; the facts are the merchant's and go to its
// configuration in the cloud before the local store takes them.
#include "api_center/api/api_call.h"
#include "storage/print_storage.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <functional>

class LabelSettingLogic : public BaseController {
    Q_OBJECT
public:
    explicit LabelSettingLogic(QObject *parent = nullptr);

    QList<FilterChecker> paperOptions;
    Rx<FilterChecker> selectedPaper;
    Rx<PrinterDevice> printer;
    Rx<QList<PrintContentItem>> contentItems;
    QMap<QString, QString> sampleLabel;

    void initConstant() override;
    void viewWillAppear() override;
    void viewDidAppear() override;

    bool checkModifyAuth();
    void updatePaperSize(const FilterChecker &option);
    void selectPrinter();
    void updateContentSet(const PrintContentItem &item);
    void requestSaveContent(std::function<void()> completion, const QString &json);
    void gotoPrintContent();
    void mobileJumperPreview();

    // Opens the printer binding for a role and reports the bound printer. The binding panel
    // installs itself here; until then nothing opens.
    using PrinterBindOpener = std::function<void(PrintType type, std::function<void(const PrinterDevice &)> bound)>;
    static PrinterBindOpener &printerBindOpener();

private:
    void _showStoredPaper();
    std::function<void()> _showKept();
};
