#pragma once
// "/mobile_new_product_add": goods offered for a code none of the merchant's goods carries, with
// "新增该商品", which opens the phone goods editor prefilled; goods it saves go into the cart of
// the chooser that made the offer and the page closes.
#include "router/router_arguments.h"

#include <QWidget>

class MobileTapLabel;

class MobileNewProductPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileNewProductPage(const SendArguments &arguments, QWidget *parent = nullptr);

    QWidget *addButton() const;
    QString shownText() const;
    // "新增该商品".
    void addProduct();
    // What the editor popped.
    void onEditorPopped(const PopArguments &result);

private:
    SendArguments _arguments;
    MobileTapLabel *_add = nullptr;
    QStringList _lines;
};
