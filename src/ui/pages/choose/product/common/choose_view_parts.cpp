/*
 * Builds the widgets and bindings that the goods choosers have in common and leaves the state in
 * the chooser and line logics. An activity is first turned into three texts, which the bubble then
 * reads by position, so their order is a contract between the two functions. The empty view and
 * the stepper send user actions to a logic, while the list binding carries changes the other way,
 * from the chooser to the list. Callbacks hold the logics through QPointer, so one that fires
 * after its logic is gone does nothing.
 */
#include "ui/pages/choose/product/common/choose_view_parts.h"

#include "common/style/i_colors.h"
#include "common/utils/i_number.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/choose/product/common/choose_product_detail_logic.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/shared/auth_checks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

ChooseActivityBadge::ChooseActivityBadge(QSize size, QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("activityLabel"));
    setAlignment(Qt::AlignCenter);
    setFixedSize(size);
}

void ChooseActivityBadge::setKind(bool disc)
{
    // A changed text makes QLabel schedule its own repaint, which also picks up the new icon, so
    // no separate update is needed.
    _disc = disc;
    setText(disc ? QStringLiteral("折扣") : QStringLiteral("满减"));
}

void ChooseActivityBadge::paintEvent(QPaintEvent *)
{
    // The base class's painting is not called, so both the background and the text have to be
    // drawn here, the text last so that it lies on top.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(rect(), IImage::renderedSvg(_disc ? QStringLiteral("icon_disc_label") : QStringLiteral("icon_full_label"), size()));
    QFont f = font();
    // The text takes 11/20 of the height but at least 8 pixels: a badge 20 high gets 11, one 14
    // high would get 7 and is raised to 8.
    f.setPixelSize(std::max(8, height() * 11 / 20));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text());
}

QStringList chooseActivityTexts(const ProductTransItem &row)
{
    if (!row.activity)
        return {};
    const MarketingProductDetail &a = *row.activity;
    // An activity without activity_info falls to the second kind, as does one with a type other
    // than 1.
    const bool disc = a.activity_info && a.activity_info->activity_base.type == 1;
    return {disc ? QStringLiteral("折扣") : QStringLiteral("满减"), a.activity_name,
            a.in_activity ? QStringLiteral("已开始") : QStringLiteral("未开始")};
}

IPopUpFollowerView *showChooseActivityBubble(const QStringList &texts, const QRect &at, QWidget *host)
{
    if (texts.size() < 3 || !host)
        return nullptr;
    // The anchor is an empty widget as large as the target rectangle; it gives the bubble
    // something to follow where the goods are painted and have no widget of their own.
    auto *anchor = new QWidget;
    anchor->setFixedSize(at.size());
    IPopUpFollowerViewArgs fa;
    fa.bgColor = Qt::white;
    fa.isShowTop = true;
    // The kind is read back from its display text, so this literal must stay equal to the one
    // chooseActivityTexts returns.
    const bool disc = texts.at(0) == QStringLiteral("折扣");
    fa.follower = [texts, disc] {
        auto *box = new QWidget;
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(6);
        auto *head = new QHBoxLayout;
        head->setSpacing(6);
        auto *label = new ChooseActivityBadge(QSize(40, 20));
        label->setKind(disc);
        head->addWidget(label);
        auto *name = new QLabel(texts.at(1));
        name->setObjectName(QStringLiteral("activityName"));
        head->addWidget(name, 1);
        col->addLayout(head);
        auto *state = new QLabel(texts.at(2));
        state->setObjectName(QStringLiteral("activityState"));
        state->setStyleSheet(QStringLiteral("color: %1;").arg(IColors::c_text_gray().name()));
        col->addWidget(state);
        return box;
    };
    auto *bubble = new IPopUpFollowerView(anchor, fa, host);
    bubble->setGeometry(at);
    bubble->show();
    bubble->showBubble();
    return bubble;
}

QWidget *chooseGoodsEmptyView(BillType billType, ChooseProductLogic *chooser, QSize buttonSize, const QString &name,
                              const QString &buttonName)
{
    IEmptyViewArgs ea;
    ea.icon = QStringLiteral("icon_none_product");
    ea.text = QStringLiteral("搜索不到商品");
    // The chooser's own mayAddGoods decides when it is set, otherwise the user's product right
    // does. Without a chooser there is no button, as a tap would have nowhere to go.
    const bool mayAdd = chooser && (chooser->mayAddGoods ? chooser->mayAddGoods() : AuthProduct::add());
    const bool offersAdd = billType == BillType::pur || billType == BillType::purReturn || billType == BillType::pdd;
    if (offersAdd && mayAdd) {
        QPointer<ChooseProductLogic> lp(chooser);
        ICustomButtonArgs ba;
        ba.text = QStringLiteral("新增商品");
        ba.backgroundColors = {IColors::c_main_default()};
        ba.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
        ba.width = buttonSize.width();
        ba.height = buttonSize.height();
        ba.onTap = [lp] {
            if (lp)
                lp->searchProductNoResult();
        };
        auto *button = new ICustomButton(ba);
        button->setObjectName(buttonName);
        ea.child = button;
    }
    auto *v = new IEmptyView(ea);
    v->setObjectName(name);
    return v;
}

// The chooser must not be null, and the list must live as long as owner, because the connections
// end with owner and hold the list as a plain pointer. The category column may be null or go
// earlier.
void chooseFollowGoods(QWidget *owner, ChooseProductLogic *chooser, ICommonRefresher *list, QWidget *categories)
{
    QPointer<ChooseProductLogic> lp(chooser);
    QPointer<QWidget> column(categories);
    QObject::connect(&chooser->products, &RxBase::changed, owner, [list, lp] {
        if (!lp)
            return;
        list->setIndexPage(lp->pageNum);
        // The count is set before the reload so that the rows are rebuilt for the new number of
        // goods.
        list->setItemCount(int(lp->products().size()));
        list->reloadItems();
    });
    QObject::connect(chooser, &BaseController::rebuild, owner, [list, lp, column] {
        if (!lp)
            return;
        list->setController(lp->refreshController);
        list->setIndexPage(lp->pageNum);
        list->reloadItems();
        if (column)
            column->update();
    });
}

QString choosePlainNumber(double value)
{
    QString text = INumber::formatDoubleInvalidDigits(8, value);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    // This runs after the decimal part is added, so a "-0" from the formatter, now "-0.0", also
    // loses its sign. A plain 2 has become "2.0" by this point, and 0.125 passes through
    // unchanged.
    if (text == u"-0.0")
        text = QStringLiteral("0.0");
    return text;
}

void chooseDetailStepperActions(IAddSubTextFieldArgs &args, ChooseProductDetailLogic *logic, bool counted)
{
    QPointer<ChooseProductDetailLogic> lp(logic);
    const auto change = [lp, counted](OperationType type, std::optional<double> value) {
        if (!lp)
            return;
        if (counted)
            lp->toChangeActualQty(type, value);
        else
            lp->toChangeQty(type, value);
    };
    // The stepper's own value is ignored and no amount is passed, which leaves the step and the
    // resulting quantity to the logic.
    args.addCallback = [change](double) { change(OperationType::add, std::nullopt); };
    args.subCallback = [change](double) { change(OperationType::min, std::nullopt); };
    args.textDidChange = [change](const QString &t) {
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        // " 2.5 " is trimmed and gives 2.5, while "abc" or an emptied field gives 0, so clearing
        // the text changes the quantity too.
        change(OperationType::change, ok ? v : 0.0);
    };
}
