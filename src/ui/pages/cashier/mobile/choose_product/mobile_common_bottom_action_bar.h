#pragma once
// The bar at the foot of the phone goods chooser and of its chosen-lines view: the cart icon with
// its count, what the cart comes to for the bill type, on a sale the suspend button, and "选好了".
// It keeps nothing of its own: every text comes from the chooser (and, on a sale, the cashier).
#include "common/enum/shared_enums.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ChooseProductLogic;
class CashierLogic;
class QLabel;

// A small text control that answers a tap (no debounce: the actions guard themselves).
class MobileTapLabel : public QWidget {
    Q_OBJECT
public:
    explicit MobileTapLabel(const QString &text, std::function<void()> onTap = {}, QWidget *parent = nullptr);
    QLabel *label() const { return _label; }
    QString text() const;
    void setText(const QString &text);
    void setOnTap(std::function<void()> onTap) { _onTap = std::move(onTap); }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QLabel *_label;
    std::function<void()> _onTap;
};

struct MobileCommonBottomActionBarArgs {
    std::function<void()> discountTap;
    std::function<void()> doneTap;
    std::function<void()> onCartTap; // absent: the icon does nothing
};

// The bar's amount: "-"/"￥" small and the amount large, shrunk as a whole to fit its width.
class BarAmountLine : public QWidget {
    Q_OBJECT
public:
    explicit BarAmountLine(QWidget *parent = nullptr);
    void setParts(const QString &lead, const QString &value);
    int naturalWidth() const;
    // 1 while the line fits, else the factor that makes it fit.
    double scale() const;
    // The amount's font: larger than the sign, in medium weight.
    static QFont valueFont();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString _lead, _value;
};

class MobileCommonBottomActionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 78;
    MobileCommonBottomActionBar(BillType billType, MobileCommonBottomActionBarArgs args, QWidget *parent = nullptr);

    // The target of the cart animations; the same object for the bar's life.
    QWidget *cartKey() const { return _cart; }
    QString cartImage() const { return _cartImage; }
    // "" when no badge shows.
    QString badgeText() const { return _badge; }
    QString amountText() const;
    QString discountText() const;
    QString diffText() const;
    QColor diffColor() const { return _diffColor; }
    QWidget *summary() const { return _summary; }
    BarAmountLine *amountLine() const { return _amount; }
    MobileTapLabel *suspendButton() const { return _suspend; }
    QString suspendBadge() const { return _suspendBadge; }
    MobileTapLabel *doneButton() const { return _done; }
    void tapCart();
    void refresh();

    // The badge of a selected quantity ("" for none, "99+" above 99).
    static QString badgeFor(double qty);
    // The stocktake difference as the bar shows it ("+2.0", "-2.5", "0", "").
    static QString diffFor(double diff, bool hasLines);

private:
    ChooseProductLogic *chooser() const;
    CashierLogic *cashier() const;

    BillType _billType;
    MobileCommonBottomActionBarArgs _args;
    QWidget *_cart = nullptr;
    QString _cartImage;
    QString _badge;
    QWidget *_summary = nullptr;
    BarAmountLine *_amount = nullptr;
    QString _amountPlain;
    QLabel *_suspendBadgeLabel = nullptr;
    MobileTapLabel *_discount = nullptr;
    QLabel *_diffLabel = nullptr;
    QLabel *_diff = nullptr;
    QColor _diffColor;
    MobileTapLabel *_suspend = nullptr;
    QString _suspendBadge;
    MobileTapLabel *_done = nullptr;
};
