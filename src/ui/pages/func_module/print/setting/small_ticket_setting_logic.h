#pragma once
// Receipt printing set-up: paper, printer, copies, automatic printing, which optional facts a
// receipt shows and its bottom text, beside a live preview of a sample receipt. The facts and the
// bottom text are the merchant's and go to its configuration in the cloud first.
#include "api_center/api/api_call.h"
#include "api_center/model/bill/sale.h"
#include "api_center/model/company/company.h"
#include "common/enum/shared_enums.h"
#include "storage/print_storage.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/pages/func_module/print/common/bluetooth_format.h"

#include <QList>
#include <QPointer>
#include <functional>

class ITextController;



class SmallTicketSettingLogic : public BaseController {
    Q_OBJECT
public:
    explicit SmallTicketSettingLogic(QObject *parent = nullptr);

    QList<FilterChecker> paperOptions;
    Rx<FilterChecker> selectedPaper;
    Rx<PrinterDevice> printer;
    Rx<int> _printCount{1};
    Rx<bool> autoPrint{false};
    Rx<QString> bottomText;
    Rx<QList<PrintContentItem>> contentItems;
    Rx<QList<PreViewData>> previewRows;
    // The count field the page made (the page keeps it showing printCountShown).
    QPointer<ITextController> countController;

    int printCount() const { return _printCount.value(); }
    void setPrintCount(int count) { _printCount.set(count); }

    void initConstant() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

    bool checkModifyAuth();
    void updatePaperSize(const FilterChecker &option);
    void selectPrinter();
    void toChangePrintCount(OperationType type, std::optional<int> count = std::nullopt);
    void updateAutoPrint(bool on);
    void updateContentSet(const PrintContentItem &item);
    void gotoInputRemark();
    void updateBottomText(const QString &text);
    void requestSaveContent(std::function<void()> completion, const QString &json);
    // A content or bottom-text save is out at the cloud.
    bool isSaving() const { return _savesOut > 0; }
    void gotoPrintContent();
    void mobileJumperPreview();
    void _reloadPreViewData();

    // The sample receipt of the preview, ordinary or clothing by the merchant's industry now.
    static Sale sampleSale();
    static CompanyDetail sampleCustomer();

    // Opens the bottom-text editor (title, text, at most so many characters) and reports the text.
    using RemarkOpener = std::function<void(const QString &title, const QString &text, int maxLength,
                                            std::function<void(const QString &)> done)>;
    static RemarkOpener &remarkOpener();

signals:
    // The count the field is to show now, written as given (its formatters do not run).
    void printCountShown(const QString &text);

private:
    SmallTicketSetContent _storedContent() const;
    // The rows and the bottom text as the store holds them.
    void _showStoredContent();
    std::function<void()> _showKept();
    void _toastWhenStored(const StoreWrite &write);
    int _savesOut = 0;
};
