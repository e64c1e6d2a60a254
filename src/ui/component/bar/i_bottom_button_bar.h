#pragma once
// The white bar at the bottom of a phone-layout page: a summary of the bill on the left and the
// buttons on the right, sharing the rest of the width.
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"
#include "ui/component/text/i_common_text_view.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ICustomButton;

class ButtonSet {
public:
    QString text;
    QList<QColor> backgroundColors;
    std::optional<TextStyleSet> textStyleSet;
    std::optional<QColor> borderColor;
    QString tag;

    Json toJson() const;
};

enum class BottomBarWhere {
    none, saleEditPage, sorderEditPage, saleReturnPage, purEditPage, porderEditPage, pddEditPage, quoteEditPage,
    pddChooseAddAlertView, pddStockAddAlertView, addEditSpecAlertView, setPddBatchPage, quoteToSalePage,
    porderToPurPage, sorderToSalePage, cloudOrderToSalePage, chooseProductPage, didChooseProductPage,
    purViaCodeProductPage
};
ORVANE_ENUM_NAMES(BottomBarWhere, "none", "saleEditPage", "sorderEditPage", "saleReturnPage", "purEditPage",
                  "porderEditPage", "pddEditPage", "quoteEditPage", "pddChooseAddAlertView", "pddStockAddAlertView",
                  "addEditSpecAlertView", "setPddBatchPage", "quoteToSalePage", "porderToPurPage", "sorderToSalePage",
                  "cloudOrderToSalePage", "chooseProductPage", "didChooseProductPage", "purViaCodeProductPage");

// The numbers of the summary. amt is the first line's amount (or, on setPddBatchPage, the
// profit-and-loss quantity); amt1 the second amount; kind the number of kinds; qty the quantity
// (the stock quantity on setPddBatchPage) and the cart's badge; qty1 the actual stock.
class BottomConfig {
public:
    std::optional<QString> key;
    double amt = 0;
    double amt1 = 0;
    double qty = 0;
    double qty1 = 0;
    double kind = 0;
    int amtPlace = 2;
    int qtyPlace = 2;
    QString flag;
    bool canSeePrice = true;
    QPointer<QWidget> otherChild;
    QPointer<QWidget> fullCustomChild;
    QString tag = QStringLiteral("none");
    QString currency;

    Json toJson() const;
};

struct IBottomButtonBarArgs {
    std::optional<BottomConfig> bottomConfig;
    bool isShadow = true;
    BottomBarWhere where = BottomBarWhere::none;
};

class IBottomButtonBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 78, kPadding = 16, kGap = 8, kButtonHeight = 50;

    IBottomButtonBar(QList<ButtonSet> buttons, std::function<void(const ButtonSet &)> onTap,
                     IBottomButtonBarArgs args = {}, QWidget *parent = nullptr);

    bool showsSummary() const;
    QRect summaryRect() const;
    QList<ICustomButton *> buttons() const { return _buttonViews; }
    // The summary's lines as drawn (empty when absent).
    QString firstLineText() const;
    QString secondLineText() const;
    const QList<TextSet> &firstLineRuns() const { return _first; }
    bool showsCart() const;
    QString badgeText() const;

    // The badge of a count: no decimals, "99+" above 99.
    static QString badgeOf(double count);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void buildLines();
    void placeButtons();
    QRect contentRect() const;

    QList<ButtonSet> _buttons;
    std::function<void(const ButtonSet &)> _onTap;
    IBottomButtonBarArgs _args;
    BottomConfig _config;
    QList<ICustomButton *> _buttonViews;
    QList<TextSet> _first;
    QList<TextSet> _second;
};
