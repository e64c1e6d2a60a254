#pragma once
// The desktop goods editor: the form body (base information with pictures, prices, stock and
// barcodes), its price section, its stock and barcode table and the name matching drop-down.
// Every view reads the editor controller and calls its operations; a rebuild updates what is
// shown in place, so a field being typed in keeps its focus.
#include "api_center/model/product/adjust_stock.h"
#include "ui/pages/product/edit/common/product_add_edit_logic.h"

#include "ui/component/photos/i_photos.h"

#include <QPointer>
#include <QStandardItemModel>
#include <QWidget>
#include <memory>

class HDInputDropdownCell;
class HDNewerGuideCenter;
struct ISelectiveCellArgs;
class ICommonText;
class HDNormalInputCell;
class INumberTextField;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTableView;
class QVBoxLayout;
class QLayout;
class IntelligentSearchProductLogic;

// Letters, digits and the URL characters the barcode field accepts, and their length.
class ProductCodeRule {
public:
    static bool accepts(const QString &text, int maxLength, bool phone = false);
    static int maxLength(bool phone = false); // desktop: 100 for farm supplies, else 50; phone 30
};

class ProductPriceView : public QWidget {
    Q_OBJECT
public:
    explicit ProductPriceView(ProductAddEditLogic *logic, QWidget *parent = nullptr);
    void rebuildSection();
    // The fields of one price row: one row for the side-by-side fields, one per unit in the
    // multi-unit table (which alone has a unit and a barcode cell).
    struct RowFields {
        QLabel *unit = nullptr;
        QLineEdit *code = nullptr;
        INumberTextField *retail = nullptr;
        INumberTextField *member = nullptr;
        INumberTextField *purchase = nullptr;
    };
    bool isTable() const { return !_rows.isEmpty() && _rows.first().unit; }
    const QList<RowFields> &rows() const { return _rows; }
    QWidget *priceField(product_edit::PriceLevel level) const;
    QWidget *autoCodeLink() const { return _autoCode; }

private:
    INumberTextField *priceInput(int row, product_edit::PriceLevel level, const QString &text, bool sign, QWidget *parent);

    QPointer<ProductAddEditLogic> _logic;
    QVBoxLayout *_col = nullptr;
    QWidget *_body = nullptr;
    QList<RowFields> _rows;
    QMap<int, QWidget *> _fields;
    QWidget *_autoCode = nullptr;
};

class HDProductStockView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit HDProductStockView(ProductAddEditLogic *logic, QWidget *parent = nullptr);
    void rebuildSection();
    QTableView *table() const { return _table; }
    QStandardItemModel *model() const { return _model; }
    QWidget *initStockField() const { return _initField; }
    QWidget *editIcon() const { return _editIcon; }
    QWidget *batchLink() const { return _batch; }
    // The stock row a table row is bound to (an empty row when none).
    StockListItem boundRow(int tableRow) const { return _bound.value(tableRow); }
    QWidget *codeField(int tableRow) const { return _codeFields.value(tableRow); }
    QWidget *initStockField(int tableRow) const { return _initFields.value(tableRow); }

    void openBatch();

private:
    void buildTable();
    void buildSingle();

    QPointer<ProductAddEditLogic> _logic;
    QVBoxLayout *_col = nullptr;
    QWidget *_body = nullptr;
    QTableView *_table = nullptr;
    QStandardItemModel *_model = nullptr;
    QList<StockListItem> _bound;
    QList<QWidget *> _codeFields; // per table row
    QList<QWidget *> _initFields; // per table row, new goods only
    QWidget *_initField = nullptr;
    QWidget *_editIcon = nullptr;
    QWidget *_batch = nullptr;
    bool _filling = false;
};

// The drop-down's constant heading: "序号", "商品名称", "单位", "零售价" in the ratio 10 : 40 : 20 : 16.
class HDIntelligentSearchProductHeader : public QWidget {
    Q_OBJECT
public:
    explicit HDIntelligentSearchProductHeader(QWidget *parent = nullptr);
};

// One hit: its number, the thumbnail (a tap opens the picture browser), the name and code with
// every occurrence of the keyword highlighted, the unit and the retail price. A tap elsewhere
// chooses the hit.
class HDIntelligentSearchProductCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumb = 48;
    HDIntelligentSearchProductCell(ProductSearch hit, QString keyword, std::function<void(const ProductSearch &)> onSelect, int index,
                                   QWidget *parent = nullptr);
    const ProductSearch &hit() const { return _hit; }
    ICommonText *nameText() const { return _name; }
    ICommonText *codeText() const { return _code; } // nullptr without a code
    ICommonText *unitText() const { return _unit; }
    QWidget *thumbnail() const { return _thumb; }
    QLabel *priceLabel() const { return _price; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    ProductSearch _hit;
    std::function<void(const ProductSearch &)> _onSelect;
    ICommonText *_name = nullptr;
    ICommonText *_code = nullptr;
    ICommonText *_unit = nullptr;
    QWidget *_thumb = nullptr;
    QLabel *_price = nullptr;
};

// The name field's drop-down: title, header and one row per hit.
class HDIntelligentSearchProductView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 300;
    explicit HDIntelligentSearchProductView(QWidget *parent = nullptr);
    const QList<HDIntelligentSearchProductCell *> &cells() const { return _cells; }
    QWidget *closeIcon() const { return _close; }
    void tapRow(int row);

private:
    void reload();
    QPointer<IntelligentSearchProductLogic> _logic;
    QVBoxLayout *_rows = nullptr;
    QList<HDIntelligentSearchProductCell *> _cells;
    QWidget *_close = nullptr;
};

class HDProductAddEditView : public QWidget {
    Q_OBJECT
public:
    explicit HDProductAddEditView(ProductAddEditLogic *logic, QWidget *parent = nullptr);
    ~HDProductAddEditView() override;

    // The goods guide's sample code, looked up by the open add form's controller (nothing when no
    // add form is open).
    static void guideProductFromCloud(const QString &code, std::function<void()> finish);

    ProductAddEditLogic *logic() const { return _logic; }
    HDInputDropdownCell *nameCell() const { return _name; }
    HDNormalInputCell *barcodeCell() const { return _barcode; }
    QWidget *autoCodeLink() const { return _autoCode; }
    // The "查询到商品：" line: at most 2 lines, cut with an ellipsis.
    ICommonText *foundLine() const { return _foundText; }
    QWidget *categoryRow() const { return _category; }
    QWidget *unitRow() const { return _unit; }
    // The base fields' cells in their order (each holds its title and input).
    QList<QWidget *> baseCells() const;
    QLabel *categoryMark() const { return _categoryMark; }
    QLabel *unitMark() const { return _unitMark; }
    HDNormalInputCell *remarkCell() const { return _remark; }
    IPhotosCell *photos() const { return _photos; }
    ProductPriceView *priceView() const { return _price; }
    HDProductStockView *stockView() const { return _stock; }
    // Clothing merchants: one row per attribute of the goods (colour, size, ...).
    const QList<QWidget *> &specRows() const { return _specRows; }
    Rx<bool> isShowMatches{false};
    // The goods guide's overlay over the form (shows nothing unless the goods guide runs).
    QWidget *guideOverlay() const { return _guideOverlay; }
    // The form's scrolling list (sideways too where the price line is wider than the window).
    QScrollArea *scrollArea() const { return _scroll; }

    void openCategory();
    void openUnit();
    void tapSpecRow(int64_t specId);
    void openAddSpecValue(int64_t specId);
    // The values ticked in an attribute row's list (the list stays open).
    void pickSpecValues(int64_t specId, const QList<FilterChecker> &picked);
    bool isSpecListOpen() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildBase();
    void syncBase();
    // The form brought into line on the next turn of the event loop, once however often asked.
    void syncBaseLater();
    bool _syncQueued = false;
    QString baseShape() const;
    IPhotosCellArgs photoArgs();
    void syncPhotos();
    ISelectiveCellArgs specCellArgs(int64_t specId, QList<FilterChecker> *chosen);

    QPointer<ProductAddEditLogic> _logic;
    QScrollArea *_scroll = nullptr;
    QWidget *_baseBox = nullptr;
    QLayout *_grid = nullptr;
    QString _shape;
    HDInputDropdownCell *_name = nullptr;
    HDNormalInputCell *_barcode = nullptr;
    QPointer<QWidget> _autoCode; // handed to the barcode cell, which owns it
    QWidget *_found = nullptr;
    ICommonText *_foundText = nullptr;
    QWidget *_category = nullptr;
    QLabel *_categoryText = nullptr;
    QLabel *_categoryMark = nullptr;
    QWidget *_unit = nullptr;
    QLabel *_unitText = nullptr;
    QLabel *_unitMark = nullptr;
    HDNormalInputCell *_remark = nullptr;
    IPhotosCell *_photos = nullptr;
    // The controller's handle to the grid, held until the grid has gone.
    std::shared_ptr<IPhotosController> _photosController;
    QList<QWidget *> _specRows;
    ProductPriceView *_price = nullptr;
    HDProductStockView *_stock = nullptr;
    HDNewerGuideCenter *_guideCenter = nullptr;
    QWidget *_guideOverlay = nullptr;
};
