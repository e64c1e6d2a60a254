#pragma once
// Pieces both goods choosers show, the desktop grid and the phone list: the bubble of "详情" on a
// product of another activity (its kind in a corner label, its name, whether it has started) and
// the empty goods list.
#include "api_center/model/product/product_trans.h"
#include "common/enum/shared_enums.h"

#include <QLabel>
#include <QRect>
#include <QSize>
#include <QStringList>

class ChooseProductDetailLogic;
class ChooseProductLogic;
struct IAddSubTextFieldArgs;
class ICommonRefresher;
class IPopUpFollowerView;
class QWidget;

// {"折扣" or "满减", the activity's name, "已开始" or "未开始"}; empty when the row has no activity.
QStringList chooseActivityTexts(const ProductTransItem &row);

// Shows the bubble above at (a rectangle of host) and gives the follower that holds it; nullptr when
// texts are incomplete.
IPopUpFollowerView *showChooseActivityBubble(const QStringList &texts, const QRect &at, QWidget *host);

// The activity's corner label: "折扣" on icon_disc_label or "满减" on icon_full_label.
class ChooseActivityBadge : public QLabel {
    Q_OBJECT
public:
    explicit ChooseActivityBadge(QSize size, QWidget *parent = nullptr);
    void setKind(bool disc);
    bool isDisc() const { return _disc; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool _disc = true;
};

// "搜索不到商品", and on the purchase and stocktake choosers for a user with the add right the
// button "新增商品" (buttonSize) that creates the searched product; the two names are the view's and
// the button's object names.
QWidget *chooseGoodsEmptyView(BillType billType, ChooseProductLogic *chooser, QSize buttonSize, const QString &name,
                              const QString &buttonName);

// Keeps a goods list (and its category column) in step with the chooser while owner lives: a new
// page of goods reloads the rows, a rebuild takes the chooser's current refresh controller.
void chooseFollowGoods(QWidget *owner, ChooseProductLogic *chooser, ICommonRefresher *list, QWidget *categories);

// A number as plain number text: its shortest form, always with a decimal part ("2.0", "0.125").
QString choosePlainNumber(double value);

// Minus, plus and a typed value of a line sheet's quantity stepper, on the line's quantity or
// (counted) the stocktake line's actual quantity; a text that is no number counts as 0.
void chooseDetailStepperActions(IAddSubTextFieldArgs &args, ChooseProductDetailLogic *logic, bool counted);
