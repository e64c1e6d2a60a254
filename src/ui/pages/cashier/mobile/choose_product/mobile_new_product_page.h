#pragma once
// "/mobile_new_product_add": goods offered for a code none of the merchant's goods carries, with
// "新增该商品", which opens the phone goods editor prefilled; goods it saves go into the cart of
// the chooser that made the offer and the page closes.
#include "router/router_arguments.h"

#include <QWidget>

class HDNewProductView;
class MobileTapLabel;

class MobileNewProductPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileNewProductPage(const SendArguments &arguments, QWidget *parent = nullptr);

    QWidget *addButton() const;
    HDNewProductView *productView() const { return _view; }
    QString shownText() const;
    // "新增该商品".
    void addProduct();
    // What the editor popped.
    void onEditorPopped(const PopArguments &result);

private:
    SendArguments _arguments;
    MobileTapLabel *_add = nullptr;
    HDNewProductView *_view = nullptr; // the offered goods' picture and lines
};
