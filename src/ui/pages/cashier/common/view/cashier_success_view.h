#pragma once
// The short confirmation after a paid or saved sale ("收款成功", or the caller's text). It has no
// button, takes no tap and closes itself 1.2 s after it was shown.
#include "ui/base/base_controller.h"
#include "ui/view/base/base_page.h"

#include <QWidget>

class Route;

class CashierSuccessView : public BaseStateless<BaseController> {
    Q_OBJECT
public:
    static constexpr double kShowSeconds = 1.2;
    explicit CashierSuccessView(const QString &text = QString(), QWidget *parent = nullptr);

    static Route *show(const QString &text = QString());
    QString shownText() const { return _text; }

private:
    void _closeWhenOnTop();
    QString _text;
};
