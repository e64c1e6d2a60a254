#pragma once
// The amount pop-up: one number (an other cost, a whole-bill discount written as 9.5, a
// reduction or a purchase bill's preferential amount) typed on its large key panel or the
// keyboard. It refuses what its type cannot take and hands the number to the opener.
#include "ui/base/rx.h"
#include "ui/base/base_controller.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/cashier/common/model/cashier_ports.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class INumberKeyboardView;
class INumberTextField;
class ITextController;
class Route;

class BillInputView : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    using Callback = std::function<void(double)>;
    BillInputView(Callback callback, BillInputType type, double value = 0, QWidget *parent = nullptr);

    // Opens the pop-up as the right-hand panel; a tap outside closes it without result.
    static Route *show(Callback callback, BillInputType type, double value = 0);

    static QString titleOf(BillInputType type);
    static QString tipOf(BillInputType type);
    // The refusal text for a number the type cannot take, or "" when it passes.
    static QString checkValue(BillInputType type, double value);

    Rx<double> inputValue{0.0};
    const QString &windowsStr() const { return _windowsStr; }
    INumberTextField *field() const { return _field; }
    INumberKeyboardView *keyboard() const { return _keyboard; }
    ITextController *editor() const { return _editor; }

    // A key of the panel by its id ("0".."9", ".", "00", "delete", "clear", "sure").
    void tapKey(const QString &id);
    // submitted: the text Enter was pressed on in the field, which wins over the field's later text.
    void confirm(const std::optional<QString> &submitted = std::nullopt);
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _setInputFromWindows();
    QString _valueText() const;

    Callback _callback;
    BillInputType _type;
    double _value;
    QString _windowsStr;
    bool _done = false;
    INumberTextField *_field = nullptr;
    INumberKeyboardView *_keyboard = nullptr;
    ITextController *_editor = nullptr; // owned by the field
};
