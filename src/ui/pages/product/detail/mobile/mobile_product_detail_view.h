#pragma once
// "/mobile_product_detail": the goods detail as a column of cards (header, attributes, prices,
// stock, remark) and a bottom bar (打印标签, 编辑 by right). No delete here.
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"
#include "ui/component/photos/i_photos.h"

#include <QPair>
#include <QPointer>

class HDProductDetailPriceView;
class ICustomButton;
class ProductDetailViewLogic;
class QVBoxLayout;

class MobileProductDetailView : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileProductDetailView(const SendArguments &arguments, QWidget *parent = nullptr);
    ProductDetailViewLogic *logic() const;
    // The rows of the cards as (title, value) and the card titles, rebuilt on every notification.
    QList<QPair<QString, QString>> rows() const { return _rows; }
    QStringList cardTitles() const { return _cards; }
    HDProductDetailPriceView *priceTable() const { return _priceTable; }
    ICustomButton *printButton() const { return _print; }
    ICustomButton *editButton() const { return _edit; }
    bool canEditStock() const { return _stockEdit; }
    void tapBarcodeRow();
    void tapStockRow(bool current);
    void onPrint();
    void onEdit();

private:
    void rebuild();
    void addRow(QVBoxLayout *card, const QString &title, const QString &value, std::function<void()> onTap = {});
    SendArguments _arguments;
    QPointer<ProductDetailViewLogic> _logic;
    IPhotosController _photoController;
    QWidget *_body = nullptr;
    QList<QPair<QString, QString>> _rows;
    QStringList _cards;
    HDProductDetailPriceView *_priceTable = nullptr;
    ICustomButton *_print = nullptr;
    ICustomButton *_edit = nullptr;
    bool _stockEdit = false;
};

void registerMobileProductDetailPages();
