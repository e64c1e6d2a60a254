#pragma once
// The desktop goods detail in the half-screen sheet: basic facts, prices and stock, and the bottom
// bar (删除, 打印标签, 编辑). The price table and the stock view observe the same controller.
#include "router/router_arguments.h"
#include "ui/component/photos/i_photos.h"
#include "ui/pages/product/tab/common/product_list_logic.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ICheckBox;
class ICustomButton;
class IPhotosCell;
class ProductDetailViewLogic;
class ProductListLogic;
class QLabel;
class QVBoxLayout;
class Route;
struct StockListItem;

// One row per unit: check box, unit, barcode, retail, member and (by right) purchase price.
class HDProductDetailPriceView : public QWidget {
    Q_OBJECT
public:
    explicit HDProductDetailPriceView(ProductDetailViewLogic *logic, QWidget *parent = nullptr);
    // The cell texts of row i (after the check box), and the headings.
    QStringList rowTexts(int i) const;
    QStringList headings() const { return _headings; }
    int rowCount() const { return _rows.size(); }
    ICheckBox *rowBox(int i) const { return i >= 0 && i < _boxes.size() ? _boxes[i] : nullptr; }
    ICheckBox *allBox() const { return _all; }

private:
    void rebuild();
    QPointer<ProductDetailViewLogic> _logic;
    QWidget *_body = nullptr;
    QStringList _headings;
    QList<QStringList> _rows;
    QList<ICheckBox *> _boxes;
    ICheckBox *_all = nullptr;
};

// The stock: two figures for goods without attributes, else a table of every combination
// with merged attribute cells; the current stock opens the stock edit (modify right).
class HDProductDetailStockView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    explicit HDProductDetailStockView(ProductDetailViewLogic *logic, QWidget *parent = nullptr);

    bool isTable() const;
    // The table: headings, and per row the texts after the check box ("" where a merged cell has no text).
    QStringList headings() const;
    int rowCount() const { return _rows.size(); }
    QStringList rowTexts(int row) const;
    // The height of the merged cell of attribute column e that starts at the row (0: none starts there).
    int specCellHeight(int row, int e) const;
    // The pair form: "初始库存" and "当前库存" values, and whether the edit icon shows.
    QString initText() const { return _initText; }
    QString curText() const { return _curText; }
    bool showsEditIcon() const { return _editIcon; }
    // The pair form's edit icon after the current stock; a tap on it (its height the row's) opens the edit.
    QRect editIconRect() const;
    // A tap on the current stock of the pair or of a table row.
    void tapCurrentStock(int row = 0);
    // A tap on a table row's check box, or on the heading's.
    void tapRowBox(int row);
    void tapAllBox();
    // Opens the stock edit of one stock row (the text field or the per-unit input).
    static void openStockEdit(ProductDetailViewLogic *logic, const StockListItem &row);
    // The cell of a table column in a row (-1: the heading).
    QRect columnRect(int column, int row) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    QSize sizeHint() const override;

private:
    void rebuild();
    struct TableRow {
        QString key;
        QStringList specNames;
        QString code;
        QString init;
        QString cur;
        StockListItem stock; // an all-zero row when none matches
    };
    int columnCount() const;
    QPointer<ProductDetailViewLogic> _logic;
    QStringList _specHeadings;
    QList<int> _specCounts;
    QList<TableRow> _rows;
    QString _initText, _curText;
    bool _editIcon = false;
    bool _table = false;
};

class HDProductDetailView : public QWidget {
    Q_OBJECT
public:
    explicit HDProductDetailView(const SendArguments &arguments, QWidget *parent = nullptr);
    ~HDProductDetailView() override;

    // Opens the sheet on the arguments' route; change is held for the open sheet (the last call wins).
    static Route *show(const SendArguments &arguments, std::function<void(const QString &)> change = {},
                       std::function<void(const PopArguments &)> pop = {});

    ProductDetailViewLogic *logic() const;
    // The label and value pairs of the basic section, and of the simple price section.
    QList<QPair<QString, QString>> basicPairs() const { return _basic; }
    QList<QPair<QString, QString>> pricePairs() const { return _prices; }
    HDProductDetailPriceView *priceTable() const { return _priceTable; }
    HDProductDetailStockView *stockView() const { return _stock; }
    IPhotosCell *photos() const { return _photos; }
    ICustomButton *deleteButton() const { return _delete; }
    ICustomButton *printButton() const { return _print; }
    ICustomButton *editButton() const { return _edit; }
    QWidget *backButton() const { return _back; }

    void onDelete();
    void onPrint();
    void onEdit();
    void onBack();

private:
    void rebuild();
    SendArguments _arguments;
    QPointer<ProductDetailViewLogic> _logic;
    QPointer<ProductListLogic> _list;
    IPhotosController _photoController;
    QVBoxLayout *_column = nullptr;
    QWidget *_body = nullptr;
    QList<QPair<QString, QString>> _basic, _prices;
    HDProductDetailPriceView *_priceTable = nullptr;
    HDProductDetailStockView *_stock = nullptr;
    IPhotosCell *_photos = nullptr;
    ICustomButton *_delete = nullptr;
    ICustomButton *_print = nullptr;
    ICustomButton *_edit = nullptr;
    QPointer<QWidget> _back;
};

void registerProductDetailPages();
