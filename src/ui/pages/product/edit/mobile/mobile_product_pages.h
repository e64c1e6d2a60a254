#pragma once
#include "common/enum/shared_enums.h"
// The phone goods editor: the add and edit pages over one form, and the sub-pages for SKU
// barcodes, attribute values and SKU stock, all on the editor controller registered under
// "ProductAddLogic" (working copies written back on "保存" or "确定").
#include "ui/pages/product/edit/common/product_add_edit_logic.h"
#include "ui/pages/product/edit/common/spec_page_logic.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class INormalTextField;
class IPhotosCell;
class INumberTextField;
class QLineEdit;
class QLabel;
class QScrollArea;
class RebuildLater;
class QVBoxLayout;
class Route;

struct ProductBarcodeCellArgs {
    QString title;
    int titleWidth = 80;
    int sideIndent = 16;
    QString code;
    std::function<void(const QString &)> onChanged;
    std::function<void(const QString &)> onSubmitted;
    std::function<void()> onAutoGenerate;
    std::function<void()> onScan;
    bool showSeparator = false;
    bool showAutoGenerate = false;
    bool showScan = true;
    bool enabled = true;
    // What the code does when the field gains the focus: the caret goes after the last character.
    FocusResponderOfText focusResponderOfText = FocusResponderOfText::suffixAppend;
};

// One barcode row: title (up to 3 lines), the code input (30 typed characters of
// "[-_/#+0-9.a-zA-Z]"), "自动生成" and a divider while empty, and the scan icon.
class ProductBarcodeCell : public QWidget {
    Q_OBJECT
public:
    explicit ProductBarcodeCell(ProductBarcodeCellArgs args, QWidget *parent = nullptr);
    INormalTextField *field() const { return _field; }
    QLineEdit *input() const { return _input; }
    QWidget *divider() const { return _divider; }
    QWidget *autoGenerateLink() const { return _auto; }
    QWidget *scanIcon() const { return _scan; }
    void setCode(const QString &code);
    void tapScan();

private:
    void updateTrailing(const QString &code);

    ProductBarcodeCellArgs _args;
    INormalTextField *_field = nullptr;
    QLineEdit *_input = nullptr;
    QWidget *_divider = nullptr;
    QWidget *_auto = nullptr;
    QWidget *_scan = nullptr;
};

class INumberTextField;
class ProductDetailViewLogic;

// The phone price section of one price row: "零售价", "会员价" and (with the cost right) "进货价",
// each a right-aligned number input after "￥"; every change sets the row's price at once.
class MobileProductPriceView : public QWidget {
    Q_OBJECT
public:
    MobileProductPriceView(ProductAddEditLogic *logic, int index, QWidget *parent = nullptr);
    INumberTextField *field(product_edit::PriceLevel level) const;

private:
    QPointer<ProductAddEditLogic> _logic;
    int _index = 0;
    QMap<int, INumberTextField *> _fields;
};

class MobileProductAddEditView : public QWidget {
    Q_OBJECT
public:
    explicit MobileProductAddEditView(ProductAddEditLogic *logic, QWidget *parent = nullptr);
    ~MobileProductAddEditView() override;
    ProductAddEditLogic *logic() const { return _logic; }
    QWidget *nameInput() const { return _name; }
    ProductBarcodeCell *barcodeCell() const { return _barcode; }
    QList<QWidget *> skuBarcodeRows() const { return _skuRows; }
    QWidget *stockRow() const { return _stock; }
    QWidget *stockEditIcon() const { return _stockEdit; }
    QWidget *unitRow() const { return _unit; }
    QWidget *categoryRow() const { return _category; }
    IPhotosCell *photos() const { return _photos; }
    void rebuildForm();
    // Whether a change is waiting for the field being typed in to let go.
    bool isBehind() const { return _behind; }

    void scanBanner();
    void openSkuBarcodes();
    void openStock();
    void openSpec(int64_t specId);

private:
    void rebuildUnlessTyping();
    QPointer<ProductAddEditLogic> _logic;
    RebuildLater *_catchUp = nullptr;
    bool _behind = false;
    QVBoxLayout *_col = nullptr;
    QWidget *_body = nullptr;
    QWidget *_name = nullptr;
    ProductBarcodeCell *_barcode = nullptr;
    QList<QWidget *> _skuRows;
    QPointer<QWidget> _stock;
    QWidget *_stockEdit = nullptr;
    QPointer<INumberTextField> _stockField;
    QWidget *_unit = nullptr;
    QWidget *_category = nullptr;
    IPhotosCell *_photos = nullptr;
};

class MobileProductAddPage : public QWidget {
    Q_OBJECT
public:
    MobileProductAddPage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent = nullptr);
    ~MobileProductAddPage() override;
    ProductAddEditLogic *logic() const { return _logic; }
    MobileProductAddEditView *form() const { return _form; }
    void save();

private:
    QPointer<ProductAddEditLogic> _logic;
    bool _owns = false;
    MobileProductAddEditView *_form = nullptr;
};

class MobileProductEditPage : public QWidget {
    Q_OBJECT
public:
    MobileProductEditPage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent = nullptr);
    ~MobileProductEditPage() override;
    ProductAddEditLogic *logic() const { return _logic; }
    MobileProductAddEditView *form() const { return _form; }
    void save();

private:
    QPointer<ProductAddEditLogic> _logic;
    bool _owns = false;
    MobileProductAddEditView *_form = nullptr;
};

// "/mobile_product_barcode": the codes of the SKUs on a working copy.
class MobileProductBarcodePage : public QWidget {
    Q_OBJECT
public:
    MobileProductBarcodePage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent = nullptr);
    ~MobileProductBarcodePage() override;
    ProductAddEditLogic *logic() const { return _logic; }
    const QList<ProductBarcodeCell *> &cells() const { return _cells; }
    void save();
    void autoGenerate();

private:
    void rebuildBody();
    // The cells show their rows' codes again, the body kept.
    void showCodes();
    QPointer<ProductAddEditLogic> _logic;
    bool _owns = false;
    QVBoxLayout *_col = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_body = nullptr;
    QList<ProductBarcodeCell *> _cells;
    QList<SpecUnitSkuItem> _cellRows; // the row each cell is bound to
};

// "/mobile_choose_spec": tick the values of one attribute.
class MobileChooseSpecPage : public QWidget {
    Q_OBJECT
public:
    MobileChooseSpecPage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent = nullptr);
    ~MobileChooseSpecPage() override;
    SpecPageLogic *specLogic() const { return _spec; }
    ProductAddEditLogic *logic() const { return _logic; }
    // The values shown (the merchant's values of the attribute).
    QList<SpecListItem> values() const;
    void tapValue(int index);
    void sure();

private:
    // The add dialog's confirm; dialog is that dialog's route, which the cloud's answer closes.
    void addValue(const QString &name, QPointer<Route> dialog);
    void rebuildList();
    QPointer<ProductAddEditLogic> _logic;
    bool _owns = false;
    QPointer<SpecPageLogic> _spec;
    QVBoxLayout *_list = nullptr;
    QWidget *_listBody = nullptr;
};

// "/mobile_product_stock": the initial stock of each combination on a working copy; opened from the
// goods detail (a "MobileProductStockSendPop" payload) it shows the initial or the current stock and
// adjusts the current stock of a combination.
class MobileProductStockPage : public QWidget {
    Q_OBJECT
public:
    MobileProductStockPage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent = nullptr);
    ~MobileProductStockPage() override;
    ProductAddEditLogic *logic() const { return _logic; }
    const QList<QLineEdit *> &entries() const { return _entries; }
    // The goods detail's lines: label, the figure shown, and a tap when it can be adjusted.
    const QList<QWidget *> &detailEntries() const { return _detailEntries; }
    bool isFromDetail() const { return _fromDetail; }
    bool isShowingInitial() const { return _showInitial; }
    QString titleText() const { return _title; }
    QWidget *saveButton() const { return _save; }
    // The adjustment dialog of a detail line, answered with the new quantity text.
    void openAdjust(int entry);
    void adjust(int entry, const QString &text);
    void save();

private:
    void rebuildBody();
    QPointer<ProductAddEditLogic> _logic;
    bool _owns = false;
    bool _fromDetail = false;
    bool _showInitial = false;
    // The goods detail's controller registered when the page opened from the detail.
    QPointer<ProductDetailViewLogic> _detailLogic;
    QString _title;
    QVBoxLayout *_col = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_body = nullptr;
    QWidget *_save = nullptr;
    QList<QLineEdit *> _entries;
    QList<QWidget *> _detailEntries;
    QList<StockListItem> _detailRows;
    QStringList _detailLabels;
};

void registerMobileProductEditPages(const ProductEditPorts &ports);
