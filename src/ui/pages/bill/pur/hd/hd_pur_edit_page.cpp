/*
 * Builds the desktop editor of a purchase and return bill, with the bill on the left and the goods
 * chooser on the right. Input goes to PurEditLogic, and its change signals lead back to refresh(),
 * which writes the texts again from the logic. Purchase and return lines share one cart,
 * products(), so a table row has two numbers: its place in the shown tab and its index in the
 * cart, joined by cartIndexes. One tab's list exists at a time, and refresh() puts it in place
 * before filling it.
 */
#include "ui/pages/bill/pur/hd/hd_pur_edit_page.h"

#include "api_center/model/acct/acct.h"
#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/popup_menu/i_pop_up_follower_view.h"
#include "ui/component/picker/date_sheet_picker.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/basic_material/empty/hd_bill_empty_view.h"
#include "ui/pages/basic_material/supplier/hd_supplier_list_view.h"
#include "ui/pages/bill/common/bill_entry_views.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/pages/bill/common/stock_bill_views.h"
#include "ui/pages/bill/common/stock_line_table.h"
#include "ui/pages/bill/pur/common/pur_edit_logic.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"
#include "ui/pages/choose/acct/choose_acct_logic.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_view.h"
#include "ui/pages/shared/ai_recognition_edit_send.h"
#include "ui/pages/shared/func_setting_center.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include "ui/view/base/svg_picture.h"
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A label that acts as a button: releasing the left mouse button on it runs the given function. An
// empty function leaves it a plain text, though the hand cursor stays until the caller unsets it.
class PurEditTapLabel : public QLabel {
public:
    PurEditTapLabel(const QString &text, std::function<void()> onTap, QWidget *parent)
        : QLabel(text, parent), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> _onTap;
    QWidget *tail = nullptr; // stands in the right margin, at the end of the text

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && _onTap)
            _onTap();
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QLabel::resizeEvent(e);
        // The tail is placed on resize alone, at the right edge and centred in height: a 16 by 16
        // tail in a label of 120 by 36 goes to x 104, y 10.
        if (tail)
            tail->move(width() - tail->width(), (height() - tail->height()) / 2);
    }
};

CommonListItem purEditColumn(const QString &title, int flex, Qt::Alignment align)
{
    CommonListItem c;
    c.title = title;
    c.flex = flex;
    c.titleAlignment = align;
    return c;
}

// A number field over a cell: digits of the given decimals, no sign, not below 0.
QLineEdit *purEditNumberField(QWidget *parent, double value, int digits, const QString &name)
{
    auto *f = new ITextController(parent);
    f->setFrame(true);
    InputNumberFormatterArgs args;
    args.decimalLimit = digits;
    args.minValue = 0.0;
    f->setFormatters({std::make_shared<const InputNumberFormatter>(args)});
    f->setValue(INumber::formatDoubleInvalidDigits(digits, value));
    f->setObjectName(name);
    f->setAlignment(Qt::AlignCenter);
    return f;
}

// Text that is not a number counts as 0, which covers a field just emptied and one holding a lone
// point. Spaces around the number are ignored, so " 2.5 " gives 2.5.
double purEditRead(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// The quantity stepper of one cart line: steps, typed texts and the final value go to the
// controller; its limits and their messages are the stepper's own.
IAddSubTextFieldArgs purQtyStepperArgs(QPointer<PurEditLogic> lp, int cartIndex)
{
    const int digits = FuncSettingCenter::qtyDigit();
    // value() gives a default line for an index outside the cart, so building the arguments cannot
    // run past its end.
    const SaleItem line = lp ? lp->products().value(cartIndex) : SaleItem{};
    const int64_t sku = line.product_sku_id;
    const QString flag = line.flag;
    // The field reports once more as it closes, when the lines may have moved: the line is its goods'.
    const auto same = [lp, cartIndex, sku, flag] {
        // With goods A, B and C in the cart and A deleted, index 1 holds C, so a late report from
        // B's field finds another sku and is dropped. The flag is compared as well, because the
        // same goods can stand in the cart once as a purchase and once as a return.
        if (!lp || cartIndex >= lp->products().size())
            return false;
        const SaleItem &l = lp->products()[cartIndex];
        return l.product_sku_id == sku && l.flag == flag;
    };
    IAddSubTextFieldArgs a;
    a.text = INumber::formatDoubleInvalidDigits(digits, line.qty);
    InputNumberFormatterArgs f;
    f.decimalLimit = digits;
    f.minValue = 0.0;
    a.inputFormatter = std::make_shared<const InputNumberFormatter>(f);
    a.subLeftPadding = 0;
    a.addRightPadding = 0;
    // The step is added to the line's quantity at the time of the tap, not to the one read when
    // the arguments were built, so repeated taps add up.
    a.addCallback = [lp, cartIndex, digits, same](double step) {
        if (same())
            lp->changeItemQty(cartIndex, INumber::toDoubleFromDoubleNumber(digits, lp->products()[cartIndex].qty + step));
    };
    a.subCallback = [lp, cartIndex, digits, same](double step) {
        if (same())
            lp->changeItemQty(cartIndex, INumber::toDoubleFromDoubleNumber(digits, lp->products()[cartIndex].qty - step));
    };
    // While typing, the quantity goes in with the third argument true; the last value, sent below
    // on losing focus, goes in without it. An emptied field counts as 0 in both.
    a.textDidChange = [lp, cartIndex, same](const QString &text) {
        if (same())
            lp->changeItemQty(cartIndex, purEditRead(text), true);
    };
    // Gaining focus reports nothing. Losing it hands over the final text, and the same() test
    // matters most here, as the field may be closing because its line went away.
    a.focusStatusCallback = [lp, cartIndex, same](bool hasFocus, const QString &text) {
        if (!hasFocus && same())
            lp->changeItemQty(cartIndex, purEditRead(text));
    };
    return a;
}

// A step tapped on a painted row: the stepper's own rules and messages (IAddSubTextField's
// plus and minus), on the line's quantity.
void purQtyStep(QPointer<PurEditLogic> lp, int cartIndex, bool plus)
{
    if (!lp || cartIndex < 0 || cartIndex >= lp->products().size())
        return;
    // The arguments of the real stepper are built for this one tap, so the painted buttons and the
    // open field share their decimals, limits and callbacks.
    const IAddSubTextFieldArgs a = purQtyStepperArgs(lp, cartIndex);
    const double qty = lp->products()[cartIndex].qty;
    const int digits = a.inputFormatter->decimalLimit();
    if (plus) {
        const double max = a.inputFormatter->mineMaxValue();
        // The result is tested, not the present quantity: with a maximum of 100, a step from 99
        // passes and one from 99.5 is refused with a message.
        if (INumber::compare(qty + 1, max) == Compare::AMoreThanB) {
            IToast::showToast(QStringLiteral("不能大于") + INumber::formatDoubleNumber(digits, max));
            return;
        }
        a.addCallback(1.0);
        return;
    }
    // At 0.4 a full step would give -0.6 and be refused, so the line could not be brought to 0 by
    // tapping. Taking off 0.4 instead lands on 0.
    if (qty > INumber::kTolerance && qty < 1) {
        a.subCallback(qty); // a fraction of one unit goes whole
        return;
    }
    const double min = a.inputFormatter->mineMinValue();
    // Reached with a quantity of 0, or of 1 and more. From 1 the result 0 equals the minimum and
    // passes; from 0 the result -1 is refused with a message.
    if (INumber::compare(qty - 1, min) == Compare::ALessThanB) {
        IToast::showToast(QStringLiteral("不能小于") + INumber::formatDoubleNumber(digits, min));
        return;
    }
    a.subCallback(1.0);
}

QWidget *purQtyStepper(QPointer<PurEditLogic> lp, int cartIndex, QWidget *parent)
{
    // A step changes the line: the field shows it again unless it is being typed in.
    return stockviews::openLineStepper(purQtyStepperArgs(lp, cartIndex), QStringLiteral("purQty"), lp,
                                       [lp, cartIndex](const IAddSubTextField *field) -> std::optional<QString> {
                                           // An empty answer leaves the field's text alone. That
                                           // is the case while it has focus, where rewriting the
                                           // text would disturb the typing.
                                           if (lp && cartIndex < lp->products().size() && !field->textController->hasFocus())
                                               return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(),
                                                                                         lp->products()[cartIndex].qty);
                                           return std::nullopt;
                                       },
                                       parent);
}

} // namespace

// ---- pieces ----

QString PurEditViews::supplierText() const
{
    // The condition groups as "may see suppliers, or is adding a bill". A new bill therefore shows
    // its supplier even without the right, while an existing one shows the stars.
    return AuthPur::supplierSee() || _logic->operation == Operation::add ? _logic->supplierName() : QStringLiteral("****");
}

QString PurEditViews::payAmtText() const
{
    // What is paid is the bill amount less the discount: 500 with a discount of 20 shows 480.
    // Without the right to see purchase costs the figure is masked.
    return AuthOther::pricePurCost() ? INumber::formatCurrency(_logic->billAmount - _logic->preferentialAmt()) : QStringLiteral("***");
}

QString PurEditViews::discountText() const
{
    return QStringLiteral("优惠金额") + QStringLiteral("：") + INumber::formatCurrency(_logic->preferentialAmt());
}

QString PurEditViews::remarkText() const
{
    return _logic->remark().isEmpty() ? QStringLiteral("备注") : QStringLiteral("备注") + QStringLiteral(" :") + _logic->remark();
}

// Sums the quantities of one kind of line. For returns the sign is turned, so a sum of -3 is shown
// as 3.
QString PurEditViews::listTotalLeft(bool isReturn) const
{
    double qty = 0;
    for (const SaleItem &l : isReturn ? _logic->returnItems() : _logic->purItems())
        qty += l.qty;
    const int digits = FuncSettingCenter::qtyDigit();
    return isReturn ? QStringLiteral("退货数量共 ") + INumber::formatDoubleInvalidDigits(digits, -qty)
                    : QStringLiteral("进货数量共 ") + INumber::formatDoubleInvalidDigits(digits, qty);
}

QString PurEditViews::listTotalRight(bool isReturn) const
{
    double amt = 0;
    for (const SaleItem &l : isReturn ? _logic->returnItems() : _logic->purItems())
        amt += l.amt;
    // The sign of returns is turned here as in listTotalLeft. The amount is shown with two
    // decimals, whatever the price decimals are set to.
    const QString shown = AuthOther::pricePurCost() ? INumber::formatDoubleNumber(2, isReturn ? -amt : amt) : QStringLiteral("***");
    return isReturn ? QStringLiteral("退货金额 ￥ ") + shown : QStringLiteral("进货金额 ￥") + shown;
}

// Gives one label per unit in the order of line.units; showUnitChoice pairs labels and units by
// position, so none may be skipped or moved.
QStringList PurEditViews::unitOptions(const SaleItem &line)
{
    QStringList out;
    for (const Unit &u : line.units) {
        QString label = u.name;
        // The unit with index 0 shows its bare name. A higher one adds its ratio to the unit one
        // index below: index 1 with a ratio of 12 reads as 1 of it = 12.0 of the lower. If the
        // unit below is not in the list, the bare name stays.
        if (u.unit_index != 0)
            for (const Unit &lower : line.units)
                if (lower.unit_index == u.unit_index - 1) {
                    // The whole number, never cut at a fixed count of decimals; "12" reads "12.0".
                    QString ratio = QString::number(u.ratio_forward, 'f', QLocale::FloatingPointShortest);
                    if (!ratio.contains(QLatin1Char('.')))
                        ratio += QStringLiteral(".0");
                    label = u.name + QStringLiteral("（1") + u.name + QStringLiteral(" = ") + ratio + lower.name + QStringLiteral("）");
                }
        out << label;
    }
    return out;
}

QWidget *PurEditViews::showUnitChoice(const SaleItem &line, const QPoint &global, std::function<void(int64_t unitIndex)> onChoose)
{
    // The box has no parent. As a popup it closes on a click outside, and WA_DeleteOnClose then
    // deletes it, so callers need not keep or delete the returned pointer.
    auto *box = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("purUnitChoice"));
    box->setStyleSheet(QStringLiteral("#purUnitChoice { background: white; border: 1px solid #E5E5E5; border-radius: 4px; }"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(0);
    const QStringList options = unitOptions(line);
    QPointer<QWidget> guard(box);
    for (int i = 0; i < options.size() && i < line.units.size(); ++i) {
        const int64_t unitIndex = line.units[i].unit_index;
        auto *option = new PurEditTapLabel(options[i], [guard, onChoose, unitIndex] {
            // The option and this closure belong to the box being closed. Qt deletes a widget
            // closed this way later, from the event loop, so the closure is still whole when
            // onChoose runs.
            if (guard)
                guard->close();
            if (onChoose)
                onChoose(unitIndex);
        }, box);
        option->setObjectName(QStringLiteral("purUnitOption"));
        option->setMinimumHeight(36);
        option->setContentsMargins(16, 0, 16, 0);
        // The unit the line has now stands out in the main colour.
        const QColor color = unitIndex == line.unit_index ? IColors::c_main_default() : QColor(Qt::black);
        option->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(color.name()));
        col->addWidget(option);
    }
    box->adjustSize();
    box->move(global);
    box->show();
    return box;
}

// Headings and rows are both made from these columns, which keeps the cells under their titles.
// getItemData and its tap handler address them by position 0 to 5, so adding or moving a column
// means changing the numbers there too.
QList<CommonListItem> PurEditViews::headingColumns()
{
    return {purEditColumn(QStringLiteral("商品名称/条码"), 5, Qt::AlignLeft), purEditColumn(QStringLiteral("单位"), 2, Qt::AlignCenter),
            purEditColumn(QStringLiteral("单价"), 2, Qt::AlignCenter),         purEditColumn(QStringLiteral("数量"), 5, Qt::AlignCenter),
            purEditColumn(QStringLiteral("小计"), 2, Qt::AlignRight),          purEditColumn(QString(), 1, Qt::AlignRight)};
}

// Lists where the lines of one tab stand in the cart; the flag "f" marks a return. For a cart of
// purchase, return, purchase this gives 0 and 2 for the purchase tab and 1 for the return tab.
QList<int> PurEditViews::cartIndexes(bool isReturn) const
{
    QList<int> out;
    const QList<SaleItem> cart = _logic->products();
    for (int i = 0; i < cart.size(); ++i)
        if ((cart[i].flag == QLatin1String("f")) == isReturn)
            out << i;
    return out;
}

QString PurEditViews::_layoutPicture(const SaleItem &line) { return line.picture1; }

TextStackPart PurEditViews::_layoutProductName(const SaleItem &line) { return stockviews::goodsName(line.product_name); }

TextStackPart PurEditViews::_layoutCode(const SaleItem &line)
{
    // The specification's code comes first; the bar code stands in when that is empty.
    return stockviews::goodsGrey(line.spec_code.isEmpty() ? line.bar_code : line.spec_code);
}

TextStackPart PurEditViews::_layoutSpecName(const SaleItem &line) { return stockviews::goodsTag(line.spec_detail_names); }

stockviews::GoodsCell PurEditViews::goodsCell(const SaleItem &line)
{
    // parts is a function holding its own copy of the line, so the text parts can be built later,
    // when the cart may have changed.
    return {.picture = _layoutPicture(line),
            .texts = {line.product_name, line.spec_code, line.bar_code, line.spec_detail_names},
            .parts = [line] { return QList<TextStackPart>{_layoutProductName(line), _layoutCode(line), _layoutSpecName(line)}; }};
}

// cartIndex says which cart line the callbacks change, rowIndex which entry of kept holds the
// row's laid out texts. They differ in a mixed cart: with purchase, return, purchase, the last
// line has cartIndex 2 and rowIndex 1.
HDCommonListCell PurEditViews::getItemData(const SaleItem &line, int cartIndex, stockviews::GoodsRows kept, int rowIndex) const
{
    HDCommonListCell row;
    row.index = cartIndex;
    QList<CommonListItem> cols = headingColumns();
    const bool seeCost = AuthOther::pricePurCost();
    const int prcDigits = FuncSettingCenter::priceDigit();
    const int qtyDigits = FuncSettingCenter::qtyDigit();
    const QString picture = _layoutPicture(line);
    // A caller without a text store gets one for this row alone, whose single entry is number 0.
    if (!kept) {
        kept = std::make_shared<stockviews::GoodsTextRows>();
        rowIndex = 0;
    }
    stockviews::goodsColumn(cols[0], goodsCell(line), std::move(kept), std::max(0, rowIndex));
    cols[1].text = line.unit_name;
    // A choice is offered from two units on. The tap handler below tests the same count, and the
    // two must stay in step.
    if (line.units.size() >= 2)
        stockviews::choiceColumn(cols[1], line.unit_name);
    cols[2].text = seeCost ? INumber::formatDoubleInvalidDigits(prcDigits, line.prc) : QStringLiteral("***");
    const QString qtyText = INumber::formatDoubleInvalidDigits(qtyDigits, line.qty);
    QPointer<PurEditLogic> lp(_logic);
    cols[3].text = qtyText; // what the open field shows again after a change
    stockviews::stepperColumn(cols[3], {.text = qtyText,
                                        .onMinus = [lp, cartIndex] { purQtyStep(lp, cartIndex, false); },
                                        .onPlus = [lp, cartIndex] { purQtyStep(lp, cartIndex, true); }});
    cols[4].text = seeCost ? INumber::formatDoubleInvalidDigits(2, line.amt) : QStringLiteral("***");
    cols[5].cellView = [](QPainter &p, const QRect &r) {
        stockviews::rowFont(p);
        // Static, so the icon is loaded at the first paint and shared by the rows painted after
        // it.
        static SvgPicture icon(IImage::loadSvgProvider(QStringLiteral("icon_delete")).path);
        icon.render(&p, QRectF(r.right() - 16, r.center().y() - 8, 16, 16));
    };
    // Price and amount get their editors only with the right to see costs, so a masked "***"
    // cannot be opened and typed over.
    if (seeCost) {
        cols[2].cellEditor = [lp, line, cartIndex, prcDigits](QWidget *parent) -> QWidget * {
            auto *f = purEditNumberField(parent, line.prc, prcDigits, QStringLiteral("purPriceField"));
            // textEdited is sent for typing and not for setText, so a value the program puts into
            // the field does not come back as a change by the user.
            QObject::connect(f, &QLineEdit::textEdited, f, [lp, cartIndex](const QString &t) {
                if (lp)
                    lp->changeItemPrc(cartIndex, purEditRead(t));
            });
            return f;
        };
        cols[4].cellEditor = [lp, line, cartIndex](QWidget *parent) -> QWidget * {
            auto *f = purEditNumberField(parent, line.amt, 2, QStringLiteral("purAmountField"));
            QObject::connect(f, &QLineEdit::textEdited, f, [lp, cartIndex](const QString &t) {
                if (lp)
                    lp->changeItemAmt(cartIndex, purEditRead(t));
            });
            return f;
        };
    }
    // The edited row's stepper is the real one, over the painted box.
    cols[3].cellEditor = [lp, cartIndex](QWidget *parent) -> QWidget * { return lp ? purQtyStepper(lp, cartIndex, parent) : nullptr; };
    cols[3].editorRect = [](const QRect &content) { return stockviews::stepperEditorRect(content); };
    row.items = cols;
    row.data = line;
    const bool isReturn = line.flag == QLatin1String("f");
    // The selected index counts within the tab's own list, not within the cart, so the line's
    // place has to be looked up in cartIndexes before comparing.
    const int selected = isReturn ? _logic->returnSelectedIndex() : _logic->purSelectedIndex();
    const QList<int> indexes = cartIndexes(isReturn);
    // Without the test for 0 or more, a selection of -1, meaning none, would match a line that
    // indexOf does not find, as that gives -1 too.
    row.background = indexes.indexOf(cartIndex) == selected && selected >= 0 ? IColors::c_row_selected() : QColor(Qt::white);
    // The numbers are positions in headingColumns. Price, quantity and amount answer false, and so
    // does the unit of a line with fewer than two units; a delete or an opened unit list answers
    // true. With the logic gone, a tap is swallowed.
    row.onCellTap = [lp, line, cartIndex, picture](int column, const QPoint &pos, const QPoint &global) {
        if (!lp)
            return true;
        switch (column) {
        case 0: return stockviews::tapGoodsPicture(pos, picture);
        case 5: lp->deleteItem(cartIndex); return true;
        case 1: {
            if (line.units.size() < 2)
                return false;
            PurEditViews::showUnitChoice(line, global, [lp, cartIndex](int64_t unitIndex) {
                if (lp)
                    lp->changeUnit(cartIndex, unitIndex);
            });
            return true;
        }
        default: return false;
        }
    };
    return row;
}

// ---- page ----

HDPurEditPage::HDPurEditPage(PurEditLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDPurEditPage"));
    QPointer<PurEditLogic> lp(_logic);
    // Lets the logic switch the tab without knowing the page. The function holds a bare this, so
    // the destructor has to take it back.
    _logic->tabController = [this](int index) {
        if (_tabs && _tabs->currentIndex() != index)
            _tabs->setCurrentIndex(index);
    };

    const HDBillEditBody body = hdBillEditBody(QStringLiteral("purEditLeft"));
    QWidget *content = body.content;
    QHBoxLayout *row = body.row;
    QWidget *left = body.left;
    QVBoxLayout *col = body.col;

    NavigationBarOptions nav;
    nav.titleText = (_logic->operation == Operation::modify ? QStringLiteral("修改") : QStringLiteral("新增")) + QStringLiteral("进退货单");
    QPointer<HDPurEditPage> self(this);
    nav.leadCallback = [self](const QString &) {
        if (self)
            self->goBack();
    };
    QWidget *bar = navigationBar(nav);
    _title = bar->findChild<QWidget *>(QStringLiteral("navTitle"));
    col->addWidget(bar);
    col->addWidget(_layoutFilter(left));
    col->addWidget(_layoutTaber(left));
    _lists = new QWidget(left);
    _lists->setObjectName(QStringLiteral("purEditLists"));
    auto *listBox = new QVBoxLayout(_lists);
    listBox->setContentsMargins(0, 0, 0, 0);
    col->addWidget(_lists, 1);
    col->addWidget(_layoutBottom(left));
    row->addWidget(left, 1);
    // The chooser sizes itself to 0.618 of the width it is given: here it takes the other 0.382.
    const double screen = dialogWindowSize().width();
    // In a window 1000 wide the chooser is given about 618 and takes 0.618 of that, about 382.
    row->addWidget(new HDChooseProductView(BillType::pur, screen * (1 - HDChooseProductView::kGolden) / HDChooseProductView::kGolden, content));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::purEdit;
    // The handler wraps the whole content, so a scanned code reaches the chooser from either side
    // of the page, provided the logic has one.
    ka.scanCodeCallBack = [lp](const QString &code) {
        if (lp && lp->chooser())
            lp->chooser()->scanCodeCallBack(code);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));

    // Calls refresh() as the signal arrives and merges nothing, so one action that changes several
    // fields refreshes several times. refresh() must therefore cope with being run again on
    // unchanged values.
    auto later = [this] { refresh(); };
    if (ChooseProductLogic *chooser = _logic->chooser())
        connect(&chooser->selectedProducts, &RxBase::changed, this, later);
    // State that is not in this list, such as billAmount, shows on the page when one of these
    // fields changes or the logic emits rebuild.
    for (RxBase *rx : std::initializer_list<RxBase *>{&_logic->tabIndex, &_logic->supplierName, &_logic->billDate,
                                                      &_logic->preferentialAmt, &_logic->remark, &_logic->acctName,
                                                      &_logic->purSelectedIndex, &_logic->returnSelectedIndex, &_logic->totalAmt,
                                                      &_logic->purItems, &_logic->returnItems})
        connect(rx, &RxBase::changed, this, later);
    connect(_logic, &BaseController::rebuild, this, later);
    // The accounts may arrive after the page is built, so the box is filled again when they do.
    if (_logic->acctLogic)
        connect(&_logic->acctLogic->accts, &RxBase::changed, this, [this] { _refreshAccounts(); });
    // Up to here the list area is an empty box; this first refresh builds the current tab's table
    // and fills in the texts.
    refresh();
}

HDPurEditPage::~HDPurEditPage()
{
    // The logic may already be destroyed, so the pointer is compared with the registered instance
    // before it is followed. If it is still there, it must not keep a function that points into
    // this page.
    if (_logic && DI::isRegistered<PurEditLogic>() && DI::find<PurEditLogic>() == _logic)
        _logic->tabController = nullptr;
}

QString HDPurEditPage::titleText() const
{
    // The bar's title can be either of two text widgets, so both are tried; with neither, the
    // title reads as empty.
    if (auto *text = qobject_cast<ICommonText *>(_title.data()))
        return text->plainText();
    if (auto *label = qobject_cast<QLabel *>(_title.data()))
        return label->text();
    return QString();
}

void HDPurEditPage::goBack()
{
    // An empty cart has nothing to lose, so the page closes without a question. With lines in it,
    // the page closes after a confirmation, and stays open when no confirm port is set.
    if (_logic->products().isEmpty()) {
        IRouter::pop();
        return;
    }
    const auto &hooks = _logic->ports();
    if (hooks.confirm)
        hooks.confirm(QStringLiteral("单据未保存"), QStringLiteral("单据尚未保存，确认要离开本页面吗？"), [] { IRouter::pop(); });
}

QWidget *HDPurEditPage::_layoutFilter(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    QPointer<PurEditLogic> lp(_logic);
    row->addWidget(stockviews::label(QStringLiteral("供应商："), QStringLiteral("purEditSupplierLabel"), w));
    // Read once, while the page is built: it settles both the text colour and whether a tap opens
    // the supplier list.
    const bool see = AuthPur::supplierSee();
    _supplier = new PurEditTapLabel(QString(), [lp, see] {
        if (!lp || !see)
            return;
        QPointer<PurEditLogic> lp2 = lp;
        // The list is opened with the bill's present supplier. It can outlive the editor's logic,
        // so the choice comes back through a second weak pointer.
        HDSupplierListView::show({.companyId = lp->pur.base.company_id,
                                  .tag = QStringLiteral("edit_pur"),
                                  .onSelectItem = [lp2](const Company &c) {
                                      if (lp2)
                                          lp2->changeCompany(c);
                                  }});
    }, w);
    _supplier->setObjectName(QStringLiteral("purEditSupplier"));
    _supplier->setMinimumWidth(200);
    _supplier->setFixedHeight(36);
    _supplier->setStyleSheet(
        QStringLiteral("#purEditSupplier { border: 1px solid #B0B0B0; border-radius: 4px; padding-left: 8px; padding-right: 28px; color: %1; }")
            .arg(see ? QStringLiteral("#000000") : QStringLiteral("#969696")));
    auto *arrowRow = new QHBoxLayout(_supplier);
    arrowRow->setContentsMargins(0, 0, 8, 0);
    arrowRow->addStretch();
    QWidget *arrow = IImage::assetSvg(QStringLiteral("icon_arrow_right"), {.iconSize = QSizeF(14, 14)}, _supplier);
    arrow->setObjectName(QStringLiteral("purEditSupplierArrow"));
    // Lets clicks on the arrow through to the label beneath, so the whole field opens the list.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrowRow->addWidget(arrow);
    row->addWidget(_supplier);
    row->addSpacing(24);
    row->addWidget(stockviews::label(QStringLiteral("单据日期："), QStringLiteral("purEditDateLabel"), w));
    _date = new PurEditTapLabel(QString(), [lp] {
        if (!lp)
            return;
        const QDate today = IDateTime::currentDateTime().date(); // the program's clock, as the bill date
        // The range runs from 364 days back to 7 days ahead, which makes 365 days counting today,
        // plus a week.
        const QDate max = today.addDays(7);
        const QDate min = today.addDays(-364);
        QPointer<PurEditLogic> lp2 = lp;
        DateSheetPicker().show(PDuration(max.year(), max.month(), max.day()),
                               [lp2](const QString &y, const QString &m, const QString &d) {
                                   if (lp2)
                                       lp2->changeTime(y, m, d);
                               },
                               lp->pur.base.bill_date, PDuration(min.year(), min.month(), min.day()));
    }, w);
    _date->setObjectName(QStringLiteral("purEditDate"));
    _date->setFixedHeight(36);
    // The 32 on the right keeps the date clear of the icon: 16 for the icon, 8 for the margin
    // beyond it and 8 between.
    _date->setStyleSheet(QStringLiteral("#purEditDate { border: 1px solid #B0B0B0; border-radius: 4px; padding: 0 32px 0 8px; }"));
    // The calendar icon is part of the button: a tap on it opens the dates too.
    auto *dateRow = new QHBoxLayout(_date);
    dateRow->setContentsMargins(0, 0, 8, 0);
    dateRow->addStretch();
    QWidget *dateIcon = IImage::assetSvg(QStringLiteral("icon_date"), {.iconSize = QSizeF(16, 16)}, _date);
    dateIcon->setObjectName(QStringLiteral("purEditDateIcon"));
    dateIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    dateRow->addWidget(dateIcon);
    row->addWidget(_date);
    row->addStretch();
    return w;
}

QWidget *HDPurEditPage::_layoutTaber(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(16, 0, 16, 0);
    _tabs = new QTabBar(w);
    _tabs->setObjectName(QStringLiteral("purEditTabs"));
    for (const QString &t : _logic->tabs)
        _tabs->addTab(t);
    // Set before the signal is connected, so opening the page on the second tab does not reach the
    // logic as a tab change by the user.
    _tabs->setCurrentIndex(_logic->tabIndex());
    QPointer<PurEditLogic> lp(_logic);
    connect(_tabs, &QTabBar::currentChanged, this, [lp](int index) {
        // refresh() moves this bar to the logic's tab, which sends the signal as well. The test
        // ends that round trip, as the logic already has the index.
        if (lp && lp->tabIndex() != index)
            lp->changeTab(index);
    });
    row->addWidget(_tabs);
    row->addStretch();
    _ai = new PurEditTapLabel(QString(), [lp] {
        if (!lp)
            return;
        const auto &hooks = lp->ports();
        auto send = std::make_shared<AIRecognitionEditV2Send>();
        send->source = AISource::txt;
        send->content = QString();
        // The flag is read at the tap, so the recognition page gets that of the tab shown then,
        // not of the one shown when the button was made.
        send->flag = lp->flag();
        if (hooks.openPage)
            hooks.openPage(SendArguments(QStringLiteral("/ai_recognition_edit_v2"), ITransition::push, FromWhere::none, QString(),
                                         QString(), send),
                           {});
    }, w);
    _ai->setObjectName(QStringLiteral("purEditAi"));
    _ai->setStyleSheet(QStringLiteral("#purEditAi { color: white; border-radius: 14px; padding: 4px 14px; "
                                      "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #31BFCF, stop:1 #7B61FF); }"));
    row->addWidget(_ai);
    return w;
}

// Builds the table and totals of one tab and stores them in that tab's fields, which
// _refreshTables fills. The table holds no lines: it asks for a row and its height by number, and
// both functions look the line up in the cart at that moment.
QWidget *HDPurEditPage::_layoutList(QWidget *parent, bool isReturn)
{
    auto *tableBox = new QWidget(parent);
    auto *col = new QVBoxLayout(tableBox);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QPointer<PurEditLogic> lp(_logic);
    // Rows as high as their goods texts, laid out once per line and width for measuring and painting.
    auto kept = std::make_shared<stockviews::GoodsTextRows>();
    auto *table = new StockLineTable(
        PurEditViews::headingColumns(),
        [lp, isReturn, kept](int i) -> HDCommonListCell {
            if (!lp)
                return HDCommonListCell{};
            const PurEditViews views(lp);
            const QList<int> indexes = views.cartIndexes(isReturn);
            // The cart can shrink before the table is given its new count, so a row number past
            // the end gets an empty row.
            if (i < 0 || i >= indexes.size())
                return HDCommonListCell{};
            return views.getItemData(lp->products()[indexes[i]], indexes[i], kept, i);
        },
        isReturn ? &_logic->returnScrollController : &_logic->purScrollController, stockviews::kEditorRowLeast, tableBox,
        [lp, isReturn, kept](int i, int width) {
            if (!lp)
                return stockviews::kEditorRowLeast;
            const QList<int> indexes = PurEditViews(lp).cartIndexes(isReturn);
            if (i < 0 || i >= indexes.size())
                return stockviews::kEditorRowLeast;
            // width is that of the whole table; the texts wrap within the goods column's part of
            // it, which is worked out from the same headings the rows use.
            const int w = stockviews::goodsTextsWidth(PurEditViews::headingColumns(), width);
            return stockviews::goodsRowHeight(
                stockviews::goodsTexts(*kept, i, w, PurEditViews::goodsCell(lp->products()[indexes[i]])));
        });
    table->setObjectName(isReturn ? QStringLiteral("purReturnTable") : QStringLiteral("purTable"));
    // The text store is shared with the closures that build the rows and may outlive the table,
    // hence the weak pointer.
    QPointer<StockLineTable> tp(table);
    kept->heightChanged = [tp] {
        if (tp)
            tp->relayoutSoon();
    };
    // The headings stay over the empty state, which stands for the list and its totals.
    table->setEmptyView(new HdBillEmptyView(std::nullopt));
    col->addWidget(table, 1);
    auto *total = new QWidget(tableBox);
    total->setObjectName(QStringLiteral("purListTotal"));
    IWidgetUtil::fillBackground(total, QColor(0xEFF9FE));
    auto *tr = new QHBoxLayout(total);
    tr->setContentsMargins(16, 8, 16, 8);
    QLabel *l = stockviews::label(QString(), QStringLiteral("purListTotalLeft"), total);
    QLabel *r = stockviews::label(QString(), QStringLiteral("purListTotalRight"), total);
    tr->addWidget(l);
    tr->addStretch();
    tr->addWidget(r);
    col->addWidget(total);
    (isReturn ? _returnTable : _purTable) = table;
    (isReturn ? _returnTotal : _purTotal) = total;
    (isReturn ? _returnLeft : _purLeft) = l;
    (isReturn ? _returnRight : _purRight) = r;
    return tableBox;
}

QWidget *HDPurEditPage::_layoutBottom(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(16, 8, 16, 12);
    col->setSpacing(8);
    QPointer<PurEditLogic> lp(_logic);
    auto *first = new QHBoxLayout;
    // With the cost right the amount and its pencil are one tap area; without it a plain text.
    const bool seeCost = AuthOther::pricePurCost();
    _discount = new PurEditTapLabel(QString(), seeCost ? std::function<void()>([lp] {
        if (lp)
            lp->inputPreferentialAmt();
    })
                                                       : std::function<void()>(),
                                    w);
    _discount->setObjectName(QStringLiteral("purEditDiscount"));
    QFont discountFont = _discount->font();
    discountFont.setPixelSize(14);
    _discount->setFont(discountFont);
    // The label's constructor sets the hand cursor, which would promise a tap that does nothing
    // here.
    if (!seeCost)
        _discount->unsetCursor();
    first->addWidget(_discount);
    if (seeCost) {
        // Room for the pencil inside the tap area, which keeps to its text's width.
        _discount->setContentsMargins(0, 0, 20, 0);
        // With a fixed policy the label keeps to the width of its text and margin, so empty space
        // beside it is not part of the tap area.
        _discount->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        _discountEdit = IImage::assetSvg(QStringLiteral("icon_edit"), {.iconSize = QSizeF(16, 16)}, _discount);
        _discountEdit->setObjectName(QStringLiteral("purEditDiscountEdit"));
        _discountEdit->setAttribute(Qt::WA_TransparentForMouseEvents);
        _discountEdit->setFixedSize(16, 16);
        // The pencil is placed by the label's resizeEvent rather than by a layout; the 20 of right
        // margin set above hold its 16 and a gap of 4. The cast is sound because _discount was
        // made as a PurEditTapLabel above.
        static_cast<PurEditTapLabel *>(_discount)->tail = _discountEdit;
    }
    first->addStretch();
    _remark = new PurEditTapLabel(QString(), [lp] {
        if (lp)
            lp->gotoInputRemark();
    }, w);
    _remark->setObjectName(QStringLiteral("purEditRemark"));
    _remark->setMaximumWidth(300);
    // The pencil belongs to the remark's tap area.
    _remark->setStyleSheet(QStringLiteral("#purEditRemark { padding-right: 20px; }"));
    auto *remarkRow = new QHBoxLayout(_remark);
    remarkRow->setContentsMargins(0, 0, 0, 0);
    remarkRow->addStretch();
    QWidget *remarkIcon = IImage::assetSvg(QStringLiteral("icon_edit"), {.iconSize = QSizeF(16, 16)}, _remark);
    remarkIcon->setObjectName(QStringLiteral("purEditRemarkIcon"));
    remarkIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    remarkRow->addWidget(remarkIcon);
    first->addWidget(_remark);
    col->addLayout(first);
    auto *line = new QFrame(w);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #F1F5F9;"));
    col->addWidget(line);
    auto *second = new QHBoxLayout;
    second->addWidget(stockviews::label(QStringLiteral("本单实付:"), QStringLiteral("purEditPayLabel"), w));
    IPopUpFollowerViewArgs tip;
    tip.followerText = QStringLiteral("本单实付=进货金额-退货金额-优惠金额");
    tip.isShowTop = true; // the row sits at the foot of the page
    // The mark stands near the page's left edge: the bubble opens to its right, whole, without an
    // arrow that would point past it.
    tip.isShowArrow = false;
    tip.offset = QPointF(120, -4);
    auto *question = new IPopUpFollowerView(IImage::assetSvg(QStringLiteral("icon_question"), {.iconSize = QSizeF(14, 14)}), tip, w);
    question->setObjectName(QStringLiteral("purEditPayQuestion"));
    second->addWidget(question);
    _pay = stockviews::label(QString(), QStringLiteral("purEditPay"), w, 18, true, IColors::c_main_default());
    second->addWidget(_pay);
    second->addSpacing(16);
    _account = new QComboBox(w);
    _account->setObjectName(QStringLiteral("purEditAccount"));
    _account->setMinimumWidth(120);
    // activated is sent for a choice by the user and not for setCurrentIndex, so filling the box
    // in _refreshAccounts does not change the bill's account.
    connect(_account, &QComboBox::activated, this, [this, lp](int index) {
        if (!lp)
            return;
        Acct a;
        a.account_id = _account->itemData(index).toLongLong();
        a.account_name = _account->itemText(index);
        lp->changeAcct(a);
    });
    second->addWidget(_account);
    second->addStretch();
    _clear = stockviews::button(QStringLiteral("清空"), QStringLiteral("purEditClear"), w,
                                [lp] {
                                    if (lp)
                                        lp->clear();
                                },
                                false);
    second->addWidget(_clear);
    second->addWidget(stockviews::button(QStringLiteral("保存"), QStringLiteral("purEditSave"), w,
                                         [lp] {
                                             IKeyboard::hide();
                                             // The save waits 200 ms, so that a loss of focus
                                             // caused by hiding the keyboard is handled first, and
                                             // with it the last quantity such a field reports. The
                                             // logic is the timer's context, so the save is
                                             // dropped if the logic goes away meanwhile.
                                             QTimer::singleShot(200, lp.data(), [lp] {
                                                 if (lp)
                                                     lp->saveBill();
                                             });
                                         },
                                         true));
    col->addLayout(second);
    return w;
}

// Fills the box again and selects the bill's account by its id. Without an account logic the box
// stays empty and shows just the account's name.
void HDPurEditPage::_refreshAccounts()
{
    _account->clear();
    bool found = false;
    if (_logic->acctLogic)
        for (const Acct &a : _logic->acctLogic->accts()) {
            // This account is left out of the choices. A bill that already uses it still shows its
            // name, through the placeholder below.
            if (a.account_name == QStringLiteral("在线账户"))
                continue;
            _account->addItem(a.account_name, QVariant::fromValue<qlonglong>(a.account_id));
            if (a.account_id == _logic->pur.base.acct_id) {
                _account->setCurrentIndex(_account->count() - 1);
                found = true;
            }
        }
    // Without an id, the account is looked up by name and selected if listed. An id that is not in
    // the list gives index -1 even when the name occurs, as that could be another account.
    if (!found) {
        // An account not (or not yet) in the list is shown by its name, without becoming an option.
        const int named = _logic->pur.base.acct_id == 0 ? _account->findText(_logic->acctName()) : -1;
        _account->setPlaceholderText(_logic->acctName());
        _account->setCurrentIndex(named);
    }
}

void HDPurEditPage::_showList(bool isReturn)
{
    if (_shownList && _shownIsReturn == isReturn)
        return;
    // Only the current tab's list exists: the other is dropped and built again when its tab shows.
    _purTable = _returnTable = nullptr;
    // The fields point into the list about to be deleted, so they are emptied first; _layoutList
    // then sets those of the new tab, and the other tab's stay null.
    _purTotal = _returnTotal = nullptr;
    _purLeft = _purRight = _returnLeft = _returnRight = nullptr;
    delete _shownList.data();
    _shownList = _layoutList(_lists, isReturn);
    _shownIsReturn = isReturn;
    _lists->layout()->addWidget(_shownList);
}

// Needs _showList to have run, as the fields of the shown tab are used without a test. The row
// count comes from the cart, while the totals come from the purchase or return items.
void HDPurEditPage::_refreshTables()
{
    const PurEditViews views(_logic);
    const bool isReturn = _shownIsReturn;
    const int n = int(views.cartIndexes(isReturn).size());
    (isReturn ? _returnTable : _purTable)->setCount(n);
    (isReturn ? _returnTotal : _purTotal)->setVisible(n != 0);
    (isReturn ? _returnLeft : _purLeft)->setText(views.listTotalLeft(isReturn));
    (isReturn ? _returnRight : _purRight)->setText(views.listTotalRight(isReturn));
}

void HDPurEditPage::refresh()
{
    const PurEditViews views(_logic);
    // The bar is moved before the list is chosen, so tab and table agree when the page is painted.
    if (_tabs->currentIndex() != _logic->tabIndex())
        _tabs->setCurrentIndex(_logic->tabIndex());
    // Tab 0 holds the purchases; another index shows the returns. This has to come before
    // _refreshTables, which writes into the widgets made here.
    _showList(_logic->tabIndex() != 0);
    _ai->setText(_logic->tabIndex() == 0 ? QStringLiteral("AI入库") : QStringLiteral("AI退货"));
    _supplier->setText(views.supplierText());
    _date->setText(_logic->billDate());
    _discount->setText(views.discountText());
    // The page listens to remark, so this assignment can run refresh() again from within. The test
    // stops it there: the inner run finds the two equal.
    if (_logic->remark() != _logic->pur.base.remark)
        _logic->remark = _logic->pur.base.remark;
    // Cut at 260 because the label is at most 300 wide and gives 20 of that to the pencil.
    _remark->setText(_remark->fontMetrics().elidedText(views.remarkText(), Qt::ElideRight, 260));
    _pay->setText(QStringLiteral("￥") + views.payAmtText());
    _clear->setVisible(!_logic->products().isEmpty());
    _refreshTables();
    // With no option selected the box displays its placeholder, so that is the name to compare
    // with the bill's.
    const QString shownAcct = _account->currentIndex() < 0 ? _account->placeholderText() : _account->currentText();
    // The box is filled again only if it is empty or shows the wrong account, as refresh() runs on
    // many changes. The id is compared too, because two accounts can share a name. That comparison
    // is left out while the placeholder shows, since there is no selected id to compare.
    if (_account->count() == 0 || shownAcct != _logic->acctName()
        || (_logic->pur.base.acct_id != 0 && _account->currentIndex() >= 0
            && _account->currentData().toLongLong() != _logic->pur.base.acct_id))
        _refreshAccounts();
}

PurEditLogic *HDPurEditPage::logic() const { return _logic; }
PurEditViews HDPurEditPage::views() const { return PurEditViews(_logic); }
