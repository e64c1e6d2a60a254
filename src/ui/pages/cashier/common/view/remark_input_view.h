#pragma once
// The remark pop-up: one free text with a length limit (a bill remark, a return reason, the
// receipt's bottom text), handed to the opener on "确定".
#include "ui/base/base_controller.h"
#include "ui/view/base/base_page.h"

#include <QWidget>
#include <functional>

class INormalTextField;
class Route;

class RemarkInputView : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    using Callback = std::function<void(const QString &)>;
    RemarkInputView(Callback callback, const QString &text, int maxLength = 300,
                    const QString &navTitle = QStringLiteral("备注"), QWidget *parent = nullptr);

    // Opens the pop-up as the right-hand panel; a tap outside does not close it.
    static Route *show(Callback callback, const QString &text, int maxLength = 300,
                       const QString &navTitle = QStringLiteral("备注"));

    const QString &currentText() const { return _text; }
    INormalTextField *field() const { return _field; }
    void confirm();
    void close();

private:
    Callback _callback;
    QString _text;
    bool _done = false;
    INormalTextField *_field = nullptr;
};
