#pragma once
// Alerts that ask for text inside the standard alert card: one value, or several rows.
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_text_field_alert.h"
#include "ui/component/textfield/input_number_formatter.h"

class INormalTextField;
class INumberTextField;
class QLineEdit;

class ITextFieldAlertView : public ICommonAlertPage {
    Q_OBJECT
public:
    using OnConfirm = ITextFieldAlert::OnConfirm;

    ITextFieldAlertView(QString hintText, OnConfirm onConfirm, QString title, ITextFieldAlertArgs args,
                        QWidget *parent = nullptr);

    // An empty or blank entry is refused with a toast of the hint (or "请输入内容"); the alert stays.
    static Route *show(const QString &hintText, OnConfirm onConfirm, const QString &title, ITextFieldAlertArgs args = {});

    INormalTextField *normalField() const { return _normal; }
    INumberTextField *numberField() const { return _number; }
    ICommonText *subtitleView() const { return _subtitle; }
    ICommonText *titleView() const { return _title; }
    ICustomButton *leftButton() const { return _left; }
    ICustomButton *rightButton() const { return _right; }
    // The text the field handed over ("" before it did).
    QString currentText() const;

private:
    void confirm();

    QString _hint;
    OnConfirm _onConfirm;
    ITextFieldAlertArgs _args;
    QLineEdit *_controller = nullptr;
    QWidget *_editor = nullptr;
    INormalTextField *_normal = nullptr;
    INumberTextField *_number = nullptr;
    ICommonText *_title = nullptr;
    ICommonText *_subtitle = nullptr;
    ICustomButton *_left = nullptr;
    ICustomButton *_right = nullptr;
};
