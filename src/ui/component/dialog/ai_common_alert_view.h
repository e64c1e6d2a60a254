#pragma once
#include "ui/component/dialog/i_show_alert_sheet.h"

#include <QWidget>
#include <functional>

class ICommonText;
class ICustomButton;
class IImageView;

// The prompt before an AI function: a light gradient card with the AI figure over its corner,
// one message with a highlighted part, "取消" and the caller's action.
class AICommonAlertView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 320;
    static constexpr int kCardTop = 35;

    AICommonAlertView(QString message, QString highLightText, QString rightButtonText, std::function<void()> leftTap,
                      std::function<void()> rightTap, QWidget *parent = nullptr);

    // "取消" closes; the right button closes, then calls onRightTap.
    static Route *show(const QString &message, const QString &rightButtonText, std::function<void()> onRightTap,
                       const QString &highLightText = QString(), DialogClosed onClosed = {});

    ICommonText *messageView() const { return _message; }
    ICustomButton *leftButton() const { return _left; }
    ICustomButton *rightButton() const { return _right; }
    QWidget *figure() const { return _figure; }
    QWidget *card() const { return _card; }

private:
    ICommonText *_message = nullptr;
    ICustomButton *_left = nullptr;
    ICustomButton *_right = nullptr;
    QWidget *_figure = nullptr;
    QWidget *_card = nullptr;
};
