#pragma once
// The desktop customer-service pop-up: "在线咨询" with the WeChat consultation address and the
// hot-line, on one card placed where the opener asks. A tap that no control takes closes it.
#include "ui/component/dialog/i_show_alert_sheet.h"

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QWidget>
#include <optional>

class ICommonText;
class QBoxLayout;
class ICustomButton;
class Route;

struct HDCustomerServicePopArgs {
    std::optional<QColor> backgroundColor;          // none: the area stays clear
    std::optional<Qt::Alignment> mainAxisAlignment; // vertical place of the card; none: the bottom
    std::optional<QMargins> padding;                // none: 80 from the left, 20 from the bottom
    DialogClosed onClosed;
};

class HDCustomerServicePopView : public QWidget {
    Q_OBJECT
public:
    explicit HDCustomerServicePopView(const HDCustomerServicePopArgs &args = {}, QWidget *parent = nullptr);
    // Opens the pop-up over the main navigator; onClosed runs once it has closed.
    static Route *show(HDCustomerServicePopArgs args = {});

    QWidget *card() const { return _card; }
    ICustomButton *consultButton() const { return _consult; }
    ICommonText *hotlineText() const { return _hotline; }
    ICommonText *contentText() const { return _content; }
    QMargins cardMargins() const { return _padding; }
    Qt::Alignment cardAlignment() const { return _alignment; }

    // Opens the WeChat consultation address with the system's URL launcher (its own list of links
    // decides); an empty address opens nothing. Gives whether it was handed to the system.
    static bool openOnlineConsult();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void placeCard();
    void readEntries();

    std::optional<QColor> _background;
    Qt::Alignment _alignment;
    QMargins _padding;
    QWidget *_card = nullptr;
    ICustomButton *_consult = nullptr;
    ICommonText *_hotline = nullptr;
    ICommonText *_content = nullptr;
    QBoxLayout *_hotlineRow = nullptr;
    QBoxLayout *_contentRow = nullptr;
    QString _shownHotline, _shownContent;
    std::optional<QPointF> _pressedAt; // a left press not yet dragged away
};
