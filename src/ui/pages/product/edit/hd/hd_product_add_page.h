#pragma once
// The desktop goods editor's hosts: the add page ("/hd_product_add", also opened as a sheet by
// show) and the edit sheet ("/hd_product_edit" on the nested navigator), each with its bar and
// the buttons "取消" and "保存".
#include "router/router_arguments.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class HDProductAddEditView;
#include "ui/pages/product/edit/common/product_add_edit_logic.h"
class Route;
class ICustomButton;

class HDProductAddPage : public QWidget {
    Q_OBJECT
public:
    HDProductAddPage(ProductEditPorts ports, SendArguments arguments, std::function<void(int64_t id)> callback = {},
                     QWidget *parent = nullptr);
    ~HDProductAddPage() override;

    // The add page as a sheet over the window, inset 0.382 of its width; an outside tap does not
    // close it. callback receives the new goods id.
    static Route *show(const ProductEditPorts &ports, const SendArguments &arguments, std::function<void(int64_t id)> callback);

    SendArguments arguments;
    std::function<void(int64_t)> callback;

    ProductAddEditLogic *logic() const { return _logic; }
    HDProductAddEditView *form() const { return _form; }
    ICustomButton *saveButton() const { return _save; }
    ICustomButton *cancelButton() const { return _cancel; }

private:
    QPointer<ProductAddEditLogic> _logic;
    bool _owns = false;
    HDProductAddEditView *_form = nullptr;
    ICustomButton *_save = nullptr;
    ICustomButton *_cancel = nullptr;
};

class HDProductEditView : public QWidget {
    Q_OBJECT
public:
    HDProductEditView(ProductEditPorts ports, SendArguments arguments, QWidget *parent = nullptr);
    ~HDProductEditView() override;

    SendArguments arguments;
    ProductAddEditLogic *logic() const { return _logic; }
    HDProductAddEditView *form() const { return _form; }
    ICustomButton *saveButton() const { return _save; }
    ICustomButton *cancelButton() const { return _cancel; }

private:
    QPointer<ProductAddEditLogic> _logic;
    bool _owns = false;
    HDProductAddEditView *_form = nullptr;
    ICustomButton *_save = nullptr;
    ICustomButton *_cancel = nullptr;
};

// Registers the editor's routes (desktop and phone).
void registerProductEditPages(const ProductEditPorts &ports);
