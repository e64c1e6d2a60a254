#pragma once
// The desktop pop-up "/hd_new_product": goods the cloud's library knows for a code none of the
// merchant's goods carries, with "新增该商品", which opens the goods editor prefilled; goods the
// editor saves go straight into the chooser's cart.
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "api_center/model/product/product_detail.h"
#include "router/router_arguments.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ICommonText;
class Route;

class HDNewProductView : public QWidget {
    Q_OBJECT
public:
    // framed false: the picture and the lines alone, for a page that has its own bar and button.
    explicit HDNewProductView(const SendArguments &arguments, QWidget *parent = nullptr, bool framed = true);

    // arguments: "/hd_new_product" with a NewProductViewSendPop. onClosed runs once it has closed.
    static Route *show(const SendArguments &arguments, std::function<void()> onClosed = {});
    static SendArguments arguments(const ProductDetail &product, BillType billType);

    ChooseProductLogic *chooser() const { return _chooser; }
    void addProduct();  // "新增该商品"
    void close();
    QString shownText() const; // name, barcode and price lines joined by "\n"
    ICommonText *nameView() const { return _name; } // at most 2 lines, the rest behind "…"

private:
    QPointer<ChooseProductLogic> _chooser;
    std::function<void()> _confirm;
    QStringList _lines;
    ICommonText *_name = nullptr;
};
