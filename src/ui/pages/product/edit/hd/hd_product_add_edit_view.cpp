/*
 * Builds the wide form for adding and editing goods: base fields, prices, stock with barcodes, and
 * the list of matching goods under the name. Input goes into the controller's record or through
 * its methods, and the controller's signals bring the widgets back into line. The base, price and
 * stock sections each keep a shape string of what they were built for: while it is unchanged the
 * fields are updated in place, and a new shape rebuilds them. That way a field being typed in
 * keeps its focus and text.
 */
#include "ui/pages/product/edit/hd/hd_product_add_edit_view.h"

#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "storage/bill_storage.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/button/i_close_cross.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/photos/i_photos.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/shared/unit_helper.h"
#include "ui/pages/choose/unit/choose_unit_view.h"
#include "ui/pages/other/app_popup/app_guide_helper.h"
#include "ui/pages/other/newer_guide/hd_newer_guide_center.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/product/edit/common/intelligent_search_product_logic.h"
#include "ui/pages/product/edit/common/product_price_helper.h"
#include "ui/pages/product/edit/common/product_sku_helper.h"
#include "ui/pages/shared/hd_product_stock_input_view.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTableView>
#include <QTimer>
#include <utility>
#include <QVBoxLayout>

using EditLevel = product_edit::PriceLevel;

// ---- small parts ---------------------------------------------------------------------------

namespace {

const QString kEditTextStyle = QStringLiteral("color:#333333; font-size:14px;");
// The form's margin around its cards and a card's side padding.
constexpr int kFormMargin = 16;
// eventFilter takes both values off the visible width, 2 * (16 + 24) = 80 pixels, so the layouts
// must go on using these constants.
constexpr int kCardPadding = 24;

QLabel *editLabel(const QString &text, QWidget *parent, const QString &style = kEditTextStyle)
{
    // The text is shown as given; callers translate it first where it needs translating, while
    // unit names and figures go in as they are.
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(style);
    return l;
}

QPushButton *editLink(const QString &text, QWidget *parent, std::function<void()> onTap)
{
    auto *b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color:#19B2C6; font-size:14px; border:none; padding:0 4px; }"));
    // The button is also the context object, so the connection and the captured callback go when
    // the button does.
    QObject::connect(b, &QPushButton::clicked, b, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return b;
}

QWidget *editCard(const QString &title, QWidget *tail, QWidget *content, QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("editCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card itself; a bare rule would pass the background and the rounded
    // corners on to the widgets inside.
    card->setStyleSheet(QStringLiteral("#editCard { background:white; border-radius:8px; }"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(kCardPadding, 16, kCardPadding, 20);
    col->setSpacing(12);
    auto *head = new QHBoxLayout;
    // The title is translated here, so callers pass it untranslated.
    head->addWidget(editLabel(iTr(title), card, QStringLiteral("color:#222222; font-size:18px; font-weight:bold;")));
    if (tail)
        head->addWidget(tail);
    head->addStretch(1);
    col->addLayout(head);
    col->addWidget(content);
    return card;
}

// Fixed-width cells placed left to right, wrapping to a new line where the next one does not fit.
class EditFlowLayout : public QLayout {
public:
    EditFlowLayout(QWidget *parent, int hGap, int vGap) : QLayout(parent), _hGap(hGap), _vGap(vGap)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    ~EditFlowLayout() override
    {
        // A layout owns its items but not the widgets in them. takeAt returns null once the list
        // is empty, which ends the loop; the widgets go with their parent.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem *item) override { _items << item; }
    int count() const override { return int(_items.size()); }
    // An index out of range gives null, which is how Qt code that walks a layout finds its end.
    QLayoutItem *itemAt(int i) const override { return _items.value(i); }
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < _items.size() ? _items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the same placing as setGeometry, so the height asked for and the height used
    // agree for a given width.
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        place(r, true);
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        // The minimum is the largest single cell, not a whole line, so the window may shrink until
        // one cell is left per line.
        QSize s;
        for (const QLayoutItem *item : _items)
            s = s.expandedTo(item->minimumSize());
        return s;
    }

private:
    int place(const QRect &r, bool apply) const
    {
        int x = r.x(), y = r.y(), lineHeight = 0;
        for (QLayoutItem *item : _items) {
            // Hidden widgets count as empty and take neither room nor a gap.
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            // right() is one less than the true edge, hence the + 1. Cells of 220 with a gap of 20
            // start at 0, 240 and 480: in a width of 700 the third ends exactly at the edge and
            // fits, in 690 it wraps. The first cell of a line never wraps, however wide, as that
            // would just leave a blank line.
            if (x > r.x() && x + hint.width() > r.right() + 1) {
                x = r.x();
                y += lineHeight + _vGap;
                lineHeight = 0;
            }
            const int h = item->hasHeightForWidth() ? item->heightForWidth(hint.width()) : hint.height();
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), QSize(hint.width(), h)));
            x += hint.width() + _hGap;
            // The tallest cell sets the line's height; the next line starts below it plus the
            // vertical gap.
            lineHeight = std::max(lineHeight, h);
        }
        // The last line adds no gap, and the top of the rectangle is taken off, so the result is a
        // plain height.
        return y + lineHeight - r.y();
    }

    QList<QLayoutItem *> _items;
    int _hGap, _vGap;
};

// A number edit: an edit its formatter refuses keeps the old text.
QLineEdit *editNumber(QWidget *parent, std::shared_ptr<const InputNumberFormatter> formatter, const QString &text,
                      std::function<void(const QString &)> onChange, std::function<void(const QString &)> onLeave)
{
    auto *e = new QLineEdit(text, parent);
    e->setMinimumHeight(36);
    // The last good text lives on the widget itself, so that editSetIfIdle can keep it in step
    // from outside.
    e->setProperty("lastAccepted", text);
    QObject::connect(e, &QLineEdit::textEdited, e, [e, formatter, onChange](const QString &t) {
        // Empty text is let through without asking the formatter; otherwise the field could not be
        // cleared.
        if (!t.isEmpty() && formatter && !formatter->accepts(t)) {
            const int pos = e->cursorPosition();
            // setText does not emit textEdited, so putting the old text back does not run this
            // handler again. The cursor goes back one place: a letter typed after 12 in 123 leaves
            // it at 3, and it returns to 2.
            e->setText(e->property("lastAccepted").toString());
            e->setCursorPosition(std::max(0, pos - 1));
            return;
        }
        e->setProperty("lastAccepted", t);
        if (onChange)
            onChange(t);
    });
    // Qt sends this on Enter as well as on losing focus, so onLeave may run more than once for the
    // same text.
    QObject::connect(e, &QLineEdit::editingFinished, e, [e, onLeave] {
        if (onLeave)
            onLeave(e->text());
    });
    return e;
}

void editSetIfIdle(QLineEdit *e, const QString &text)
{
    // A field with the focus is left alone, and so is one that already shows the text. A null
    // field is allowed, which callers rely on for cells that were not built.
    if (e && !e->hasFocus() && e->text() != text) {
        e->setText(text);
        // Must follow the text: otherwise the next refused key would bring back the figure from
        // before this update.
        e->setProperty("lastAccepted", text);
    }
}

// Blanks around the number are ignored. No value comes back for text that is not a number, and the
// callers decide what that means, mostly 0.
std::optional<double> editParse(const QString &text) { return Check::parseDoubleText(text.trimmed().toStdString()); }

// The shortest text that reads back as the same double, rounded as that exact decimal.
QString editPrice(std::optional<double> v)
{
    // A stored 1.005 is handed on as the text 1.005 and not as its long binary expansion, so
    // rounding sees the digits a person would. No value gives an empty text, which keeps a missing
    // price apart from a price of 0.
    return v ? INumber::formatStringNumber(QString::number(*v, 'f', QLocale::FloatingPointShortest), FuncSettingCenter::priceDigit())
             : QString();
}

// The price table's unit cell: the name, and for an auxiliary unit its ratio to the unit one step up.
QString priceUnitText(const QList<Unit> &units, int r)
{
    // The row must be a valid index into units. As an example, 箱 with index 1 holding 12 of 瓶
    // reads 箱（12瓶）, while the base unit with index 0 shows its bare name.
    const Unit &u = units.at(r);
    if (u.unit_index <= 0)
        return u.name;
    return u.name + QStringLiteral("（") +
           INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), UnitHelper::calculateTransformUnitRatio(u.unit_index, u.unit_index - 1, units)) +
           UnitHelper::getPreUnitName(u.unit_index, units) + QStringLiteral("）");
}

QString editQty(double v) { return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), v); }

std::shared_ptr<const InputNumberFormatter> qtyFormatter()
{
    InputNumberFormatterArgs a;
    a.decimalLimit = FuncSettingCenter::qtyDigit();
    // A sign is allowed here, so a negative initial stock can be typed; the price formatter leaves
    // this unset.
    a.signed_ = true;
    return std::make_shared<const InputNumberFormatter>(a);
}

// The barcode field's character class, refused whole when broken.
class ProductCodeFormatter : public TextInputFormatter {
public:
    ProductCodeFormatter(int maxLength, bool phone) : _max(maxLength), _phone(phone) {}
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const override
    {
        return ProductCodeRule::accepts(newValue.text, _max, _phone) ? newValue : oldValue;
    }

private:
    int _max;
    bool _phone;
};

QString plainStock(double v) { return Check::doubleToString(v); }

// A price entry: at most nine integer digits and the price decimals, no sign. Longer input is
// refused as it is typed, without a word.
class EditPriceFormatter : public InputNumberFormatter {
public:
    using InputNumberFormatter::InputNumberFormatter;
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const override
    {
        if (newValue.text.isEmpty() || accepts(newValue.text))
            return newValue;
        return oldValue;
    }
};

std::shared_ptr<const InputNumberFormatter> editPriceInputFormatter()
{
    InputNumberFormatterArgs a;
    // The number of decimals is read when the field is built, and the field keeps that limit until
    // it is built again.
    a.decimalLimit = FuncSettingCenter::priceDigit();
    return std::make_shared<const EditPriceFormatter>(a);
}

void numberSetIfIdle(INumberTextField *f, const QString &text)
{
    // Null is allowed, because the purchase field does not exist when costs are hidden. A field
    // with the focus keeps what is being typed, and an equal text is not written again.
    if (!f || (f->textController && f->textController->hasFocus()) || (f->textController && f->textController->text() == text))
        return;
    f->setText(text);
}

// The first stock row whose value ids equal the combination's, position by position (at most four).
StockListItem boundStockRow(const ProductDetail &g, const QList<SpecDetail> &combo)
{
    for (const StockListItem &s : g.stock_list) {
        const int64_t ids[] = {s.spec_detail1st_id, s.spec_detail2nd_id, s.spec_detail3rd_id, s.spec_detail4th_id};
        bool same = true;
        // Just the positions the combination has are compared, so an empty combination matches the
        // first stock row. Several warehouses or units can share the value ids; the first row in
        // list order then stands for them.
        for (int i = 0; i < combo.size() && i < 4 && same; ++i)
            same = ids[i] == combo.at(i).id;
        if (same)
            return s;
    }
    // A blank row, so callers can show zero figures without checking for a missing one.
    return {};
}

} // namespace

bool ProductCodeRule::accepts(const QString &text, int maxLength, bool phone)
{
    static const QRegularExpression desk(QStringLiteral("^[a-zA-Z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]*$"));
    static const QRegularExpression mobile(QStringLiteral("^[-_/#+0-9.a-zA-Z]*$"));
    // Empty text passes, since both patterns allow zero characters. The desktop set covers the
    // characters a web address may hold; the phone set is limited to letters, digits and - _ / # +
    // and the full stop.
    return text.size() <= maxLength && (phone ? mobile : desk).match(text).hasMatch();
}

int ProductCodeRule::maxLength(bool phone)
{
    if (phone)
        return 30;
    // The limit feeds ProductCodeFormatter, which refuses an edit that goes over it as a whole
    // rather than cutting it.
    return UserStorage::isNYIndustry() ? 100 : 50;
}

// ---- prices --------------------------------------------------------------------------------

ProductPriceView::ProductPriceView(ProductAddEditLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("ProductPriceView"));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    rebuildSection();
    // The key redraws this section alone, while the plain rebuild signal below stands for the
    // whole form; other keys are ignored.
    connect(logic, &ProductAddEditLogic::rebuildKey, this, [this](const QString &key) {
        if (key == QStringLiteral("product_price"))
            rebuildSection();
    });
    connect(logic, &BaseController::rebuild, this, [this] { rebuildSection(); });
}

// Just the single-unit layout fills this map, so the result is null while the unit table is shown,
// and for the purchase price when costs are hidden.
QWidget *ProductPriceView::priceField(EditLevel level) const { return _fields.value(int(level)); }

void ProductPriceView::rebuildSection()
{
    if (!_logic)
        return;
    ProductAddEditLogic *l = _logic;
    // The single layout below reads the first price row without a check, so an empty list is given
    // a blank one before anything is built.
    if (l->currentPrcList.value().isEmpty()) {
        product_edit::mutableValue(l->currentPrcList).append(PrcItem());
        l->syncPrcList();
    }
    const bool table = l->isMultipleUnit() && !UserStorage::isClothingShoes();
    const bool pur = AuthOther::pricePurCost();
    // The layout kind, the purchase column and the row count decide the widgets. Three units with
    // costs visible give 1/1/3; the single layout always counts 1, so a change of units does not
    // rebuild it.
    const QString shape = QStringLiteral("%1/%2/%3").arg(table).arg(pur).arg(table ? l->goods().unit_list.size() : 1);
    const QList<PrcItem> &rows = l->currentPrcList.value();
    // The property holds the shape of the last build; without a body there is nothing to keep,
    // whatever it says.
    if (_body && property("shape").toString() == shape) {
        // Same fields: only those not being typed in follow the controller.
        for (int r = 0; r < _rows.size() && r < rows.size(); ++r) {
            const RowFields &f = _rows.at(r);
            const PrcItem &p = rows.at(r);
            numberSetIfIdle(f.retail, editPrice(p.custom_prc1));
            numberSetIfIdle(f.member, editPrice(p.custom_prc2));
            numberSetIfIdle(f.purchase, editPrice(p.pur_prc.value_or(0)));
            const auto &skus = l->goods().spec_unit_sku_list;
            // Row r of the table stands for price row r, SKU row r and unit r. The lists can
            // differ in length for a while, so each index is checked.
            if (f.code && r < skus.size())
                editSetIfIdle(f.code, skus.at(r).code);
            // Other units of the same count: the cells stay, their names follow.
            if (f.unit && r < l->goods().unit_list.size())
                f.unit->setText(priceUnitText(l->goods().unit_list, r));
        }
        return;
    }
    setProperty("shape", shape);
    // Deleting the body destroys the fields in it, so the stored pointers are cleared right after,
    // before anything can look at them.
    delete _body;
    _fields.clear();
    _rows.clear();
    _autoCode = nullptr;
    _body = new QWidget(this);
    _col->addWidget(_body);
    QPointer<ProductAddEditLogic> lp(l);
    if (table) {
        // 单位 2, 条形码 3, the prices 2 each.
        auto *col = new QVBoxLayout(_body);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        auto line = [this](QWidget *parent, const QList<QWidget *> &cells) {
            auto *row = new QHBoxLayout(parent);
            row->setContentsMargins(8, 0, 8, 0);
            row->setSpacing(8);
            // The header and the rows go through this same helper, which keeps their columns in
            // line. There are five factors, so a row may have at most five cells, the fifth being
            // the purchase price.
            static const int stretch[] = {2, 3, 2, 2, 2};
            for (int i = 0; i < cells.size(); ++i)
                row->addWidget(cells.at(i), stretch[i]);
            return row;
        };
        auto *head = new QWidget(_body);
        head->setObjectName(QStringLiteral("priceHead"));
        IWidgetUtil::fillBackground(head, QColor(0xF5F6F7));
        head->setFixedHeight(44);
        auto *codeHead = new QWidget(head);
        auto *ch = new QHBoxLayout(codeHead);
        ch->setContentsMargins(0, 0, 0, 0);
        ch->addWidget(editLabel(iTr(QStringLiteral("条形码")), codeHead));
        _autoCode = editLink(iTr(QStringLiteral("自动生成")), codeHead, [lp] {
            if (lp)
                lp->createProductCodeBatch();
        });
        _autoCode->setObjectName(QStringLiteral("priceAutoCode"));
        ch->addWidget(_autoCode);
        ch->addStretch(1);
        QList<QWidget *> heads{editLabel(iTr(QStringLiteral("单位")), head), codeHead, editLabel(iTr(QStringLiteral("零售价")), head),
                               editLabel(iTr(QStringLiteral("会员价")), head)};
        if (pur)
            heads << editLabel(iTr(QStringLiteral("进货价")), head);
        line(head, heads);
        col->addWidget(head);
        const QList<Unit> &units = l->goods().unit_list;
        for (int r = 0; r < units.size(); ++r) {
            const QString name = priceUnitText(units, r);
            auto *rowBox = new QWidget(_body);
            rowBox->setObjectName(QStringLiteral("priceRow"));
            rowBox->setFixedHeight(52);
            RowFields f;
            f.unit = editLabel(name, rowBox);
            f.code = new QLineEdit(r < l->goods().spec_unit_sku_list.size() ? l->goods().spec_unit_sku_list.at(r).code : QString(), rowBox);
            f.code->setObjectName(QStringLiteral("priceCodeField"));
            f.code->setMaxLength(200);
            f.code->setMinimumHeight(36);
            // The code goes into its SKU row as it is typed, with no rebuild.
            connect(f.code, &QLineEdit::textEdited, this, [lp, r](const QString &t) {
                // The index is checked on each key because the SKU rows may have been rebuilt
                // shorter since this row was made.
                if (lp && r < lp->goods().spec_unit_sku_list.size())
                    lp->goods().spec_unit_sku_list[r].code = t;
            });
            // A unit that has no price row yet shows the values of a blank price entry.
            const PrcItem p = r < rows.size() ? rows.at(r) : PrcItem();
            f.retail = priceInput(r, EditLevel::retail, editPrice(p.custom_prc1), false, rowBox);
            f.member = priceInput(r, EditLevel::member, editPrice(p.custom_prc2), false, rowBox);
            QList<QWidget *> cells{f.unit, f.code, f.retail, f.member};
            if (pur) {
                f.purchase = priceInput(r, EditLevel::purchase, editPrice(p.pur_prc.value_or(0)), false, rowBox);
                cells << f.purchase;
            }
            line(rowBox, cells);
            col->addWidget(rowBox);
            _rows << f;
        }
        return;
    }
    // Each field the editor's cell width, wrapping as the base cells do: a window narrower than
    // the three fields shows the last one on the next line, never beyond the edge.
    auto *row = new EditFlowLayout(_body, int(l->spacingWidth()), 12);
    const PrcItem &p = rows.first();
    RowFields f;
    auto addField = [&](EditLevel level, const QString &title, const QString &text) {
        auto *box = new QWidget(_body);
        auto *c = new QVBoxLayout(box);
        c->setContentsMargins(0, 0, 0, 0);
        c->addWidget(editLabel(iTr(title), box));
        INumberTextField *e = priceInput(0, level, text, true, box);
        // The first eleven characters of the level's text are dropped to form the object name, so
        // a change to those texts changes the names too.
        e->setObjectName(QStringLiteral("price_") + product_edit::priceLevelText(level).mid(11));
        e->setFixedWidth(int(l->cellWidth()));
        c->addWidget(e);
        // Just this layout registers its fields, for priceField to find them by level.
        _fields[int(level)] = e;
        row->addWidget(box);
        return e;
    };
    f.retail = addField(EditLevel::retail, QStringLiteral("零售价"), editPrice(p.custom_prc1));
    f.member = addField(EditLevel::member, QStringLiteral("会员价"), editPrice(p.custom_prc2));
    if (pur)
        f.purchase = addField(EditLevel::purchase, QStringLiteral("进货价"), editPrice(p.pur_prc.value_or(0)));
    _rows << f;
}

INumberTextField *ProductPriceView::priceInput(int row, product_edit::PriceLevel level, const QString &text, bool sign, QWidget *parent)
{
    QPointer<ProductAddEditLogic> lp(_logic);
    INumberTextFieldArgs a;
    a.text = text;
    a.hintText = QString();
    a.inputFormatter = editPriceInputFormatter();
    a.isShowCustomNumberKeyboard = false;
    if (sign) {
        a.prefix = editLabel(QStringLiteral("¥"), nullptr);
        a.prefixWidth = 20;
    }
    const bool member = level == EditLevel::member;
    a.focusResponderOfText = member ? FocusResponderOfText::suffixAppend : FocusResponderOfText::clean;
    a.whenCleanUnFocus = member ? WhatShowWhenCleanUnFocus::formatRetainClean : WhatShowWhenCleanUnFocus::formatLastInput;
    // An emptied member field means no member price and is passed on as no value. In the other
    // levels empty or unreadable text is stored as 0.
    a.textDidChange = [lp, row, level, member](const QString &t) {
        if (!lp)
            return;
        const std::optional<double> v = editParse(t);
        if (member && t.trimmed().isEmpty())
            lp->toChangePrice(row, level, std::nullopt);
        else
            lp->toChangePrice(row, level, v.value_or(0));
    };
    // Runs on leaving the field. An emptied member field is left out, so that leaving it does not
    // turn no price into 0.
    a.focusStatusCallback = [lp, row, level, member](bool hasFocus, const QString &t) {
        if (hasFocus || !lp || (member && t.trimmed().isEmpty()))
            return;
        lp->autoChangeEmptyPrice(row, level, editParse(t).value_or(0));
    };
    auto *field = new INumberTextField(a, parent);
    field->setMinimumHeight(36);
    return field;
}

// ---- stock and barcodes --------------------------------------------------------------------

HDProductStockView::HDProductStockView(ProductAddEditLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDProductStockView"));
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    rebuildSection();
    // The key must stay the same text as ProductStockHelper::builderId, under which the stock
    // helper sends its updates.
    connect(logic, &ProductAddEditLogic::rebuildKey, this, [this](const QString &key) {
        if (key == QStringLiteral("product_stock_builder_id"))
            rebuildSection();
    });
    connect(logic, &BaseController::rebuild, this, [this] { rebuildSection(); });
    // At once: the record changes as its fields are typed in, and the section follows before the next key.
    connect(&logic->product, &RxBase::changed, this, [this] { rebuildSection(); });
}

void HDProductStockView::rebuildSection()
{
    // Filling the model may set off signals that lead back here; the flag keeps the body from
    // being deleted while buildTable is still working on it.
    if (!_logic || _filling)
        return;
    ProductAddEditLogic *l = _logic;
    // The shape: which attributes with which values, the units and the operation.
    // New goods without attributes keep one shape whatever the units and stock rows: the warehouse
    // and the units arrive while the clerk may already type into the field, which must stay.
    QString shape = QString::number(int(l->operation)) + QLatin1Char('/');
    if (l->operation == Operation::add && !l->isUseSpec()) {
        shape += QStringLiteral("single");
    } else {
        // With 2 units, the values 11 and 12 of one attribute, 21 of another and 4 stock rows,
        // this part reads 2,11,12,21/4. A change of value, unit count or row count therefore
        // rebuilds the table, while a change of figures does not.
        shape += QString::number(l->goods().unit_list.size());
        for (const auto &values : ProductSkuHelper::chosenValueLists(l->goods()))
            for (const SpecDetail &d : values)
                shape += QLatin1Char(',') + QString::number(d.id);
        shape += QStringLiteral("/%1").arg(l->goods().stock_list.size());
    }
    // Set just for new goods without attributes; in the other layouts the cast gives null and the
    // table branch below applies.
    auto *single = qobject_cast<HDNumberInputCell *>(_initField);
    if (_body && property("shape").toString() == shape) {
        // Same shape: the fields stay (a field being typed in keeps its focus), the figures follow the record.
        if (single) {
            const StockListItem row = l->goods().stock_list.isEmpty() ? StockListItem() : l->goods().stock_list.first();
            // A focused field is not written to, so a half-typed number such as 1. is not
            // reformatted under the clerk's fingers.
            if (!single->field()->focusNode->hasFocus() && single->field()->textController->text() != editQty(row.init_stock))
                single->field()->setText(editQty(row.init_stock));
            if (_editIcon)
                _editIcon->setVisible(l->isMultipleUnit());
            return;
        }
        if (_table) {
            const QList<QList<SpecDetail>> combos = ProductSkuHelper::combinationSpec(ProductSkuHelper::chosenValueLists(l->goods()));
            for (int r = 0; r < _bound.size() && r < combos.size(); ++r) {
                // The stock rows may have been rebuilt, so the copies are fetched again. The field
                // handlers look the row up by index when a key is typed and thus work with the
                // fresh copy.
                _bound[r] = boundStockRow(l->goods(), combos.at(r));
                editSetIfIdle(qobject_cast<QLineEdit *>(_codeFields.value(r)), l->getStockBarcodeFromSku(_bound.at(r)));
                // Existing goods have no initial-stock fields: the lookup then gives null, which
                // the helper accepts.
                editSetIfIdle(qobject_cast<QLineEdit *>(_initFields.value(r)), editQty(_bound.at(r).init_stock));
            }
        }
        return;
    }
    setProperty("shape", shape);
    // The table, its model and the fields all hang under the body and go with it, so every pointer
    // to them is reset before the new build.
    delete _body;
    _table = nullptr;
    _model = nullptr;
    _initField = nullptr;
    _editIcon = nullptr;
    _batch = nullptr;
    _bound.clear();
    _codeFields.clear();
    _initFields.clear();
    _body = new QWidget(this);
    _col->addWidget(_body);
    if (l->isUseSpec())
        buildTable();
    else
        buildSingle();
}

void HDProductStockView::buildTable()
{
    ProductAddEditLogic *l = _logic;
    QPointer<ProductAddEditLogic> lp(l);
    const bool adding = l->operation == Operation::add;
    const bool modify = l->operation == Operation::modify;
    QList<const SpecItem *> specs;
    // The same filter and order as chosenValueLists, so that column c of the table belongs to
    // value c of a combination. The pointers go into the goods' own list and must not be kept
    // beyond this method.
    for (const SpecItem &s : l->goods().spec_list)
        if (!s.spec_details.isEmpty())
            specs << &s;
    const QList<QList<SpecDetail>> combos = ProductSkuHelper::combinationSpec(ProductSkuHelper::chosenValueLists(l->goods()));
    auto *col = new QVBoxLayout(_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Header: one column per goods attribute, then the barcode, initial and current stock.
    auto *head = new QWidget(_body);
    head->setObjectName(QStringLiteral("stockHead"));
    IWidgetUtil::fillBackground(head, QColor(0xF5F6F7));
    head->setFixedHeight(kRowHeight);
    auto *hl = new QHBoxLayout(head);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    auto headCell = [&](const QString &text, QWidget *link) {
        auto *cell = new QWidget(head);
        auto *cl = new QHBoxLayout(cell);
        cl->setContentsMargins(8, 0, 8, 0);
        cl->addWidget(editLabel(iTr(text), cell));
        if (link) {
            link->setParent(cell);
            cl->addWidget(link);
        }
        cl->addStretch(1);
        hl->addWidget(cell, 1);
    };
    for (const SpecItem *s : specs)
        headCell(s->name, nullptr);
    auto *autoCode = editLink(iTr(QStringLiteral("自动生成")), head, [lp] {
        if (lp)
            lp->createProductCodeBatch();
    });
    autoCode->setObjectName(QStringLiteral("stockAutoCode"));
    headCell(QStringLiteral("条形码"), autoCode);
    if (adding) {
        // Stays null for existing goods, whose initial stock is read-only; the header cell then
        // gets no link.
        _batch = editLink(iTr(QStringLiteral("批量")), head, [this] { openBatch(); });
        _batch->setObjectName(QStringLiteral("stockBatch"));
    }
    headCell(QStringLiteral("初始库存"), _batch);
    if (modify)
        headCell(QStringLiteral("当前库存"), nullptr);
    col->addWidget(head);

    _table = new QTableView(_body);
    _table->setObjectName(QStringLiteral("stockTable"));
    _model = new QStandardItemModel(_table);
    const int specCols = int(specs.size());
    // Attributes, barcode and initial stock, plus current stock for existing goods: two attributes
    // give 5 columns when modifying and 4 when adding.
    const int columns = specCols + 2 + (modify ? 1 : 0);
    _model->setColumnCount(columns);
    // Covers the filling loop alone; it must be cleared again, or the section would stop following
    // the record.
    _filling = true;
    for (int r = 0; r < combos.size(); ++r) {
        const QList<SpecDetail> &combo = combos.at(r);
        const StockListItem bound = boundStockRow(l->goods(), combo);
        _bound << bound;
        QList<QStandardItem *> items;
        for (int c = 0; c < specCols; ++c) {
            auto *it = new QStandardItem(c < combo.size() ? iTr(combo.at(c).name) : QString());
            it->setEditable(false);
            it->setTextAlignment(Qt::AlignCenter);
            items << it;
        }
        auto *code = new QStandardItem;
        code->setEditable(false);
        items << code;
        // Left empty for new goods because an edit field is laid over the cell and the text would
        // show through behind it. The barcode cell is empty for the same reason.
        auto *init = new QStandardItem(adding ? QString() : plainStock(bound.init_stock));
        init->setEditable(false);
        items << init;
        if (modify) {
            auto *cur = new QStandardItem(plainStock(bound.cur_stock));
            cur->setEditable(false);
            items << cur;
        }
        _model->appendRow(items);
    }
    _filling = false;
    _table->setModel(_model);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Equal values of an attribute merge over the rows they cover.
    for (int c = 0; c < specCols; ++c) {
        // The first attribute varies slowest, so a value covers as many rows as the later
        // attributes have combinations. With 2, 3 and 2 values there are 12 rows: the first column
        // merges 6 at a time, the second 2, the last none.
        int span = 1;
        for (int k = c + 1; k < specCols; ++k)
            span *= int(specs.at(k)->spec_details.size());
        // A span of one cell is no merge, and Qt warns when asked for it.
        if (span > 1)
            for (int r = 0; r < combos.size(); r += span)
                _table->setSpan(r, c, span, 1);
    }
    _table->horizontalHeader()->hide();
    _table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    _table->verticalHeader()->hide();
    _table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // High enough for all rows and the frame, so the table never scrolls by itself and the form
    // around it does.
    _table->setFixedHeight(int(combos.size()) * kRowHeight + 2 * _table->frameWidth());
    // The barcode and (for new goods) the initial stock are typed into fields of their own; each change
    // reaches the record at once.
    auto cellField = [this](QLineEdit *e) {
        auto *cell = new QWidget(_table->viewport());
        auto *cl = new QHBoxLayout(cell);
        cl->setContentsMargins(4, 0, 4, 0);
        // The field is made without a parent; here it joins the cell, which the table then owns.
        e->setParent(cell);
        e->setMaximumWidth(int(_logic->cellWidth()));
        cl->addWidget(e);
        return cell;
    };
    for (int r = 0; r < combos.size(); ++r) {
        auto *code = new QLineEdit(l->getStockBarcodeFromSku(_bound.at(r)));
        code->setObjectName(QStringLiteral("stockCodeField"));
        code->setMaxLength(200);
        // Just the index is captured, not the row: rebuildSection may have replaced the bound copy
        // since the field was made.
        connect(code, &QLineEdit::textEdited, this, [this, lp, r](const QString &t) {
            if (lp && r < _bound.size())
                lp->toChangeStockSpecBarcode(_bound.at(r), t);
        });
        _codeFields << code;
        // The view must already have its model here, as an index widget is tied to an index of
        // that model.
        _table->setIndexWidget(_model->index(r, specCols), cellField(code));
        if (!adding)
            continue;
        // Each accepted edit is stored at once, an emptied field as 0, so nothing is left to do on
        // leaving.
        QLineEdit *init = editNumber(
            nullptr, qtyFormatter(), editQty(_bound.at(r).init_stock),
            [this, lp, r](const QString &t) {
                if (lp && r < _bound.size())
                    lp->toChangeInitStock(_bound.at(r), editParse(t).value_or(0));
            },
            {});
        init->setObjectName(QStringLiteral("stockInitField"));
        init->setMinimumHeight(0);
        _initFields << init;
        _table->setIndexWidget(_model->index(r, specCols + 1), cellField(init));
    }
    col->addWidget(_table);
}

void HDProductStockView::buildSingle()
{
    ProductAddEditLogic *l = _logic;
    QPointer<ProductAddEditLogic> lp(l);
    const StockListItem row = l->goods().stock_list.isEmpty() ? StockListItem() : l->goods().stock_list.first();
    auto *line = new QHBoxLayout(_body);
    line->setContentsMargins(0, 0, 0, 0);
    // For existing goods both figures are plain labels, shown with the name of the base unit,
    // which has index 0.
    if (l->operation != Operation::add) {
        const QString unit = UnitHelper::getUnitByUnitIndex(0, l->goods().unit_list).name;
        for (const auto &[title, value] : {std::pair{QStringLiteral("初始库存"), row.init_stock}, std::pair{QStringLiteral("当前库存"), row.cur_stock}}) {
            auto *box = new QWidget(_body);
            auto *c = new QVBoxLayout(box);
            c->addWidget(editLabel(iTr(title), box, QStringLiteral("color:#999999; font-size:14px;")));
            c->addWidget(editLabel(plainStock(value) + unit, box));
            line->addWidget(box);
        }
        line->addStretch(1);
        return;
    }
    auto *box = new QWidget(_body);
    auto *c = new QVBoxLayout(box);
    c->setContentsMargins(0, 0, 0, 0);
    auto *fieldRow = new QHBoxLayout;
    HDNumberInputCellArgs na;
    na.title = iTr(QStringLiteral("初始库存"));
    na.text = editQty(row.init_stock);
    na.inputFormatter = qtyFormatter();
    na.width = l->cellWidth();
    auto *e = new HDNumberInputCell(
        QMargins(), QMargins(),
        [lp](const QString &t) {
            if (!lp)
                return;
            // The first row is read anew at each key, since the stock list may have been rebuilt.
            // Without attributes the stock helper writes to every row, so a blank row given here
            // does no harm.
            const StockListItem r = lp->goods().stock_list.isEmpty() ? StockListItem() : lp->goods().stock_list.first();
            lp->toChangeInitStock(r, editParse(t).value_or(0));
        },
        std::move(na), box);
    e->setObjectName(QStringLiteral("initStockField"));
    fieldRow->addWidget(e, 0, Qt::AlignBottom);
    _initField = e;
    // Built once with the field; shown while the goods have more than one unit.
    auto *icon = new QPushButton(box);
    icon->setFlat(true);
    icon->setCursor(Qt::PointingHandCursor);
    icon->setStyleSheet(QStringLiteral("QPushButton { border:none; padding:0 4px; }"));
    icon->setIcon(QIcon(IImage::renderedSvg(QStringLiteral("icon_edit"), QSize(40, 40), IColors::c_main_default())));
    icon->setIconSize(QSize(20, 20));
    icon->setFixedHeight(36);
    _editIcon = icon;
    connect(icon, &QPushButton::clicked, icon, [lp] {
        if (!lp)
            return;
        // Taken when the icon is clicked, so the dialog opens with the current figure; its answer
        // is one total that replaces the initial stock.
        const StockListItem r = lp->goods().stock_list.isEmpty() ? StockListItem() : lp->goods().stock_list.first();
        iShowCommonAlert(new HdProductStockInputView(lp->goods().unit_list, r.init_stock, [lp, r](double total) {
            if (lp)
                lp->toChangeInitStock(r, total);
        }));
    });
    _editIcon->setObjectName(QStringLiteral("initStockEdit"));
    _editIcon->setVisible(l->isMultipleUnit());
    fieldRow->addWidget(_editIcon, 0, Qt::AlignBottom);
    fieldRow->addStretch(1);
    c->addLayout(fieldRow);
    line->addWidget(box);
    line->addStretch(1);
}

void HDProductStockView::openBatch()
{
    QPointer<ProductAddEditLogic> lp(_logic);
    ITextFieldAlertArgs a;
    a.textFieldType = QStringLiteral("numberTextField");
    // Applies one quantity to every stock row, whatever its combination, warehouse or unit; text
    // that is not a number counts as 0.
    ITextFieldAlertView::show(
        iTr(QStringLiteral("请输入库存")),
        [lp](const QString &text) {
            if (lp)
                lp->toBatchChangeStockNum(editParse(text).value_or(0));
        },
        iTr(QStringLiteral("批量修改库存")), a);
}

// ---- matching drop-down --------------------------------------------------------------------

namespace {

// The four columns of the drop-down, in the ratio 10 : 40 : 20 : 16.
constexpr int kMatchStretch[] = {10, 40, 20, 16};

void matchColumns(QHBoxLayout *row, const QList<QWidget *> &cells)
{
    // The header and the rows share these factors, so their columns line up. There are four
    // factors, so no more than four cells may be passed.
    for (int c = 0; c < cells.size(); ++c)
        row->addWidget(cells[c], kMatchStretch[c]);
}

ICommonText *matchText(const QString &text, const QString &keyword, const QColor &color, int maxLines, QWidget *parent,
                       Qt::Alignment align = Qt::AlignLeft)
{
    TextSetArgs ta;
    ta.color = color;
    ta.fontSize = IFontSize::s14;
    ICommonTextArgs a;
    a.textAlign = align;
    a.overflow = TextOverflow::ellipsis;
    a.maxLines = maxLines;
    // The empty keyword is ruled out first because every text contains it. The comparison is
    // case-sensitive, so a hit that differs in case is shown plain; a highlighted part is also
    // drawn larger, 16 against 14.
    if (!keyword.isEmpty() && text.contains(keyword)) {
        a.whatText = WhatText::rich;
        a.onlyRichSet.highLights = {HighLightSet::highLight(keyword, IColors::c_main_default(), IFontSize::s16)};
    }
    auto *t = new ICommonText(TextSet::normal(text, ta), a, parent);
    t->setAttribute(Qt::WA_TransparentForMouseEvents); // a tap on the text chooses the row
    return t;
}

} // namespace

HDIntelligentSearchProductHeader::HDIntelligentSearchProductHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("matchHeader"));
    IWidgetUtil::fillBackground(this, QColor(0xFAF9F9));
    setFixedHeight(36);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    auto *no = editLabel(iTr(QStringLiteral("序号")), this);
    auto *name = editLabel(iTr(QStringLiteral("商品名称")), this);
    auto *unit = editLabel(iTr(QStringLiteral("单位")), this);
    unit->setAlignment(Qt::AlignCenter);
    auto *price = editLabel(iTr(QStringLiteral("零售价")), this);
    price->setAlignment(Qt::AlignCenter);
    matchColumns(row, {no, name, unit, price});
}

HDIntelligentSearchProductCell::HDIntelligentSearchProductCell(ProductSearch hit, QString keyword,
                                                               std::function<void(const ProductSearch &)> onSelect, int index,
                                                               QWidget *parent)
    : QWidget(parent), _hit(std::move(hit)), _onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("matchCell"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#matchCell { background:white; border-bottom:1px solid #F0F0F0; }"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    // The index counts from 0 and the list is numbered from 1.
    auto *no = editLabel(QString::number(index + 1), this);
    // Lets the click fall through to the cell, whose mouse release makes the choice; a label that
    // kept the mouse would leave a dead spot in the row.
    no->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *goods = new QWidget(this);
    auto *goodsRow = new QHBoxLayout(goods);
    goodsRow->setContentsMargins(0, 0, 0, 0);
    goodsRow->setSpacing(8);
    _thumb = new IBrowserPhotosCell({_hit.picture}, kThumb, goods);
    _thumb->setObjectName(QStringLiteral("matchThumb"));
    _thumb->setFixedSize(kThumb, kThumb);
    goodsRow->addWidget(_thumb, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    _name = matchText(_hit.name, keyword, IColors::c_text_black(), 3, goods);
    texts->addWidget(_name);
    // Without a code the second line is not made at all, so _code is set just for goods that have
    // one.
    if (!_hit.code.isEmpty()) {
        QColor gray = IColors::c_text_gray();
        gray.setAlphaF(0.6);
        _code = matchText(_hit.code, keyword, gray, 2, goods);
        texts->addWidget(_code);
    }
    texts->addStretch(1);
    goodsRow->addLayout(texts, 1);

    // Cut at the column's own width, which follows the drop-down's.
    _unit = matchText(_hit.unit, QString(), QColor(0x333333), 1, this, Qt::AlignCenter);
    // The price arrives as text; it is read as a number and shown with the merchant's price
    // decimals.
    _price = editLabel(INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), Check::checkDoubleValue(Json(_hit.price.toStdString()))),
                       this);
    _price->setAlignment(Qt::AlignCenter);
    _price->setAttribute(Qt::WA_TransparentForMouseEvents);
    matchColumns(row, {no, goods, _unit, _price});
}

void HDIntelligentSearchProductCell::tap()
{
    // The cell hands over its own copy of the goods, so the search controller may replace its hits
    // in the meantime.
    if (_onSelect)
        _onSelect(_hit);
}

void HDIntelligentSearchProductCell::mouseReleaseEvent(QMouseEvent *e)
{
    // Counts on release inside the cell, so pressing and then dragging away cancels the choice.
    if (e->button() == Qt::LeftButton && rect().contains(e->pos()))
        tap();
}

HDIntelligentSearchProductView::HDIntelligentSearchProductView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDIntelligentSearchProductView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDIntelligentSearchProductView { background:white; border-radius:8px; }"));
    setFixedSize(kWidth, kHeight);
    _logic = DI::find<IntelligentSearchProductLogic>();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(12, 8, 12, 8);
    col->setSpacing(4);
    auto *title = new QHBoxLayout;
    title->addWidget(IImage::assetSvg(QStringLiteral("icon_search2"), {.iconSize = QSizeF(16, 16)}, this));
    title->addWidget(editLabel(iTr(QStringLiteral("为您智能匹配到以下商品，选择即可快速录入")), this));
    title->addStretch(1);
    auto *close = new ICloseCrossButton<QPushButton>(this);
    close->setFlat(true);
    close->setFixedSize(16, 16);
    close->setObjectName(QStringLiteral("matchClose"));
    connect(close, &QPushButton::clicked, this, [this] {
        // The dialog can outlive the search controller, so the answer goes through a guarded
        // pointer.
        QPointer<IntelligentSearchProductLogic> m(_logic);
        ICommonAlertViewArgs a;
        a.title = iTr(QStringLiteral("确认要关闭商品智能录入功能吗？"));
        a.message = iTr(QStringLiteral("输入商品关键字，选择对应商品即可快速录入商品名称、参考零售价、图片等信息"));
        a.rightOnTap = [m] {
            if (m)
                m->closeFeature();
        };
        ICommonAlertView::show(a);
    });
    _close = close;
    title->addWidget(close);
    col->addLayout(title);
    col->addWidget(new HDIntelligentSearchProductHeader(this));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("matchList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    _rows = new QVBoxLayout(body);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    // The stretch stays last: reload inserts its cells at index 0, 1, 2 and so on, in front of it,
    // which keeps a short list at the top.
    _rows->addStretch(1);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
    if (_logic)
        connect(_logic, &BaseController::rebuild, this, [this] { reload(); });
    reload();
}

void HDIntelligentSearchProductView::reload()
{
    // The cells are built anew on each reload rather than updated, since the hits and the
    // highlighted keyword usually change together.
    for (HDIntelligentSearchProductCell *c : std::as_const(_cells))
        delete c;
    _cells.clear();
    if (!_logic)
        return;
    QPointer<IntelligentSearchProductLogic> lp(_logic);
    for (int i = 0; i < _logic->hits.size(); ++i) {
        auto *cell = new HDIntelligentSearchProductCell(_logic->hits.at(i), _logic->keyword,
                                                        [lp](const ProductSearch &hit) {
                                                            // The handler is read at the tap and not when the
                                                            // cell is made, because the form sets it while the
                                                            // name is being typed.
                                                            if (lp && lp->onSelectHit)
                                                                lp->onSelectHit(hit);
                                                        },
                                                        i, _rows->parentWidget());
        _rows->insertWidget(i, cell);
        _cells << cell;
    }
}

void HDIntelligentSearchProductView::tapRow(int row)
{
    // A row outside the list is ignored.
    if (row >= 0 && row < _cells.size())
        _cells[row]->tap();
}

// ---- the form ------------------------------------------------------------------------------

void HDProductAddEditView::guideProductFromCloud(const QString &code, std::function<void()> finish)
{
    const QString tag = ProductAddEditLogic::kAddTag;
    // Works just while the add form's controller is registered; otherwise nothing is looked up and
    // finish is not called.
    if (!DI::isRegistered<ProductAddEditLogic>(tag))
        return;
    DI::find<ProductAddEditLogic>(tag)->queryProductFromCloud(code, std::move(finish));
}

HDProductAddEditView::HDProductAddEditView(ProductAddEditLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDProductAddEditView"));
    // The matching list needs both the merchant's setting and the common industry; closing the
    // feature later sets this to false for the form.
    isShowMatches.set(FuncSettingCenter::isEnableIntelligentSearch() && UserStorage::isCommonIndustry());
    // Set before buildBase creates the name cell, so that the cell has a builder for its list.
    HDInputDropdownCell::setSearchViewBuilder([](QWidget *parent) -> QWidget * { return new HDIntelligentSearchProductView(parent); });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    _scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The base cells wrap at the visible width, also while the price line makes the form wider.
    scroll->viewport()->installEventFilter(this);
    // Dragging the list (its content or its bar) puts the keyboard away.
    connect(scroll->verticalScrollBar(), &QScrollBar::sliderPressed, this, [] { IKeyboard::hide(); });
    // The scroller belongs to the viewport, so it reports content drags, while the connection
    // above covers the scroll bar.
    connect(QScroller::scroller(scroll->viewport()), &QScroller::stateChanged, this, [](QScroller::State state) {
        if (state == QScroller::Dragging)
            IKeyboard::hide();
    });
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("editContent"));
    IWidgetUtil::fillBackground(content, QColor(0xF2F3F5));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(kFormMargin, kFormMargin, kFormMargin, kFormMargin);
    col->setSpacing(16);

    _baseBox = new QWidget(content);
    auto *baseCol = new QVBoxLayout(_baseBox);
    baseCol->setContentsMargins(0, 0, 0, 0);
    auto *tip = new QWidget;
    auto *tipRow = new QHBoxLayout(tip);
    tipRow->setContentsMargins(12, 0, 0, 0);
    tipRow->setSpacing(4);
    auto *tipIcon = IImage::assetSvg(QStringLiteral("icon_scan_tip"), {.iconSize = QSizeF(16, 16)}, tip);
    tipIcon->setObjectName(QStringLiteral("scanTipIcon"));
    tipRow->addWidget(tipIcon);
    tipRow->addWidget(editLabel(iTr(UserStorage::isNYIndustry() ? QStringLiteral("连接扫码枪扫描二维码或条形码，可自动识别商品信息")
                                                                 : QStringLiteral("连接扫码枪扫描条形码，可自动识别商品信息")),
                                tip, QStringLiteral("color:#999999; font-size:13px;")));
    col->addWidget(editCard(QStringLiteral("基本信息"), tip, _baseBox, content));
    // Needs the layout of _baseBox, into which it inserts the fields, so it comes after that is
    // set up.
    buildBase();

    _price = new ProductPriceView(logic, content);
    col->addWidget(editCard(QStringLiteral("商品价格"), nullptr, _price, content));
    _stock = new HDProductStockView(logic, content);
    col->addWidget(editCard(QStringLiteral("商品库存"), nullptr, _stock, content));
    col->addStretch(1);
    scroll->setWidget(content);

    IKeyEventHandlerArgs keys;
    keys.handlerType = KeyEventHandlerType::productEdit;
    QPointer<ProductAddEditLogic> lp(logic);
    keys.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    // The scroll area is made without a parent and goes into the handler, which passes scanned
    // codes to the controller while the form is shown.
    outer->addWidget(new IKeyEventHandler(scroll, keys, this));

    // The goods guide lies over the form; its sample code is looked up by the add form's
    // controller (guideProductFromCloud).
    if (!logic->guideCenter)
        logic->guideCenter = new HDNewerGuideCenter(logic);
    _guideCenter = logic->guideCenter;
    QPointer<HDProductAddEditView> self(this);
    _guideOverlay = _guideCenter->productView(this, [self] {
        if (self)
            self->syncBase();
    });
    _guideOverlay->setGeometry(rect());
    // Raised because the overlay is no part of the layout and has to lie above the form's own
    // widgets.
    _guideOverlay->raise();

    // The price and stock sections have their own connections; here the base fields and the
    // pictures are brought into line.
    connect(logic, &BaseController::rebuild, this, [this] {
        syncBase();
        syncPhotos();
    });
    // The fields are synced after any of these changes, and syncBase writes just what differs or
    // is not being typed in where that matters for the cursor.
    connect(&logic->product, &RxBase::changed, this, [this] { syncBase(); });
    connect(&logic->barcode, &RxBase::changed, this, [this] { syncBase(); });
    connect(&logic->isCloudProductFound, &RxBase::changed, this, [this] { syncBase(); });
    connect(&logic->categoryChecker, &RxBase::changed, this, [this] { syncBase(); });
    connect(&logic->unitChecker, &RxBase::changed, this, [this] { syncBase(); });
    connect(&logic->pictureList, &RxBase::changed, this, [this] { syncPhotos(); });
    connect(&isShowMatches, &RxBase::changed, this, [this] { syncBase(); });
}

// The grid is given pictureList, and 0.1 s later told through the controller's handle to show it.
// The grid's own changes come back here too: a grid already showing the list (a picture still
// uploading is not in it yet) is left alone, so the upload goes on.
void HDProductAddEditView::syncPhotos()
{
    // This comparison also ends the circle: a change in the grid sets pictureList, whose signal
    // comes back here and finds both equal.
    if (!_photos || !_logic || IPhotosDispatcher::transferToUrls(_photos->allItems()) == _logic->pictureList.value())
        return;
    IPhotosCellArgs args = photoArgs();
    // Copied out before the arguments are moved into the grid, as the timer below still needs
    // them.
    const QList<FileSource> sources = args.sources;
    _photos->setArgs(std::move(args));
    // The grid is the context object, so the call is dropped if the grid goes within the 0.1 s;
    // the captured handle keeps the controller alive until then.
    QTimer::singleShot(100, _photos, [c = _photosController, sources] {
        if (c && c->onReload)
            c->onReload(sources);
    });
}

bool HDProductAddEditView::eventFilter(QObject *watched, QEvent *event)
{
    // With a visible width of 1000 the fields may take 920. The limit never goes below 0, and the
    // event is passed on, as the viewport still has to handle its own resize.
    if (_scroll && watched == _scroll->viewport() && event->type() == QEvent::Resize && _baseBox)
        _baseBox->setMaximumWidth(std::max(0, _scroll->viewport()->width() - 2 * (kFormMargin + kCardPadding)));
    return QWidget::eventFilter(watched, event);
}

HDProductAddEditView::~HDProductAddEditView()
{
    // The grid lets go of its controller when it goes: before the controller does.
    delete _photos;
}

IPhotosCellArgs HDProductAddEditView::photoArgs()
{
    QPointer<ProductAddEditLogic> lp(_logic);
    IPhotosCellArgs pa;
    pa.wherePhoto = WherePhoto::product;
    // The same arguments serve the first build and every later sync, so the grid keeps the same
    // limits and the same way back to pictureList.
    pa.sources = IPhotosDispatcher::transferToPhotos(_logic ? _logic->pictureList.value() : QStringList());
    pa.maxCount = 5;
    pa.itemSize = QSizeF(68, 68);
    pa.canAdd = true;
    pa.canDelete = true;
    pa.canSort = true;
    pa.showUploading = true;
    pa.controller = _photosController.get();
    pa.onChanged = [lp](const QList<FileSource> &items, PhotoOperation) {
        if (lp)
            lp->pictureList.set(IPhotosDispatcher::transferToUrls(items));
    };
    return pa;
}

QString HDProductAddEditView::baseShape() const
{
    if (!_logic)
        return {};
    // The first digit tells whether the barcode field is left out, the second whether the merchant
    // sells clothing. Clothing goods with the attributes 3 and 5 and a single SKU give 01,3,5;
    // elsewhere the ids are left out because no attribute rows are drawn.
    QString s = QStringLiteral("%1%2").arg(_logic->isUseSpec() || _logic->isMultipleUnit() ? 1 : 0).arg(UserStorage::isClothingShoes() ? 1 : 0);
    if (UserStorage::isClothingShoes())
        for (const SpecItem &spec : _logic->goods().spec_list)
            s += QLatin1Char(',') + QString::number(spec.id);
    return s;
}

void HDProductAddEditView::buildBase()
{
    ProductAddEditLogic *l = _logic;
    QPointer<ProductAddEditLogic> lp(l);
    _shape = baseShape();
    // The parent of the grid is the box around the fields, so this removes every field at once.
    // The pictures sit in a box of their own and survive, along with uploads still running.
    if (_grid)
        delete _grid->parentWidget();
    _specRows.clear();
    // These widgets are made just for goods with one SKU, so the pointers must not keep their old
    // values when the new layout leaves them out.
    _barcode = nullptr;
    _autoCode = nullptr;
    _found = nullptr;
    _foundText = nullptr;
    auto *fields = new QWidget(_baseBox);
    _grid = new EditFlowLayout(fields, int(l->spacingWidth()), 12);
    // Put at the top, because after the first build the picture box is already in this layout and
    // belongs below.
    qobject_cast<QVBoxLayout *>(_baseBox->layout())->insertWidget(0, fields);
    auto place = [&](QWidget *w) {
        w->setFixedWidth(int(l->cellWidth()));
        _grid->addWidget(w);
    };
    auto titled = [&](const QString &title, bool star, QLabel **mark) {
        auto *box = new QWidget(fields);
        auto *c = new QVBoxLayout(box);
        c->setContentsMargins(0, 0, 0, 0);
        auto *t = new QHBoxLayout;
        t->addWidget(editLabel(iTr(title), box));
        if (star)
            t->addWidget(editLabel(QStringLiteral("*"), box, QStringLiteral("color:#F04134;")));
        // The red mark starts empty and is filled by syncBase when the category or unit does not
        // exist in the cloud yet.
        if (mark) {
            *mark = editLabel(QString(), box, QStringLiteral("color:#F04134; font-size:12px;"));
            t->addWidget(*mark);
        }
        t->addStretch(1);
        c->addLayout(t);
        return std::pair{box, c};
    };

    // Name with the matching drop-down.
    {
        // The cell carries its own title and star.
        auto *box = new QWidget(fields);
        auto *c = new QVBoxLayout(box);
        c->setContentsMargins(0, 0, 0, 0);
        _name = new HDInputDropdownCell(QMargins(), l->cellWidth(), HDIntelligentSearchProductView::kWidth, false, l->goods().base.name,
                                        [this, lp](const QString &text) {
                                            if (!lp)
                                                return;
                                            // Written straight into the record without a refresh,
                                            // so typing does not set off a sync of the form at
                                            // each key.
                                            lp->goods().base.name = text;
                                            IntelligentSearchProductLogic *m = lp->intelligentLogic;
                                            if (!m)
                                                return;
                                            QPointer<HDProductAddEditView> self(this);
                                            // Set again on each edit, so the search controller
                                            // answers to the form that was typed in last. Both the
                                            // form and its controller are guarded, as a hit may be
                                            // chosen after either has gone.
                                            m->onSelectHit = [self, lp](const ProductSearch &hit) {
                                                MineLogUtil::log(hit.toJson(), QStringLiteral("选择智能商品"));
                                                // The focus is dropped before the goods are taken
                                                // over: the list shows just while the name has the
                                                // focus.
                                                if (self && self->_name && self->_name->editor())
                                                    self->_name->editor()->clearFocus();
                                                if (lp)
                                                    lp->handleIntelligentProduct(hit);
                                            };
                                            m->onCloseList = [self] {
                                                if (self)
                                                    self->isShowMatches.set(false);
                                            };
                                            QPointer<IntelligentSearchProductLogic> mp(m);
                                            // The search waits for a pause in typing. The
                                            // controller may be closed during that wait, hence the
                                            // second check.
                                            IDebounce::debounceValueChange([mp, text] {
                                                if (mp && !mp->isClosed())
                                                    mp->searchProduct(text);
                                            });
                                        },
                                        {}, box);
        _name->setObjectName(QStringLiteral("productName"));
        // Not inside the focus change: a window being destroyed hands the focus on while it
        // goes, and a widget made then is made inside the dying window. The next turn runs only
        // while this form still stands.
        connect(&_name->hasFocus, &RxBase::changed, this, [this] { syncBaseLater(); });
        c->addWidget(_name);
        place(box);
    }
    // Category.
    {
        auto [box, c] = titled(QStringLiteral("商品分类"), true, &_categoryMark);
        auto *b = new QPushButton(box);
        b->setObjectName(QStringLiteral("categoryRow"));
        b->setMinimumHeight(40);
        b->setStyleSheet(QStringLiteral("QPushButton { text-align:left; padding:0 12px; border:1px solid #E5E5E5; border-radius:4px; background:white; }"));
        connect(b, &QPushButton::clicked, this, [this] { openCategory(); });
        _categoryText = editLabel(QString(), b);
        auto *bl = new QHBoxLayout(b);
        bl->setContentsMargins(12, 0, 12, 0);
        bl->addWidget(_categoryText);
        bl->addStretch(1);
        bl->addWidget(editLabel(QStringLiteral("›"), b));
        _category = b;
        c->addWidget(b);
        place(box);
    }
    // The goods' own barcode, only for one SKU.
    if (!l->isUseSpec() && !l->isMultipleUnit()) {
        // Goods with attributes or several units have a code per SKU, typed in the stock table or
        // the price table, so this field is left out for them.
        const bool ny = UserStorage::isNYIndustry();
        auto [box, c] = titled(ny ? QStringLiteral("农资二维码/条形码") : QStringLiteral("条形码"), false, nullptr);
        HDNormalInputCellArgs a;
        a.text = l->barcode.value();
        a.hintText = iTr(QStringLiteral("请输入"));
        a.tag = INormalTextField::productCodeTag;
        a.maxLength = ProductCodeRule::maxLength();
        // The formatter gets the same limit as the field, so a scan that is too long is refused as
        // a whole.
        a.inputFormatters = {std::make_shared<ProductCodeFormatter>(a.maxLength, false)};
        a.textDidChange = [lp](const QString &t) {
            if (lp)
                lp->toChangeBarcode(t);
        };
        // The cloud is asked on leaving the field, not at each key, so half-typed codes are not
        // looked up.
        a.focusStatusCallback = [lp](bool focus, const QString &t) {
            if (lp && !focus)
                lp->queryProductFromCloud(t);
        };
        _autoCode = editLink(iTr(QStringLiteral("自动生成")), box, [lp] {
            if (lp)
                lp->createProductCode();
        });
        _autoCode->setObjectName(QStringLiteral("barcodeAutoCode"));
        _barcode = new HDNormalInputCell(a, box);
        _barcode->setObjectName(QStringLiteral("barcodeCell"));
        auto *codeRow = new QHBoxLayout;
        codeRow->addWidget(_barcode, 1);
        codeRow->addWidget(_autoCode);
        c->addLayout(codeRow);
        _found = new QWidget(box);
        _found->setObjectName(QStringLiteral("cloudFound"));
        auto *foundCol = new QVBoxLayout(_found);
        foundCol->setContentsMargins(0, 0, 0, 0);
        c->addWidget(_found);
        place(box);
    }
    // Unit.
    {
        auto [box, c] = titled(QStringLiteral("单位"), false, &_unitMark);
        auto *b = new QPushButton(box);
        b->setObjectName(QStringLiteral("unitRow"));
        b->setMinimumHeight(40);
        b->setStyleSheet(QStringLiteral("QPushButton { text-align:left; border:1px solid #E5E5E5; border-radius:4px; background:white; }"));
        connect(b, &QPushButton::clicked, this, [this] { openUnit(); });
        _unitText = editLabel(QString(), b);
        auto *bl = new QHBoxLayout(b);
        bl->setContentsMargins(12, 0, 12, 0);
        bl->addWidget(_unitText);
        bl->addStretch(1);
        bl->addWidget(editLabel(QStringLiteral("›"), b));
        _unit = b;
        c->addWidget(b);
        place(box);
    }
    // Clothing merchants pick attribute values here.
    if (UserStorage::isClothingShoes()) {
        for (const SpecItem &spec : l->goods().spec_list) {
            auto [box, c] = titled(spec.name, false, nullptr);
            // The first label in the box is the title; it gets a name so that specCellArgs can
            // find and restyle it on later syncs.
            if (auto *title = box->findChild<QLabel *>())
                title->setObjectName(QStringLiteral("specTitle%1").arg(spec.id));
            QList<FilterChecker> chosen;
            // Also fills chosen, so it has to run before the cell is made from that list.
            ISelectiveCellArgs a = specCellArgs(spec.id, &chosen);
            auto *cell = new ISelectiveCell(chosen, std::move(a), box);
            cell->setObjectName(QStringLiteral("specRow%1").arg(spec.id));
            c->addWidget(cell);
            _specRows << cell;
            place(box);
            // The title is bold while the goods may take the attribute, grey otherwise.
            SpecListItem entry;
            // On the first build specCellArgs finds no row by name yet and cannot style the title,
            // so it is done here. An attribute missing from the merchant's list is judged as a
            // blank entry.
            for (const SpecListItem &e : l->allSpecList.value())
                if (e.id == spec.id)
                    entry = e;
            if (auto *title = box->findChild<QLabel *>(QStringLiteral("specTitle%1").arg(spec.id)))
                title->setStyleSheet(l->canAddSpec(entry) ? QStringLiteral("color:#333333; font-size:14px; font-weight:bold;")
                                                          : QStringLiteral("color:#BBBBBB; font-size:14px;"));
        }
    }
    // Remark.
    {
        auto [box, c] = titled(QStringLiteral("备注"), false, nullptr);
        HDNormalInputCellArgs a;
        a.text = l->goods().base.remark;
        a.hintText = iTr(QStringLiteral("请输入"));
        a.maxLength = 200;
        a.enterWrap = true;
        // Like the name, the remark goes into the record without a refresh.
        a.textDidChange = [lp](const QString &t) {
            if (lp)
                lp->goods().base.remark = t;
        };
        _remark = new HDNormalInputCell(a, box);
        _remark->setObjectName(QStringLiteral("remarkCell"));
        c->addWidget(_remark);
        place(box);
    }
    // Pictures, built once.
    if (!_photos) {
        auto *pics = new QWidget(_baseBox);
        auto *pc = new QVBoxLayout(pics);
        pc->setContentsMargins(0, 8, 0, 0);
        auto *t = new QHBoxLayout;
        t->addWidget(editLabel(iTr(QStringLiteral("商品图片")), pics));
        t->addWidget(editLabel(iTr(QStringLiteral("（建议尺寸：700x700像素，最多5张）")), pics, QStringLiteral("color:#999999; font-size:13px;")));
        t->addStretch(1);
        pc->addLayout(t);
        // Taken from the logic and shared, so the grid and the delayed reload in syncPhotos work
        // on the same handle.
        _photosController = l->photosController;
        IPhotosCellArgs pa = photoArgs();
        _photos = new IPhotosCell(pa, pics);
        _photos->setObjectName(QStringLiteral("productPhotos"));
        pc->addWidget(_photos);
        qobject_cast<QVBoxLayout *>(_baseBox->layout())->addWidget(pics);
    }
    // The category and unit texts are created empty above; this fills them and sets what is
    // visible.
    syncBase();
}

void HDProductAddEditView::syncBaseLater()
{
    // Several focus changes in one turn lead to a single sync: the first sets the flag and the
    // others return here.
    if (std::exchange(_syncQueued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the sync, so a change set off by the sync itself can queue another one.
        _syncQueued = false;
        syncBase();
    });
}

void HDProductAddEditView::syncBase()
{
    if (!_logic)
        return;
    // An attribute list being ticked keeps the form as it is; closing it brings it into line.
    if (isSpecListOpen())
        return;
    ProductAddEditLogic *l = _logic;
    if (baseShape() != _shape) {
        // Rebuilt on the next turn: the change may come from a field of the old layout.
        QTimer::singleShot(0, this, [this] {
            // Asked again because several calls may have queued this in one turn; the first
            // rebuild stores the new shape and the rest find nothing to do.
            if (_logic && baseShape() != _shape)
                buildBase();
        });
        return;
    }
    // The matching list shows just while the feature is on and the name has the focus, so leaving
    // the field hides it.
    if (_name)
        _name->rebuild(isShowMatches.value() && _name->hasFocus.value(), l->goods().base.name);
    const FilterChecker cat = l->categoryChecker.value();
    if (_categoryText)
        _categoryText->setText(cat.text);
    // Id 0 with a name is a category the cloud does not have yet; an empty choice also has no id
    // but gets no mark.
    if (_categoryMark)
        _categoryMark->setText(cat.id == 0 && !cat.text.isEmpty() ? iTr(QStringLiteral("新分类")) : QString());
    const FilterChecker unit = l->unitChecker.value();
    if (_unitText)
        _unitText->setText(l->getUnitNameString());
    if (_unitMark)
        _unitMark->setText(unit.id == 0 && !unit.text.isEmpty() ? iTr(QStringLiteral("新单位")) : QString());
    if (_barcode && _barcode->field()) {
        // A code being typed is not overwritten, as setting the text would move the cursor.
        if (!_barcode->field()->editor() || !_barcode->field()->editor()->hasFocus())
            if (_barcode->field()->text() != l->barcode.value())
                _barcode->field()->setText(l->barcode.value());
        // Offered just while there is no code, so a code already entered cannot be replaced by a
        // tap on the link.
        if (_autoCode)
            _autoCode->setVisible(l->barcode.value().isEmpty());
    }
    if (_found) {
        _found->setVisible(l->isCloudProductFound.value());
        const QString text = iTr(QStringLiteral("查询到商品：")) + l->goods().base.name;
        // The label is replaced just when its text has changed; most syncs leave the found name as
        // it is.
        if (!_foundText || _foundText->plainText() != text) {
            delete _foundText;
            TextSetArgs ta;
            ta.color = QColor(0x19B2C6);
            ta.fontSize = IFontSize::s13;
            ICommonTextArgs a;
            a.overflow = TextOverflow::ellipsis;
            a.maxLines = 2;
            _foundText = new ICommonText(TextSet::normal(text, ta), a, _found);
            _found->layout()->addWidget(_foundText);
        }
    }
    for (QWidget *row : _specRows) {
        auto *cell = qobject_cast<ISelectiveCell *>(row);
        if (!cell || cell->isCardOpen())
            continue; // an open list shows the ticks itself; it is brought into line when it closes
        // The id is read back from the object name: specRow12 without its 7 leading characters
        // gives 12. The name given in buildBase must keep that prefix.
        const int64_t id = row->objectName().mid(7).toLongLong();
        QList<FilterChecker> chosen;
        ISelectiveCellArgs a = specCellArgs(id, &chosen);
        cell->rebuild(chosen, std::move(a));
    }
}

QList<QWidget *> HDProductAddEditView::baseCells() const
{
    QList<QWidget *> out;
    // The null check sits in the loop condition, so a form without a grid gives an empty list. The
    // cells come in layout order.
    for (int i = 0; _grid && i < _grid->count(); ++i)
        if (QWidget *w = _grid->itemAt(i)->widget())
            out << w;
    return out;
}

bool HDProductAddEditView::isSpecListOpen() const
{
    // While this is true syncBase holds back, because a rebuild would destroy the row whose list
    // is open.
    for (QWidget *row : _specRows)
        if (auto *cell = qobject_cast<ISelectiveCell *>(row); cell && cell->isCardOpen())
            return true;
    return false;
}

// The pick-many row of one attribute: the merchant's values as options (values used by bills
// disabled), "+新增" while the merchant's entry has values; nothing to open when the goods may not
// take the attribute.
ISelectiveCellArgs HDProductAddEditView::specCellArgs(int64_t specId, QList<FilterChecker> *chosen)
{
    ISelectiveCellArgs a;
    a.multiChoice = true;
    a.cellStyle = CellStyle::normal;
    if (_logic)
        a.width = _logic->cellWidth();
    if (!_logic)
        return a;
    ProductAddEditLogic *l = _logic;
    SpecListItem entry;
    for (const SpecListItem &e : l->allSpecList.value())
        if (e.id == specId)
            entry = e;
    // Judged anew on each call, so a sync after a change of the bill marks also changes what the
    // row offers.
    const bool allowed = l->canAddSpec(entry);
    for (const SpecItem &s : l->goods().spec_list)
        if (s.id == specId)
            for (const SpecDetail &d : s.spec_details) {
                // The chosen values come from the goods, while the options further down come from
                // the merchant's list; the id, also used as the tag, ties the two together.
                FilterChecker f;
                f.text = d.name;
                f.id = d.id;
                f.tag = QString::number(d.id);
                chosen->append(f);
            }
    // On a rebuild the row already exists and its title follows the rule; on the first build
    // nothing is found and buildBase sets the style.
    if (QWidget *row = findChild<QWidget *>(QStringLiteral("specRow%1").arg(specId)); row && row->parentWidget())
        if (auto *title = row->parentWidget()->findChild<QLabel *>(QStringLiteral("specTitle%1").arg(specId)))
            title->setStyleSheet(allowed ? QStringLiteral("color:#333333; font-size:14px; font-weight:bold;")
                                         : QStringLiteral("color:#BBBBBB; font-size:14px;"));
    QPointer<HDProductAddEditView> self(this);
    // No options are handed over in this case, so a tap can just show the reason.
    if (!allowed) {
        a.onTap = [] { IToast::showToast(QStringLiteral("已关联业务单据不可启用规格")); };
        return a;
    }
    for (const SpecListItem &v : entry.details) {
        FilterChecker f;
        f.text = v.name;
        f.id = v.id;
        f.tag = QString::number(v.id);
        // A value used by bills stays in the list but cannot be toggled; a tap on it shows the
        // message set below.
        f.cellStatus = v.has_bill == 1 ? CellStatus::disable : CellStatus::enable;
        a.checkers << f;
    }
    if (entry.details.isEmpty())
        return a;
    a.onTapSelect = [self, specId](const QList<FilterChecker> &picked) {
        if (self)
            self->pickSpecValues(specId, picked);
    };
    a.popCellDisabledOnTap = [](const FilterChecker &) { IToast::showToast(QStringLiteral("规格内容已关联单据，不可删除")); };
    a.onTapAdd = [self, specId] {
        if (self)
            self->openAddSpecValue(specId);
    };
    // Ticks made while the list is open are stored at once by pickSpecValues, but the form holds
    // still until the list closes and this runs the update.
    a.popStateCallback = [self](bool shown) {
        if (shown || !self)
            return;
        // Once the list is gone: the goods and the form follow the values ticked.
        QTimer::singleShot(0, self.data(), [self] {
            if (self && self->_logic)
                self->_logic->toUpdateSpec();
        });
    };
    return a;
}

void HDProductAddEditView::pickSpecValues(int64_t specId, const QList<FilterChecker> &picked)
{
    if (!_logic)
        return;
    QList<SpecDetail> chosen;
    // The picked values replace the attribute's whole list. If none is left, the attribute drops
    // out of the combinations and the SKU rows are rebuilt without it.
    for (const FilterChecker &f : picked) {
        // Id 0 stands for no existing value, so such an entry must not end up in a SKU row.
        if (f.id == 0)
            continue;
        SpecDetail d;
        d.id = f.id;
        d.name = f.text;
        chosen.append(d);
    }
    _logic->chooseSpec(chosen, specId);
}

void HDProductAddEditView::openCategory()
{
    if (!_logic)
        return;
    QPointer<ProductAddEditLogic> lp(_logic);
    const FilterChecker c = _logic->categoryChecker.value();
    // The current category is passed in from its id and text, so the page can show it as chosen;
    // the result goes back through the controller alone.
    CategoryMangeView::show(
        [lp](const ICategoryPtr &chosen) {
            if (lp)
                lp->chooseCategory(chosen);
        },
        ICategory::create(c.id, c.text), true, false);
}

void HDProductAddEditView::openUnit()
{
    if (!_logic)
        return;
    QPointer<ProductAddEditLogic> lp(_logic);
    ChooseUnitSend send;
    send.isSelect = true;
    send.isShowManage = false;
    // The whole unit list goes in and a whole list comes back, auxiliary units included;
    // chooseUnit then replaces the old one.
    send.currentUnit = _logic->goods().unit_list;
    send.isShowMultipleUnit = true;
    send.isOnlyChooseUnit = false;
    send.onTap = [lp](const QList<Unit> &units) {
        if (lp)
            lp->chooseUnit(units);
    };
    ChooseUnitView::show(send);
}

void HDProductAddEditView::tapSpecRow(int64_t specId)
{
    if (!_logic)
        return;
    // The goods may have been used by bills since the row was built: the rule is asked now.
    SpecListItem entry;
    for (const SpecListItem &e : _logic->allSpecList.value())
        if (e.id == specId)
            entry = e;
    if (!_logic->canAddSpec(entry)) {
        IToast::showToast(QStringLiteral("已关联业务单据不可启用规格"));
        return;
    }
    auto *cell = findChild<ISelectiveCell *>(QStringLiteral("specRow%1").arg(specId));
    // Nothing happens when the row is not on the form, for instance for a merchant without
    // attribute rows.
    QWidget *box = cell ? cell->valueBox() : nullptr;
    if (!box)
        return;
    // As a tap on the row's value box: the row itself decides what opens.
    const QPointF at = QRectF(box->rect()).center();
    // Press and release are sent one after the other at the centre of the box, with the button
    // states of a real click: held during the press, up after the release. sendEvent delivers at
    // once, so the events may live on the stack.
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QCoreApplication::sendEvent(box, &release);
}

void HDProductAddEditView::openAddSpecValue(int64_t specId)
{
    QPointer<ProductAddEditLogic> lp(_logic);
    auto row = std::make_shared<NormalAlertFactor>();
    row->hint = iTr(QStringLiteral("请输入规格名称"));
    IMultiNormalTextFieldAlertArgs a;
    // The dialog does not close itself on the right button, so a refused name stays there to be
    // corrected; the success path below closes it.
    a.rightTapAutoDismiss = false;
    // Names are compared as typed: a value differing only by case or blanks is a new value.
    a.rightOnTap = [lp, specId](const QList<NormalAlertValue> &values) {
        if (!lp)
            return;
        // An empty list of values gives an empty name, which the next check refuses.
        const QString name = values.value(0).value;
        if (name.isEmpty()) {
            IToast::showToast(QStringLiteral("规格名称不能为空"));
            return;
        }
        // Just the values of this attribute are compared, so the same name may exist under another
        // one.
        for (const SpecListItem &e : lp->allSpecList.value())
            if (e.id == specId)
                for (const SpecListItem &v : e.details)
                    if (v.name == name) {
                        IToast::showToast(QStringLiteral("规格名称已存在"));
                        return;
                    }
        // The dialog closes without waiting for the server; the new value appears ticked when the
        // reply has been stored on the goods.
        lp->addSpecDetail(specId, name, [] {});
        IKeyboard::hide();
        IRouter::pop();
    };
    IMultiNormalTextFieldAlert::show({row}, iTr(QStringLiteral("新增规格内容")), a);
}
