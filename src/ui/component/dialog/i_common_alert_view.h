#pragma once
// The standard question or message alert, and the white card every alert of the library sits in.
#include "ui/component/dialog/i_common_alert.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ICustomButton;
class ICommonText;
class QScrollArea;
class QVBoxLayout;

// The alert card: white, corner radius 8, 320 wide; its owner centres it in the window.
class ICommonAlertCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kPaddingH = 20;
    static constexpr int kPaddingTop = 24;
    static constexpr int kPaddingBottom = 20;
    static constexpr int kGap = 12;
    static constexpr int kButtonsGap = 24;

    explicit ICommonAlertCard(QWidget *parent = nullptr);
    QVBoxLayout *column() const { return _column; }
    int innerWidth() const { return kWidth - 2 * kPaddingH; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVBoxLayout *_column;
};

// A transparent page over the whole window with a card centred in it; what the alerts put on
// iShowCommonAlert. A press that no control takes passes on to the alert layer (an outside tap).
class ICommonAlertPage : public QWidget {
    Q_OBJECT
public:
    explicit ICommonAlertPage(QWidget *parent = nullptr);
    ICommonAlertCard *card() const { return _card; }
    // The card and its centring wrapper in one place, for views that draw their own card.
    void setCard(QWidget *card);

protected:
    ICommonAlertCard *_card = nullptr;
};

// A scroll area as high as its content, up to the page's share of the window height.
class IAlertMessageArea : public QWidget {
    Q_OBJECT
public:
    IAlertMessageArea(QWidget *content, int width, QWidget *parent = nullptr);
    void setMaxHeight(int h);
    QScrollArea *scrollArea() const { return _scroll; }
    QWidget *content() const { return _content; }

private:
    void refit();
    QScrollArea *_scroll;
    QWidget *_content;
    int _width;
    int _maxHeight = 10000;
};

class ICommonAlertView : public ICommonAlertPage {
    Q_OBJECT
public:
    ICommonAlertView(const ICommonAlertViewArgs &args, std::function<void()> leftAction,
                     std::function<void()> rightAction, QWidget *parent = nullptr);

    // Opens the alert: full window, an outside tap never closes it.
    static Route *show(const ICommonAlertViewArgs &args);

    ICommonText *titleView() const { return _title; }
    ICommonText *subtitleView() const { return _subtitle; }
    // The message control: the custom widget, or the text drawn from the sets.
    QWidget *messageView() const { return _message; }
    ICustomButton *leftButton() const { return _left; }
    ICustomButton *rightButton() const { return _right; }
    IAlertMessageArea *messageArea() const { return _area; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    ICommonText *_title = nullptr;
    ICommonText *_subtitle = nullptr;
    QWidget *_message = nullptr;
    IAlertMessageArea *_area = nullptr;
    ICustomButton *_left = nullptr;
    ICustomButton *_right = nullptr;
};

// Lets what is under a scroll area show through it.
void transparentScrollArea(QScrollArea *scroll);

// The left button of a two-button row ("取消" look: white, grey border) and the main button.
ICustomButton *alertLeftButton(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);
ICustomButton *alertRightButton(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);

// Puts the widget side of the dialogs into the widget-free facades (DialogHooks, ICommonAlert,
// ITextFieldAlert); the start-up calls it once (install_dialog_views.cpp).
void installDialogViews();
