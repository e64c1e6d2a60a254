#pragma once
// The page of "/hd_choose_product": the chosen goods at the left, the goods panel at the right and
// "取消" / "确定" under them. A ChooseProductSendPop payload makes it the marketing chooser (which it
// registers); any other payload shows the sale chooser.
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"

#include <QWidget>

class HDChooseProductView;
class HDDidChooseProductView;
class ICustomButton;

class HDChooseProductPage : public QWidget {
    Q_OBJECT
public:
    explicit HDChooseProductPage(const SendArguments &args, QWidget *parent = nullptr);

    BillType billType() const { return _billType; }
    HDChooseProductView *panel() const { return _panel; }
    HDDidChooseProductView *chosenList() const { return _chosen; }
    ICustomButton *cancelButton() const { return _cancel; }
    ICustomButton *sureButton() const { return _sure; }
    void cancel();
    void sure();

private:
    void close();

    BillType _billType = BillType::sale;
    HDChooseProductView *_panel = nullptr;
    HDDidChooseProductView *_chosen = nullptr;
    ICustomButton *_cancel = nullptr;
    ICustomButton *_sure = nullptr;
};
