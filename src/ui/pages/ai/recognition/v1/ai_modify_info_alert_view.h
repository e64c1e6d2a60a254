#pragma once
// "修改商品信息": the alert that corrects one recognised row (goods name, quantity, unit) on a
// copy and hands the copy back only on a confirmation with a goods name.
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/pages/ai/recognition/v1/ai_modify_info_state.h"

#include <functional>

class INormalTextField;
class INumberTextField;
class QLineEdit;

class AIModifyInfoAlertView : public ICommonAlertPage {
    Q_OBJECT
public:
    using Confirmed = std::function<void(const AIPictureModel &row)>;
    static constexpr int kSideMargin = 25;

    AIModifyInfoAlertView(const AIPictureModel &row, TouchRowWhere touched, std::function<void()> cancel, Confirmed confirm,
                          QWidget *parent = nullptr);

    // Shows the alert over the window; it cannot be closed by a tap outside it.
    static void show(const AIPictureModel &row, Confirmed callback, TouchRowWhere touched);

    const AIModifyInfoState &state() const { return _state; }
    INormalTextField *nameField() const { return _name; }
    INumberTextField *qtyField() const { return _qty; }
    INormalTextField *unitField() const { return _unit; }
    QLineEdit *qtyEditor() const { return _qtyEditor; }

    void tapCancel();
    void tapConfirm();

protected:
    void mousePressEvent(QMouseEvent *e) override;

private:
    AIModifyInfoState _state;
    std::function<void()> _cancel;
    Confirmed _confirm;
    INormalTextField *_name = nullptr;
    INumberTextField *_qty = nullptr;
    INormalTextField *_unit = nullptr;
    QLineEdit *_qtyEditor = nullptr;
};
