/*
 * Builds the phone's pages for adding and editing goods, and their sub-pages for SKU barcodes,
 * attribute values and SKU stock. They share one controller kept in DI under a single tag: the
 * page that finds none creates it and removes it on destruction, while sub-pages opened above it
 * pick up the same one. The form writes to the controller's goods as the user types and is built
 * anew from them when the controller signals a change, except while a text field in it has the
 * focus. The barcode and stock pages work on copies of the SKU rows, which go back to the goods
 * only on saving, before the page pops.
 */
#include "ui/pages/product/edit/mobile/mobile_product_pages.h"

#include "common/style/i_size.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "common/utils/i_keyboard.h"
#include "common/style/i_colors.h"
#include "ui/pages/product/detail/common/product_detail_view_logic.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "common/utils/mine_log_util.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/photos/i_photos.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/shared/unit_helper.h"
#include "ui/pages/choose/product/common/choose_product_params.h"
#include "ui/pages/choose/unit/choose_unit_view_logic.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"
#include "ui/pages/product/category/category_manage_logic.h"
#include "ui/pages/product/edit/common/product_edit_params.h"
#include "ui/pages/product/edit/common/product_sku_helper.h"
#include "ui/pages/product/edit/hd/hd_product_add_edit_view.h"
#include "ui/pages/shared/hd_product_stock_input_view.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include "ui/component/key_event/i_key_event_handler.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kMobileRemarkMax = 200;

// Add, edit and sub-pages all use the add tag, so a sub-page reaches the form's controller without
// knowing which page opened it. A page opened with no controller registered, such as a barcode
// page shown on its own, creates one from ports and owns it; when one is found, ports is not used.
ProductAddEditLogic *mobileLogic(const ProductEditPorts &ports, bool *owns)
{
    const QString tag = ProductAddEditLogic::kAddTag;
    if (DI::isRegistered<ProductAddEditLogic>(tag)) {
        *owns = false;
        return DI::find<ProductAddEditLogic>(tag);
    }
    *owns = true;
    return DI::put<ProductAddEditLogic>(new ProductAddEditLogic(ports), tag);
}

// Only the page that created the controller removes it: closing a sub-page must leave the form
// underneath with its controller. The pointer is checked as well, because the controller may
// already be gone.
void mobileRelease(bool owns, const QPointer<ProductAddEditLogic> &l)
{
    if (owns && l)
        DI::remove<ProductAddEditLogic>(ProductAddEditLogic::kAddTag);
}

// Shows the text as given, so callers translate fixed wording themselves and pass names entered by
// users unchanged where they must not be translated.
QLabel *mobileLabel(const QString &text, QWidget *parent, const QString &style = QStringLiteral("color:#333333; font-size:15px;"))
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(style);
    return l;
}

// Takes title and tail untranslated and translates both here. An empty tail gives a bar without a
// button at the end, and onTail is then never called. The tag handed to the tail callback is
// ignored because there is at most one such button.
QWidget *mobileBar(QWidget *page, const QString &title, const QString &tail, std::function<void()> onTail,
                   const QString &tailTag = QStringLiteral("save"))
{
    NavigationBarArgs bar;
    bar.titleText = iTr(title);
    bar.leadTailWidth = 96; // room for "自动生成"
    if (!tail.isEmpty()) {
        NavBarItem item;
        item.tag = tailTag;
        item.item = iTr(tail);
        bar.tails = {item};
        bar.tailCallback = [onTail](const QString &) {
            if (onTail)
                onTail();
        };
    }
    return IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, page);
}

// An arrow row: title, content or hint, and a tap.
IArrowChooseCell *mobileArrowRow(const QString &title, const QString &content, const QString &hint, QWidget *parent, std::function<void()> onTap)
{
    // Title and hint are translated here, while content is shown as it comes, since it carries
    // data such as a category or a total. Callers therefore pass the title and hint in their
    // source wording.
    IArrowChooseCellArgs a;
    a.title = iTr(title);
    a.content = content;
    a.hintText = iTr(hint);
    a.onTap = std::move(onTap);
    a.showSeparator = true;
    a.radius = 0;
    return new IArrowChooseCell(std::move(a), parent);
}

// Returns the card and, through inner, the column to fill. The column has no spacing of its own,
// so rows touch and the separators drawn by them divide the card. inner is written without a check
// and must not be null.
QWidget *mobileCard(QWidget *parent, QVBoxLayout **inner)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("mobileCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#mobileCard { background:white; border-radius:8px; }"));
    *inner = new QVBoxLayout(card);
    (*inner)->setContentsMargins(0, 4, 0, 4);
    (*inner)->setSpacing(0);
    return card;
}

QString mobileQty(double v) { return INumber::formatDoubleInvalidDigits(FuncSettingCenter::qtyDigit(), v); }
// The form's own stock row keeps every quantity decimal ("5.00").
QString mobileStockQty(double v) { return INumber::formatDoubleNumber(FuncSettingCenter::qtyDigit(), v); }

// Quantities follow the configured number of decimals and are set as signed. Unlike the price
// formatter below, this one is given no lower bound and no limit on the integer digits.
std::shared_ptr<const InputNumberFormatter> mobileQtyFormatter()
{
    InputNumberFormatterArgs a;
    a.decimalLimit = FuncSettingCenter::qtyDigit();
    a.signed_ = true;
    return std::make_shared<const InputNumberFormatter>(a);
}

// A number row: title, right-aligned input refusing what its formatter refuses.
QLineEdit *mobileNumberRow(QVBoxLayout *into, QWidget *parent, const QString &title, const QString &text,
                           std::shared_ptr<const InputNumberFormatter> formatter, bool enabled, std::function<void(const QString &)> onChange,
                           const QString &sign = QString())
{
    auto *row = new QWidget(parent);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(16, 8, 16, 8);
    l->addWidget(mobileLabel(iTr(title), row));
    if (!sign.isEmpty()) {
        QLabel *signLabel = mobileLabel(sign, row);
        signLabel->setObjectName(QStringLiteral("mobileCurrencySign"));
        l->addWidget(signLabel);
    }
    auto *e = new QLineEdit(text, row);
    e->setAlignment(Qt::AlignRight);
    e->setEnabled(enabled);
    // The last accepted text is kept on the editor itself, so the handler can restore it without
    // any state in the caller. It starts as the initial text, which is not checked against the
    // formatter.
    e->setProperty("lastAccepted", text);
    // textEdited is raised by the user's typing and not by setText, so putting the old text back
    // does not enter this handler again. With a formatter of two decimals, typing "1.255" after
    // "1.25" brings back "1.25" and onChange is not called. Empty text skips the check, so the
    // field can be cleared; onChange then receives an empty string.
    QObject::connect(e, &QLineEdit::textEdited, e, [e, formatter, onChange](const QString &t) {
        if (!t.isEmpty() && formatter && !formatter->accepts(t)) {
            e->setText(e->property("lastAccepted").toString());
            return;
        }
        e->setProperty("lastAccepted", t);
        if (onChange)
            onChange(t);
    });
    l->addWidget(e, 1);
    into->addWidget(row);
    return e;
}

// Text for which the parser gives no number counts as 0. A caller that must tell an empty field
// from a zero has to look at the text first, as the member price does.
double mobileNumber(const QString &t) { return Check::parseDoubleText(t.trimmed().toStdString()).value_or(0.0); }

// A sub-page's body scrolls: many values or combinations run past a phone window, "保存" under them.
QScrollArea *mobileScrollBody(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("mobileBodyScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the viewport not filling itself, the page's own background shows behind the rows;
    // mobileNewBody does the same for the body.
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// The new body takes the old one's place (the old one goes with it); the page shows through.
QWidget *mobileNewBody(QScrollArea *scroll)
{
    auto *body = new QWidget;
    // setWidget deletes the previous body with everything in it, so callers drop their lists of
    // pointers to its cells before they come here.
    scroll->setWidget(body);
    // Must follow setWidget, which turns the fill on for the widget it is given; set earlier, it
    // would be undone.
    body->setAutoFillBackground(false);
    return body;
}

// Whether a text field of within has the focus: a rebuild would take it from under the typing.
bool mobileTyping(const QWidget *within)
{
    // A null body, as before the first build, answers no. So does focus on a button or another
    // widget that takes no text, which means that such focus does not hold a rebuild back.
    QWidget *f = QApplication::focusWidget();
    return within && f && within->isAncestorOf(f)
           && (qobject_cast<QLineEdit *>(f) || qobject_cast<QPlainTextEdit *>(f) || qobject_cast<QTextEdit *>(f));
}

} // namespace

// ---- prices ----------------------------------------------------------------------------------

MobileProductPriceView::MobileProductPriceView(ProductAddEditLogic *logic, int index, QWidget *parent)
    : QWidget(parent), _logic(logic), _index(index)
{
    setObjectName(QStringLiteral("MobileProductPriceView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // An index past the end of the price list gives a blank entry, so the rows are still drawn,
    // with empty retail and member prices.
    const PrcItem p = index < logic->currentPrcList.value().size() ? logic->currentPrcList.value().at(index) : PrcItem();
    // A missing price becomes empty text, while a price of 0 is shown as a number. The purchase
    // row below passes value_or(0), so there a missing price is shown as zero too.
    auto price = [](std::optional<double> v) { return v ? INumber::formatDoubleNumber(FuncSettingCenter::priceDigit(), *v) : QString(); };
    InputNumberFormatterArgs fa;
    fa.decimalLimit = FuncSettingCenter::priceDigit();
    fa.integerLimit = 8;
    fa.minValue = 0;
    auto formatter = std::make_shared<const InputNumberFormatter>(fa);
    QPointer<ProductAddEditLogic> lp(logic);
    // Builds the row of one price level and files its field under that level for field(). The
    // lambda borrows the constructor's locals by reference, which works because it runs only
    // inside the constructor; the text callback outlives it and so captures copies.
    auto addRow = [&](product_edit::PriceLevel level, const QString &title, const QString &text, const QString &name) {
        auto *row = new QWidget(this);
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(16, 8, 16, 8);
        rl->addWidget(mobileLabel(iTr(title) + QLatin1Char(' '), row));
        QLabel *sign = mobileLabel(QStringLiteral("￥"), row);
        sign->setObjectName(QStringLiteral("mobileCurrencySign"));
        rl->addWidget(sign);
        INumberTextFieldArgs a;
        a.text = text;
        a.hintText = QString();
        a.inputFormatter = formatter;
        a.textAlign = Qt::AlignRight;
        a.isShowCustomNumberKeyboard = false;
        a.focusResponderOfText = FocusResponderOfText::clean;
        a.whenCleanUnFocus = WhatShowWhenCleanUnFocus::formatLastInput;
        const int i = index;
        // The callback has to be in the arguments before the field exists, yet it needs the field
        // to ask about its focus. The shared holder solves this: it is captured empty and filled
        // right after construction, and the pointer inside turns null if the field is deleted.
        auto self = std::make_shared<QPointer<INumberTextField>>();
        a.textDidChange = [lp, i, level, self](const QString &t) {
            if (!lp)
                return;
            // An emptied field means different things by level. For retail and purchase it stores
            // 0.0; for the member price it stores no value at all, which the next build shows as
            // an empty field again.
            std::optional<double> v = 0.0;
            if (!t.trimmed().isEmpty())
                v = mobileNumber(t);
            else if (level == product_edit::PriceLevel::member)
                v = std::nullopt;
            // The form is rebuilt on a price change: once the field has let go of its focus, not
            // while it is still telling about it.
            INumberTextField *f = self->data();
            if (f && f->textController && f->textController->hasFocus())
                lp->toChangePrice(i, level, v);
            else
                QTimer::singleShot(0, lp.data(), [lp, i, level, v] {
                    if (lp)
                        lp->toChangePrice(i, level, v);
                });
        };
        auto *field = new INumberTextField(a, row);
        *self = field;
        field->setObjectName(name);
        rl->addWidget(field, 1);
        col->addWidget(row);
        _fields[int(level)] = field;
    };
    addRow(product_edit::PriceLevel::retail, QStringLiteral("零售价"), price(p.custom_prc1), QStringLiteral("mobileRetailPrice"));
    addRow(product_edit::PriceLevel::member, QStringLiteral("会员价"), price(p.custom_prc2), QStringLiteral("mobileMemberPrice"));
    if (AuthOther::pricePurCost())
        addRow(product_edit::PriceLevel::purchase, QStringLiteral("进货价"), price(p.pur_prc.value_or(0)), QStringLiteral("mobilePurPrice"));
}

// Gives null for a level that has no row, as for the purchase price when AuthOther::pricePurCost()
// refused it. Callers must check the result.
INumberTextField *MobileProductPriceView::field(product_edit::PriceLevel level) const { return _fields.value(int(level)); }

// ---- barcode cell ----------------------------------------------------------------------------

namespace {

// Typed input keeps to 30 characters of the code class; a code set from outside is taken as it is.
class PhoneCodeFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue) const override
    {
        // An edit that breaks the rule is refused as a whole: a pasted code that is too long
        // leaves the old text standing and is not cut to fit.
        return ProductCodeRule::accepts(newValue.text, ProductCodeRule::maxLength(true), true) ? newValue : oldValue;
    }
};

} // namespace

// Lays out title, field, the optional "自动生成" link, a divider and the optional scan button in one
// row. The arguments are kept for the cell's lifetime, because the callbacks in them are looked up
// when an event arrives and may be left empty.
ProductBarcodeCell::ProductBarcodeCell(ProductBarcodeCellArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    setObjectName(QStringLiteral("ProductBarcodeCell"));
    // A subclass of QWidget needs this attribute for its style sheet background to be painted
    // without a paint handler of its own.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ProductBarcodeCell { background:white; border-radius:8px; }"));
    setMinimumHeight(int(ISize::s_cell_height));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(_args.sideIndent, 0, _args.sideIndent, 0);
    col->setSpacing(0);
    auto *row = new QHBoxLayout;
    auto *title = new ICommonText(TextSet::normal(_args.title), {.overflow = TextOverflow::ellipsis, .maxLines = 3}, this);
    title->setObjectName(QStringLiteral("barcodeTitle"));
    title->setFixedWidth(_args.titleWidth);
    row->addWidget(title);
    INormalTextFieldArgs f;
    f.text = _args.code;
    f.hintText = iTr(QStringLiteral("请输入"));
    f.maxLines = 1;
    f.textAlign = Qt::AlignRight;
    f.tag = INormalTextField::productCodeTag;
    f.keyboardType = Qt::ImhPreferLatin;
    f.inputFormatters = {std::make_shared<PhoneCodeFormatter>()};
    f.cellStatus = _args.enabled ? CellStatus::enable : CellStatus::disable;
    f.borderWidth = 0;
    f.borderColor = Qt::transparent;
    // The cell brings its own trailing part up to date before it tells the owner. The owner's
    // callback can reach the controller, whose change signals may lead the page to rebuild its
    // cells.
    f.textDidChange = [this](const QString &t) {
        updateTrailing(t);
        if (_args.onChanged)
            _args.onChanged(t);
    };
    f.textSubmitted = [this](const QString &t) {
        updateTrailing(t);
        if (_args.onSubmitted)
            _args.onSubmitted(t);
    };
    f.focusStatusCallback = [this](bool hasFocus, const QString &) {
        if (!hasFocus || !_input)
            return;
        // After the press that gave the focus has placed its caret.
        QPointer<QLineEdit> input(_input);
        // The mode is copied, so the delayed call needs only the editor, which is guarded and is
        // also the timer's context. By then the focus may have moved on, hence the second check.
        // Modes other than suffixAppend and selection leave the caret where the press put it.
        const FocusResponderOfText how = _args.focusResponderOfText;
        QTimer::singleShot(0, input, [input, how] {
            if (!input || !input->hasFocus())
                return;
            if (how == FocusResponderOfText::suffixAppend)
                input->end(false);
            else if (how == FocusResponderOfText::selection)
                input->selectAll();
        });
    };
    _field = new INormalTextField(f, this);
    _field->setObjectName(QStringLiteral("barcodeField"));
    // The plain editor inside the field is kept because focus and caret are handled on it
    // directly, here and in setCode.
    _input = qobject_cast<QLineEdit *>(_field->editor());
    row->addWidget(_field, 1);
    if (_args.showAutoGenerate) {
        auto *link = new QPushButton(iTr(QStringLiteral("自动生成")), this);
        link->setFlat(true);
        link->setObjectName(QStringLiteral("barcodeAuto"));
        link->setStyleSheet(QStringLiteral("QPushButton { color:#19B2C6; border:none; }"));
        connect(link, &QPushButton::clicked, this, [this] {
            if (_args.onAutoGenerate)
                _args.onAutoGenerate();
        });
        // Stays null when the link is not asked for, which is why updateTrailing checks it. The
        // divider has no such check, since it is made in every cell.
        _auto = link;
        row->addWidget(link);
    }
    _divider = mobileLabel(QStringLiteral("|"), this, QStringLiteral("color:#D9D9D9; font-size:15px; padding:0 6px;"));
    _divider->setObjectName(QStringLiteral("barcodeDivider"));
    row->addWidget(_divider);
    if (_args.showScan) {
        auto *scan = new QPushButton(this);
        scan->setFlat(true);
        scan->setFixedSize(18, 18);
        scan->setIconSize(QSize(18, 18));
        scan->setIcon(QIcon(IImage::renderedSvg(QStringLiteral("icon_scan"), QSize(36, 36))));
        scan->setStyleSheet(QStringLiteral("QPushButton { border:none; background:transparent; }"));
        scan->setObjectName(QStringLiteral("barcodeScan"));
        connect(scan, &QPushButton::clicked, this, [this] { tapScan(); });
        _scan = scan;
        row->addWidget(scan);
    }
    // Sets the first state from the given code. It has to come after the divider is created,
    // because updateTrailing uses the divider without a check.
    updateTrailing(_args.code);
    col->addLayout(row, 1);
    if (_args.showSeparator) {
        auto *line = new QWidget(this);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background:#F0F0F0;"));
        col->addWidget(line);
    }
}

// The link and the divider show only while the code is empty: typing the first character hides
// both, and deleting the last one brings them back. The scan button is not touched and stays
// available in either state.
void ProductBarcodeCell::updateTrailing(const QString &code)
{
    if (_auto)
        _auto->setVisible(code.isEmpty());
    _divider->setVisible(code.isEmpty());
}

// Takes a code from outside, such as a generated one. A cell with the focus is left alone, so a
// code being typed and its caret are not disturbed, and an equal code causes no needless write.
// The trailing part is then updated here as well.
void ProductBarcodeCell::setCode(const QString &code)
{
    if (_input->hasFocus() || _field->text() == code)
        return;
    _field->setText(code);
    updateTrailing(code);
}

void ProductBarcodeCell::tapScan()
{
    // The debounce key is one fixed text for all cells, so quick taps on the scan buttons of two
    // different cells count as one series.
    IDebounce::debounce(
        [this] {
            if (_args.onScan)
                _args.onScan();
        },
        QStringLiteral("productBarcodeScan"));
}

// ---- the form --------------------------------------------------------------------------------

MobileProductAddEditView::MobileProductAddEditView(ProductAddEditLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("MobileProductAddEditView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("mobileEditContent"));
    IWidgetUtil::fillBackground(content, QColor(0xF2F3F5));
    // This column stays for the life of the view. rebuildForm exchanges only the body inside it,
    // so the scroll area and the connections made on it below are kept from one rebuild to the
    // next.
    _col = new QVBoxLayout(content);
    _col->setContentsMargins(12, 12, 12, 12);
    scroll->setWidget(content);
    // Dragging the form, by its content or its bar, puts the keyboard away.
    // actionTriggered comes from the user only (slider, track, wheel), never from scrolling a field into view.
    connect(scroll->verticalScrollBar(), &QScrollBar::actionTriggered, this, [] { IKeyboard::hide(); });
    connect(QScroller::scroller(scroll->viewport()), &QScroller::stateChanged, this, [](QScroller::State state) {
        if (state == QScroller::Dragging)
            IKeyboard::hide();
    });
    // The same key scope as the desktop form: a scanned code is looked up for the barcode.
    IKeyEventHandlerArgs keys;
    keys.handlerType = KeyEventHandlerType::productEdit;
    QPointer<ProductAddEditLogic> lp(logic);
    // The callback goes to the controller directly and not through the view, so a scan does not
    // depend on which body is currently built.
    keys.scanCodeCallBack = [lp](const QString &code) {
        if (lp)
            lp->scanCodeCallBack(code);
    };
    outer->addWidget(new IKeyEventHandler(scroll, keys, this));
    // The first build comes before the connections below, so whatever the controller signals
    // during it does not start another build.
    rebuildForm();
    connect(&logic->pictureList, &RxBase::changed, this, [this] {
        if (_photos && _logic && IPhotosDispatcher::transferToUrls(_photos->allItems()) != _logic->pictureList.value())
            rebuildForm();
    });
    // A field being typed in stays; what changed meanwhile is drawn once the typing has let go of
    // the focus (a turn later, after the tap that took it).
    _catchUp = new RebuildLater(this, [this] {
        // The request runs later, so the flag is tested again: a rebuild in between has already
        // cleared it. rebuildUnlessTyping looks at the focus once more as well, because the tap
        // may have gone straight into another field of the form, and then the wait goes on.
        if (_behind)
            rebuildUnlessTyping();
    });
    // Listens to the whole application and filters: the request is made only if a rebuild was put
    // off and the widget losing the focus lies inside the current body.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
        if (_behind && old && _body && _body->isAncestorOf(old))
            _catchUp->request();
    });
    // This signal and the two after it take the same guarded path. Typing a barcode shows why: the
    // controller's barcode changes with the keystrokes and signals back here, and an unguarded
    // rebuild would delete the very field being typed in.
    connect(logic, &BaseController::rebuild, this, [this] { rebuildUnlessTyping(); });
    connect(&logic->product, &RxBase::changed, this, [this] { rebuildUnlessTyping(); });
    connect(&logic->barcode, &RxBase::changed, this, [this] { rebuildUnlessTyping(); });
    // The single stock row follows its figure (the multi-unit sheet's total); a figure being typed already matches.
    connect(logic, &ProductAddEditLogic::rebuildKey, this, [this](const QString &key) {
        INumberTextField *e = _stockField.data();
        // The signal serves several keys and only the stock key matters here. The field is null
        // for goods with attributes, whose stock row opens a page instead of taking input.
        if (key != QStringLiteral("product_stock_builder_id") || !e || !_logic || _logic->goods().stock_list.isEmpty())
            return;
        const double v = _logic->goods().stock_list.first().init_stock;
        // Compares the numbers and not the texts: a typed "5" equals a stored 5.0, so the field is
        // not rewritten as "5.00" under the caret. When the sheet delivers 12, the numbers differ
        // and the field takes the new figure.
        if (mobileNumber(e->textController->text()) != v)
            e->setText(mobileStockQty(v));
    });
}

MobileProductAddEditView::~MobileProductAddEditView()
{
    delete _body; // its photo grid goes before the grid's controller
}

void MobileProductAddEditView::rebuildUnlessTyping()
{
    // Records that the form is out of date when a text field holds the focus. The focus handler in
    // the constructor reads this flag and makes up for the skipped rebuild.
    _behind = mobileTyping(_body);
    if (!_behind)
        rebuildForm();
}

void MobileProductAddEditView::rebuildForm()
{
    if (!_logic)
        return;
    // The build below reads everything from the controller, so any rebuild put off earlier is
    // settled by it.
    _behind = false;
    ProductAddEditLogic *l = _logic;
    QPointer<ProductAddEditLogic> lp(l);
    // The grid lets go of its controller when it goes: before the controller does.
    delete _body;
    // These pointed into the body just deleted. Some are not set again for all goods: the barcode
    // cell, for one, is made only for goods with a single code. Cleared here, they read as "not
    // present" instead of keeping a widget of the last build.
    _photos = nullptr;
    _skuRows.clear();
    _barcode = nullptr;
    _stockEdit = nullptr;
    _stockField = nullptr;
    _body = new QWidget(this);
    auto *bc = new QVBoxLayout(_body);
    bc->setContentsMargins(0, 0, 0, 0);
    bc->setSpacing(12);
    // Index 0 keeps the body at the top of the lasting column, where the deleted one was.
    _col->insertWidget(0, _body);
    const bool ny = UserStorage::isNYIndustry();
    const bool clothing = UserStorage::isClothingShoes();

    QVBoxLayout *c = nullptr;
    QWidget *base = mobileCard(_body, &c);
    auto *banner = new QPushButton(iTr(ny ? QStringLiteral("扫二维码或条形码快速录入商品") : QStringLiteral("扫条形码快速录入商品")), base);
    banner->setObjectName(QStringLiteral("scanBanner"));
    banner->setFlat(true);
    banner->setIcon(QIcon(IImage::renderedSvg(QStringLiteral("icon_scan"), QSize(36, 36))));
    banner->setIconSize(QSize(18, 18));
    banner->setMinimumHeight(44);
    banner->setStyleSheet(QStringLiteral("QPushButton { color:#19B2C6; background:#EAF8FA; border:none; }"));
    connect(banner, &QPushButton::clicked, this, [this] { scanBanner(); });
    c->addWidget(banner);
    {
        INormalInputCellArgs na;
        na.title = iTr(QStringLiteral("商品名称"));
        na.showRedStar = true;
        na.maxLength = 200;
        na.hintText = iTr(QStringLiteral("输入商品名称"));
        na.text = l->goods().base.name;
        na.textAlign = Qt::AlignRight;
        na.showSeparator = true;
        na.radius = 0;
        // Writes straight into the goods without going through a method of the controller, so
        // typing the name does not by itself ask for a rebuild. The same function serves both
        // change and submit, so either event leaves the latest text in the goods.
        const auto storeName = [lp](const QString &t) {
            if (lp)
                lp->goods().base.name = t;
        };
        na.textDidChange = storeName;
        na.textSubmitted = storeName;
        auto *name = new INormalInputCell(std::move(na), base);
        _name = name->field()->editor();
        _name->setObjectName(QStringLiteral("mobileName"));
        c->addWidget(name);
    }
    _category = mobileArrowRow(QStringLiteral("商品分类"), l->categoryChecker.value().text, QString(), base, [lp] {
        if (!lp)
            return;
        // The category page is opened for choosing, with the current category sent along. The
        // answer arrives when that page pops: only a CategoryManagePop changes the category, so
        // leaving with the back arrow and no such result keeps the old one.
        auto send = std::make_shared<MobileCategoryManageSend>();
        send->currentCategory = ICategory::create(lp->categoryChecker.value().id, lp->categoryChecker.value().text);
        send->canChoose = true;
        send->isShowManage = true;
        send->showAllCategory = false;
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/category_manage"), ITransition::push, FromWhere::none, QString(), QString(), send),
                                NestNavID::appMain, [lp](const PopArguments &r) {
                                    if (const auto *pop = r.paramsAs<CategoryManagePop>(); pop && lp)
                                        lp->chooseCategory(pop->category);
                                });
    });
    c->addWidget(_category);
    _unit = mobileArrowRow(QStringLiteral("单位"), l->getUnitNameString(), QStringLiteral("请选择单位"), base, [lp] {
        if (!lp)
            return;
        // Unlike the category, the units come back through the onTap callback inside the sent
        // parameters and not through the result of the pop. The guarded pointer covers the case
        // where the form's controller is gone when the choice is made.
        auto send = std::make_shared<ChooseUnitSend>();
        send->isSelect = true;
        send->currentUnit = lp->goods().unit_list;
        send->isShowMultipleUnit = true;
        send->onTap = [lp](const QList<Unit> &units) {
            if (lp)
                lp->chooseUnit(units);
        };
        IRouter::jumpToNextPage(SendArguments(QStringLiteral("/unit_manage"), ITransition::push, FromWhere::none, QString(), QString(), send));
    });
    c->addWidget(_unit);
    {
        auto *pics = new QWidget(base);
        auto *pc = new QVBoxLayout(pics);
        pc->setContentsMargins(16, 8, 16, 8);
        pc->addWidget(mobileLabel(iTr(QStringLiteral("商品图片")), pics));
        pc->addWidget(mobileLabel(iTr(QStringLiteral("建议尺寸：700x700像素，最多5张")), pics, QStringLiteral("color:#999999; font-size:13px;")));
        IPhotosCellArgs pa;
        pa.wherePhoto = WherePhoto::product;
        // The list is used twice: the grid gets it at construction, and the timer below delivers
        // the same pictures again through the controller.
        pa.sources = IPhotosDispatcher::transferToPhotos(l->pictureList.value());
        pa.maxCount = 5;
        pa.itemSize = QSizeF(68, 68);
        pa.canAdd = true;
        pa.canDelete = true;
        pa.canSort = true;
        pa.showUploading = true;
        pa.controller = l->photosController.get();
        // Changes in the grid are stored as a list of addresses. Storing them raises the list's
        // changed signal, and the handler in the constructor then finds grid and list equal and
        // does not rebuild. Only a change from elsewhere makes them differ and redraws the form.
        pa.onChanged = [lp](const QList<FileSource> &items, PhotoOperation) {
            if (lp)
                lp->pictureList.set(IPhotosDispatcher::transferToUrls(items));
        };
        _photos = new IPhotosCell(pa, pics);
        pc->addWidget(_photos);
        // The grid made again shows its pictures through the controller 0.1 s after the rebuild.
        QTimer::singleShot(100, _photos, [c = l->photosController, sources = pa.sources] {
            // The timer is bound to the grid of this build, so if another rebuild deletes it
            // within the 100 ms, the call is dropped. The captured shared pointer keeps the
            // controller alive until then.
            if (c && c->onReload)
                c->onReload(sources);
        });
        c->addWidget(pics);
    }
    bc->addWidget(base);

    // One barcode on the form makes sense only for goods with a single SKU. Goods with attributes
    // or several units have a code per SKU, and for them the rows built by skuRow lead to the
    // barcode page instead.
    if (!l->isUseSpec() && !l->isMultipleUnit()) {
        QVBoxLayout *bcard = nullptr;
        QWidget *card = mobileCard(_body, &bcard);
        ProductBarcodeCellArgs a;
        a.title = iTr(ny ? QStringLiteral("二维码/条形码") : QStringLiteral("条形码"));
        a.sideIndent = 0;
        a.code = l->barcode.value();
        a.showAutoGenerate = true;
        a.onChanged = [lp](const QString &t) {
            if (lp)
                lp->toChangeBarcode(t);
        };
        a.onAutoGenerate = [lp] {
            if (lp)
                lp->createProductCode();
        };
        a.onScan = [lp] {
            IScanCodeDispatcher::scanCode([lp](const QString &code) {
                if (lp)
                    lp->toChangeBarcode(code);
            });
        };
        _barcode = new ProductBarcodeCell(a, card);
        bcard->addWidget(_barcode);
        bc->addWidget(card);
    }
    // The row never shows the codes themselves, only whether some exist. With three SKUs and no
    // code it shows the hint "请选择"; as soon as one of the three has a code the hint disappears.
    // Rows are collected in a list because the clothing card and the unit card can each add one.
    auto skuRow = [&](QVBoxLayout *into, QWidget *parent) {
        bool anyCode = false;
        for (const SpecUnitSkuItem &s : l->goods().spec_unit_sku_list)
            anyCode = anyCode || !s.code.isEmpty();
        IArrowChooseCell *r = mobileArrowRow(QStringLiteral("条形码"), QString(), anyCode ? QString() : QStringLiteral("请选择"), parent,
                                             [this] { openSkuBarcodes(); });
        r->setObjectName(QStringLiteral("skuBarcodeRow"));
        _skuRows << r;
        into->addWidget(r);
    };
    if (clothing) {
        QVBoxLayout *sc = nullptr;
        QWidget *card = mobileCard(_body, &sc);
        // One row per attribute, with its chosen values joined: S and M read as "S/M". An
        // attribute without chosen values still gets its row, empty, so that values can be picked
        // for it.
        for (const SpecItem &s : l->goods().spec_list) {
            QStringList names;
            for (const SpecDetail &d : s.spec_details)
                names << d.name;
            // The tap keeps the id and not a reference to the attribute, because the list may have
            // changed by the time the row is tapped.
            const int64_t id = s.id;
            sc->addWidget(mobileArrowRow(s.name, names.join(QLatin1Char('/')), QString(), card, [this, id] { openSpec(id); }));
        }
        if (l->isUseSpec())
            skuRow(sc, card);
        bc->addWidget(card);
    }
    if (l->isMultipleUnit()) {
        QVBoxLayout *mc = nullptr;
        QWidget *card = mobileCard(_body, &mc);
        skuRow(mc, card);
        bc->addWidget(card);
    }
    // Prices.
    {
        QVBoxLayout *pc = nullptr;
        QWidget *card = mobileCard(_body, &pc);
        pc->addWidget(mobileLabel(iTr(QStringLiteral("商品价格")), card, QStringLiteral("font-size:16px; font-weight:bold; padding:8px 16px;")));
        // Goods without a price entry get a blank one before the rows are made, so row 0 below
        // stands for an entry that exists in the controller's list.
        if (l->currentPrcList.value().isEmpty()) {
            product_edit::mutableValue(l->currentPrcList).append(PrcItem());
            l->syncPrcList();
        }
        if (l->isMultipleUnit()) {
            pc->addWidget(new ProductPriceView(l, card));
        } else {
            // Several price entries get a row group each, but clothing is held to the first: three
            // entries give three groups for other goods and one for clothing. Goods with several
            // units do not come here, as they use ProductPriceView.
            const int rows = l->currentPrcList.value().size() > 1 && !clothing ? int(l->currentPrcList.value().size()) : 1;
            for (int i = 0; i < rows; ++i)
                pc->addWidget(new MobileProductPriceView(l, i, card));
        }
        bc->addWidget(card);
    }
    // Stock.
    {
        QVBoxLayout *sc = nullptr;
        QWidget *card = mobileCard(_body, &sc);
        sc->addWidget(mobileLabel(iTr(QStringLiteral("商品库存")), card, QStringLiteral("font-size:16px; font-weight:bold; padding:8px 16px;")));
        // With attributes the stock is kept per combination, so the form shows only the figure
        // from initStockNum and opens the stock page on a tap. Without them the one figure is
        // typed here.
        if (l->isUseSpec()) {
            _stock = mobileArrowRow(QStringLiteral("初始库存"), mobileStockQty(l->initStockNum()), QStringLiteral("请选择"), card, [this] { openStock(); });
            sc->addWidget(_stock);
        } else {
            // A copy, or a blank item when the goods have no stock row yet. The callbacks below
            // hand this copy to the controller to name the row they change, so its figure is that
            // of the last build and must not be read as the current one.
            const StockListItem row = l->goods().stock_list.isEmpty() ? StockListItem() : l->goods().stock_list.first();
            INumberInputCellArgs na;
            na.title = iTr(QStringLiteral("初始库存")) + QStringLiteral(" ");
            na.radius = 0;
            na.field.text = mobileStockQty(row.init_stock);
            na.field.inputFormatter = mobileQtyFormatter();
            na.field.textAlign = Qt::AlignRight;
            // When existing goods are modified, the initial stock is shown but cannot be typed in.
            na.field.cellStatus = l->operation != Operation::modify ? CellStatus::enable : CellStatus::disable;
            na.field.textDidChange = [lp, row](const QString &t) {
                if (lp)
                    lp->toChangeInitStock(row, mobileNumber(t));
            };
            // Only new goods with several units get this button. Its sheet takes the goods' units
            // with the current figure and answers with one total, which goes through the same
            // toChangeInitStock as typing does.
            if (l->operation == Operation::add && l->isMultipleUnit()) {
                auto *edit = new QPushButton;
                edit->setObjectName(QStringLiteral("mobileStockEdit"));
                edit->setFlat(true);
                edit->setFixedSize(24, 24);
                edit->setIcon(QIcon(IImage::renderedSvg(QStringLiteral("icon_edit"), QSize(36, 36), IColors::c_main_default())));
                edit->setIconSize(QSize(18, 18));
                edit->setStyleSheet(QStringLiteral("QPushButton { border:none; background:transparent; }"));
                connect(edit, &QPushButton::clicked, this, [lp, row] {
                    if (!lp)
                        return;
                    // The figure as it stands now: one just typed has not rebuilt this row.
                    const double qty = lp->goods().stock_list.isEmpty() ? row.init_stock : lp->goods().stock_list.first().init_stock;
                    iShowCommonSheet(new HdProductStockInputView(lp->goods().unit_list, qty, [lp, row](double total) {
                        if (lp)
                            lp->toChangeInitStock(row, total);
                    }));
                });
                na.tail = edit;
                _stockEdit = edit;
            }
            auto *cell = new INumberInputCell(std::move(na), card);
            sc->addWidget(cell);
            // The handler for the stock key in the constructor writes through this pointer when
            // the total changes without a rebuild.
            _stockField = cell->field();
            QWidget *input = cell->field()->textController;
            input->setObjectName(QStringLiteral("mobileInitStock"));
            // Holds the input itself here, but the arrow row for goods with attributes, so users
            // of _stock cannot assume one widget type.
            _stock = input;
        }
        bc->addWidget(card);
    }
    // Remark.
    {
        QVBoxLayout *rc = nullptr;
        QWidget *card = mobileCard(_body, &rc);
        IRemarkTextFieldArgs ra;
        ra.title = iTr(QStringLiteral("备注"));
        ra.text = l->goods().base.remark;
        ra.hintText = iTr(QStringLiteral("在这里输入关于商品的详细信息")) + QStringLiteral("...");
        // The limit belongs to the phone form's remark; the goods name above has its own limit of
        // 200.
        ra.maxLength = kMobileRemarkMax;
        ra.horizontalMargin = 16;
        // The remark is written directly into the goods, like the name, and only if it differs
        // from what is stored.
        ra.textDidChange = [lp](const QString &t) {
            if (lp && lp->goods().base.remark != t)
                lp->goods().base.remark = t;
        };
        auto *remark = new IRemarkTextField(std::move(ra), card);
        remark->setObjectName(QStringLiteral("mobileRemark"));
        rc->addWidget(remark);
        bc->addWidget(card);
    }
}

void MobileProductAddEditView::scanBanner()
{
    QPointer<ProductAddEditLogic> lp(_logic);
    // The banner asks the controller to look the goods up by the scanned code. The scan button in
    // the barcode cell differs: it only enters the code as this product's barcode.
    IScanCodeDispatcher::scanCode([lp](const QString &code) {
        if (lp)
            lp->queryProductFromCloud(code);
    });
}

void MobileProductAddEditView::openSkuBarcodes()
{
    // No parameters are sent: the sub-page finds this form's controller by its tag, and the
    // absence of parameters also keeps it from switching to detail mode. However the page is left,
    // toUpdate is called on return; if it was left without saving, the goods' codes are the old
    // ones.
    QPointer<ProductAddEditLogic> lp(_logic);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_barcode")), NestNavID::appMain, [lp](const PopArguments &) {
        if (lp)
            lp->toUpdate();
    });
}

void MobileProductAddEditView::openStock()
{
    // Works like openSkuBarcodes, with the stock page. The guarded pointer is captured instead of
    // the view, so the answer does not depend on the view still being there.
    QPointer<ProductAddEditLogic> lp(_logic);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_product_stock")), NestNavID::appMain, [lp](const PopArguments &) {
        if (lp)
            lp->toUpdate();
    });
}

void MobileProductAddEditView::openSpec(int64_t specId)
{
    if (!_logic)
        return;
    // Looks up the attribute's full entry, with all its possible values, since canAddSpec wants
    // that and not just the id. An id not in the list leaves a blank entry, and the controller
    // decides on that.
    SpecListItem entry;
    for (const SpecListItem &e : _logic->allSpecList.value())
        if (e.id == specId)
            entry = e;
    if (!_logic->canAddSpec(entry)) {
        IToast::showToast(QStringLiteral("已关联业务单据不可启用规格"));
        return;
    }
    // The values already chosen for this attribute travel with the request, so that the chooser
    // opens with them ticked. An attribute the goods do not have yet sends an empty list.
    QList<SpecDetail> chosen;
    for (const SpecItem &s : _logic->goods().spec_list)
        if (s.id == specId)
            chosen = s.spec_details;
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/mobile_choose_spec"), ITransition::push, FromWhere::none, QString(), QString(),
                                          std::make_shared<ChooseSpecPageSend>(specId, chosen)));
}

// ---- add and edit pages ----------------------------------------------------------------------

MobileProductAddPage::MobileProductAddPage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileProductAddPage"));
    _logic = mobileLogic(ports, &_owns);
    if (_logic) {
        // The goods are handed over before the form is created further down, so its first build
        // already sees them. An offer from the new-product page is tested first, then goods from a
        // search; with neither, the controller keeps what it has.
        if (const auto *offered = arguments.paramsAs<NewProductViewSendPop>())
            _logic->receiveProductDetailFromNewProduct(offered->product);
        else if (const auto *searched = arguments.paramsAs<ProductAddViewSendPop>())
            _logic->receiveFromSearchNoProduct(searched->product);
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(mobileBar(this, QStringLiteral("新增商品"), QStringLiteral("保存"), [this] { save(); }));
    if (!_logic)
        return;
    // Reached only with a controller; otherwise the page shows its bar alone and save() does
    // nothing.
    _form = new MobileProductAddEditView(_logic, this);
    col->addWidget(_form, 1);
}

MobileProductAddPage::~MobileProductAddPage() { mobileRelease(_owns, _logic); }

void MobileProductAddPage::save()
{
    // Calls toAdd without a completion, unlike the desktop page: no callback is passed to this
    // page, so there is nobody to hand the new id to.
    if (_logic)
        _logic->toAdd();
}

MobileProductEditPage::MobileProductEditPage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileProductEditPage"));
    _logic = mobileLogic(ports, &_owns);
    if (_logic) {
        // The phone detail reloads when the page pops with a result.
        _logic->savedPopNavigator = NestNavID::appMain;
        if (const auto *sent = arguments.paramsAs<MobileProductSendArguments>()) {
            // Only an id arrives, so the goods have to be queried. The form below is drawn from
            // whatever the controller holds at that moment, and it redraws itself when the queried
            // goods change product.
            _logic->operation = Operation::modify;
            _logic->queryProductDetailRaw(sent->id);
        }
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(mobileBar(this, QStringLiteral("编辑商品"), QStringLiteral("保存"), [this] { save(); }));
    if (!_logic)
        return;
    _form = new MobileProductAddEditView(_logic, this);
    col->addWidget(_form, 1);
}

MobileProductEditPage::~MobileProductEditPage() { mobileRelease(_owns, _logic); }

void MobileProductEditPage::save()
{
    // Saves through toSave, as the goods exist already; the add page uses toAdd.
    if (_logic)
        _logic->toSave();
}

// ---- SKU barcodes ----------------------------------------------------------------------------

MobileProductBarcodePage::MobileProductBarcodePage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileProductBarcodePage"));
    setStyleSheet(QStringLiteral("#MobileProductBarcodePage { background:#F2F3F5; }"));
    setAttribute(Qt::WA_StyledBackground);
    _logic = mobileLogic(ports, &_owns);
    // The page edits copies, made by writing each SKU row to JSON and reading it back. Codes typed
    // or generated here stay in the temporary list until save(), so leaving by the back arrow does
    // not carry them into the goods.
    QList<SpecUnitSkuItem> copies;
    if (_logic) {
        // The goods detail hands its goods for showing only.
        if (arguments.params && arguments.params->typeName() == QLatin1String("MobileProductBarcodeSendPop")) {
            // The mode is set before the goods are taken over, and both come before the copies are
            // made, so the copies are those of the goods just handed in. If the sender left out
            // "productDetail", an empty object is used.
            _logic->receiveOperation(Operation::detail);
            _logic->receiveProductDetail(arguments.params->toJson().value("productDetail", Json::object()));
        }
        for (const SpecUnitSkuItem &s : _logic->goods().spec_unit_sku_list)
            copies << SpecUnitSkuItem::fromJson(s.toJson());
        _logic->tempSpecUnitSkuList.set(copies);
    }
    // A page without a controller counts as detail too: it gets neither "自动生成" nor "保存", since
    // neither could do anything.
    const bool detail = !_logic || _logic->operation == Operation::detail;
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    _col->addWidget(mobileBar(this, QStringLiteral("条形码"), detail ? QString() : QStringLiteral("自动生成"), [this] { autoGenerate(); },
                              QStringLiteral("batch")));
    _scroll = mobileScrollBody(this);
    _col->addWidget(_scroll, 1);
    if (!detail) {
        ICustomButtonArgs b;
        b.text = iTr(QStringLiteral("保存"));
        b.height = 44;
        b.margin = QMargins(16, 8, 16, 8);
        b.onTap = [this] { save(); };
        auto *button = new ICustomButton(b, this);
        button->setObjectName(QStringLiteral("barcodeSave"));
        _col->addWidget(button);
    }
    // The body is built before the connections are made. Setting the temporary list above
    // therefore does not cause an extra rebuild.
    rebuildBody();
    if (_logic) {
        // A cell being typed in keeps its editor; the other cells take their rows' codes at once
        // (the bar's "自动生成" takes no focus, so its codes land while a cell still holds it).
        connect(&_logic->tempSpecUnitSkuList, &RxBase::changed, this, [this] {
            if (mobileTyping(_body))
                showCodes();
            else
                rebuildBody();
        });
        // A change of the goods themselves rebuilds without asking about typing, because
        // attributes and units, and with them the set of cells, may now be different.
        connect(&_logic->product, &RxBase::changed, this, [this] { rebuildBody(); });
    }
}

void MobileProductBarcodePage::showCodes()
{
    if (!_logic)
        return;
    // Cells and their rows are parallel lists, filled together in rebuildBody, so position i in
    // both means the same SKU. Each cell looks up its row by attribute values and unit and takes
    // the first match. The cell with the focus ignores the new code, as setCode skips it.
    const QList<SpecUnitSkuItem> &rows = _logic->tempSpecUnitSkuList.value();
    for (int i = 0; i < _cells.size() && i < _cellRows.size(); ++i)
        for (const SpecUnitSkuItem &r : rows)
            if (product_edit::sameSpecUnit(r, _cellRows.at(i))) {
                // The row a change of this cell writes to.
                _cells.at(i)->setCode(r.code);
                break;
            }
}

MobileProductBarcodePage::~MobileProductBarcodePage() { mobileRelease(_owns, _logic); }

void MobileProductBarcodePage::rebuildBody()
{
    if (!_logic)
        return;
    ProductAddEditLogic *l = _logic;
    QPointer<ProductAddEditLogic> lp(l);
    // Both lists are emptied before the new body goes in, because that step deletes the old cells
    // they point to.
    _cells.clear();
    _cellRows.clear();
    _body = mobileNewBody(_scroll);
    auto *bc = new QVBoxLayout(_body);
    bc->setContentsMargins(0, 8, 0, 8);
    bc->setSpacing(0);
    const bool detail = l->operation == Operation::detail;
    const QList<SpecUnitSkuItem> &rows = l->tempSpecUnitSkuList.value();
    // Makes a cell and enters it and its row in the parallel lists that showCodes reads, so cells
    // of this page should come from here. The callbacks keep a copy of the row, which tells the
    // controller which SKU to change; the cell's code comes from the row as it is at this build.
    auto cellFor = [&](const SpecUnitSkuItem &row, const QString &title, int titleWidth, QWidget *parent) {
        ProductBarcodeCellArgs a;
        a.title = title;
        a.titleWidth = titleWidth;
        a.code = row.code;
        a.showSeparator = true;
        // Codes are generated for the whole list from the bar, so the single cells have no link of
        // their own.
        a.showAutoGenerate = false;
        a.showScan = !detail;
        a.enabled = !detail;
        a.onChanged = [lp, row](const QString &t) {
            if (lp)
                lp->toChangeTempSkuCode(row, t);
        };
        a.onScan = [lp, row] {
            IScanCodeDispatcher::scanCode([lp, row](const QString &code) {
                if (lp)
                    lp->toChangeTempSkuCode(row, code);
            });
        };
        auto *cell = new ProductBarcodeCell(a, parent);
        _cells << cell;
        _cellRows << row;
        return cell;
    };
    // The first working row whose leading value ids are these (as many as given, at most four).
    auto firstRow = [&rows](const QList<int64_t> &ids) {
        for (const SpecUnitSkuItem &r : rows) {
            const int64_t own[] = {r.spec_detail1st_id, r.spec_detail2nd_id, r.spec_detail3rd_id, r.spec_detail4th_id};
            bool same = true;
            // Only as many positions as there are ids are compared. For ids 11 and 21, a row
            // starting 11, 22 fails at the second position, while one starting 11, 21 matches
            // whatever its third and fourth ids are.
            for (int i = 0; i < ids.size() && i < 4 && same; ++i)
                same = own[i] == ids.at(i);
            if (same)
                return r;
        }
        // A combination without a working row still gets its cell, with an empty code, so the grid
        // keeps its shape.
        SpecUnitSkuItem placeholder;
        placeholder.spec_detail1st_id = -1; // belongs to no goods
        return placeholder;
    };
    // Attributes without chosen values form no combinations and are left out. The list holds
    // pointers into the goods' own attribute list, so that list must not be changed while this
    // method runs.
    QList<const SpecItem *> specs;
    for (const SpecItem &s : l->goods().spec_list)
        if (!s.spec_details.isEmpty())
            specs << &s;
    // Without attributes the SKUs differ by unit, so there is one cell per row, titled with the
    // unit's name. With one attribute there is one cell per value. With more, the first attribute
    // makes the groups and the combinations of the others make the cells in each.
    if (specs.isEmpty()) {
        for (const SpecUnitSkuItem &r : rows)
            bc->addWidget(cellFor(r, UnitHelper::getUnitByUnitIndex(r.unit_index, l->goods().unit_list).name, 110, _body));
    } else if (specs.size() == 1) {
        for (const SpecDetail &v : specs.first()->spec_details)
            bc->addWidget(cellFor(firstRow({v.id}), v.name, 110, _body));
    } else {
        QList<QList<SpecDetail>> rest;
        for (int i = 1; i < specs.size(); ++i)
            rest << specs.at(i)->spec_details;
        const QList<QList<SpecDetail>> combos = ProductSkuHelper::combinationSpec(rest);
        for (const SpecDetail &v : specs.first()->spec_details) {
            auto *group = new QWidget(_body);
            auto *gl = new QHBoxLayout(group);
            gl->setContentsMargins(0, 0, 0, 8);
            gl->setSpacing(0);
            auto *name = mobileLabel(v.name, group, QStringLiteral("background:white; padding-left:16px; font-size:15px;"));
            // The name is as high as the cells beside it, 60 each: with sizes S, M and L as the
            // only other attribute there are three combinations, so the name is 180 high.
            name->setFixedHeight(60 * int(combos.size()));
            gl->addWidget(name, 1);
            auto *cells = new QVBoxLayout;
            cells->setSpacing(0);
            for (const QList<SpecDetail> &c : combos) {
                QStringList labels;
                // The order matters: the group's value comes first and the others follow in the
                // order of their attributes, because firstRow compares the ids by position.
                QList<int64_t> ids{v.id};
                for (const SpecDetail &d : c) {
                    labels << d.name;
                    ids << d.id;
                }
                auto *cell = cellFor(firstRow(ids), labels.join(QLatin1Char(' ')), 50, group);
                cell->setFixedHeight(60);
                cells->addWidget(cell);
            }
            gl->addLayout(cells, 3);
            bc->addWidget(group);
        }
    }
    bc->addStretch(1);
}

// Fills the temporary list only; the goods keep their codes until save(). The cells follow through
// the list's changed signal, by rebuild or, while a field is being typed in, by showCodes.
void MobileProductBarcodePage::autoGenerate()
{
    if (_logic)
        _logic->createProductCodeBatchTemp();
}

void MobileProductBarcodePage::save()
{
    if (!_logic)
        return;
    // The working codes go to the goods before the pop, because the form's handler for the pop
    // calls toUpdate and should then find the new codes.
    _logic->toUpdateSpecUnitSkuList();
    IRouter::pop();
}

// ---- attribute values --------------------------------------------------------------------

MobileChooseSpecPage::MobileChooseSpecPage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileChooseSpecPage"));
    _logic = mobileLogic(ports, &_owns);
    // The chooser's own state, registered without a tag and removed by the destructor. The ticks
    // live here and reach the goods only through sure(), so going back discards them.
    _spec = DI::put<SpecPageLogic>(new SpecPageLogic);
    // Attribute id and ticked values are set before the first rebuildList, which reads both: the
    // id picks the values to list, the selection picks the ticks.
    if (const auto *sent = arguments.paramsAs<ChooseSpecPageSend>(); sent && _spec) {
        _spec->specId.set(sent->id);
        _spec->selectedDetails.set(sent->chooseSpec);
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.titleText = iTr(QStringLiteral("选择规格"));
    NavBarItem add;
    add.tag = QStringLiteral("add");
    add.item = static_cast<QWidget *>(IImage::assetSvg(QStringLiteral("icon_add"), {.size = QSizeF(22, 22)}));
    bar.tails = {add};
    bar.tailCallback = [this](const QString &) {
        ITextFieldAlertArgs a;
        // The dialog stays open after a tap on confirm, so that a name refused as empty or as a
        // duplicate can be corrected. addValue closes it once the value has been added.
        a.rightTapAutoDismiss = false;
        // The answer closes this dialog only: cancelled meanwhile, it must not pop the chooser.
        auto dialog = std::make_shared<QPointer<Route>>();
        *dialog = ITextFieldAlertView::show(
            iTr(QStringLiteral("请输入规格名称")), [this, dialog](const QString &name) { addValue(name, *dialog); }, iTr(QStringLiteral("新增规格内容")), a);
    };
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    _list = new QVBoxLayout(content);
    scroll->setWidget(content);
    col->addWidget(scroll, 1);
    ICustomButtonArgs b;
    b.text = iTr(QStringLiteral("确定"));
    b.height = 44;
    b.margin = QMargins(16, 8, 16, 8);
    b.onTap = [this] { sure(); };
    col->addWidget(new ICustomButton(b, this));
    rebuildList();
    // The rebuild is put off because a tap on a row changes the selection while that row's own
    // click is still being handled, and rebuildList deletes the rows. A new value added to the
    // attribute list comes through the same path.
    auto *later = new RebuildLater(this, [this] { rebuildList(); });
    if (_spec)
        later->follow({&_spec->selectedDetails});
    if (_logic)
        later->follow({&_logic->allSpecList});
}

MobileChooseSpecPage::~MobileChooseSpecPage()
{
    // The selection state belongs to this page and is removed without an ownership test. The goods
    // controller is shared and goes only if this page created it.
    if (_spec)
        DI::remove<SpecPageLogic>();
    mobileRelease(_owns, _logic);
}

QList<SpecListItem> MobileChooseSpecPage::values() const
{
    if (!_logic || !_spec)
        return {};
    // Finds the values of the chosen attribute and returns them as a list of their own, so a
    // caller can go on using it while the controller's list changes. An unknown attribute gives an
    // empty list, for which rebuildList shows the empty view.
    for (const SpecListItem &e : _logic->allSpecList.value())
        if (e.id == _spec->specId.value())
            return e.details;
    return {};
}

void MobileChooseSpecPage::rebuildList()
{
    // Deleting a null body is harmless, so the first call needs no special case. Only this inner
    // widget is replaced; the scroll area stays.
    delete _listBody;
    _listBody = new QWidget;
    auto *l = new QVBoxLayout(_listBody);
    l->setContentsMargins(0, 0, 0, 0);
    const QList<SpecListItem> all = values();
    if (all.isEmpty())
        l->addWidget(new IEmptyView({}, _listBody));
    for (int i = 0; i < all.size(); ++i) {
        const bool ticked = _spec && _spec->isSelected(all.at(i).id);
        auto *row = new QPushButton(_listBody);
        row->setObjectName(QStringLiteral("specValue%1").arg(i));
        row->setFlat(true);
        row->setMinimumHeight(48);
        row->setStyleSheet(QStringLiteral("QPushButton { background:white; border:none; border-bottom:1px solid #F0F0F0; }"));
        auto *rl = new QHBoxLayout(row);
        rl->setContentsMargins(16, 0, 16, 0);
        rl->setSpacing(12);
        // Both the box and the row around it lead to tapValue with the same index, so a value can
        // be ticked at either place.
        auto *box = new ICheckBox({.selected = ticked, .iconStyle = CheckIconStyle::square, .onTap = [this, i](bool) { tapValue(i); }}, row);
        box->setObjectName(QStringLiteral("specValueBox"));
        rl->addWidget(box);
        rl->addWidget(mobileLabel(all.at(i).name, row), 1);
        connect(row, &QPushButton::clicked, this, [this, i] { tapValue(i); });
        l->addWidget(row);
    }
    l->addStretch(1);
    _list->addWidget(_listBody);
}

void MobileChooseSpecPage::tapValue(int index)
{
    // The values are read again and the index checked, because the rows are redrawn with a delay
    // and the list may be shorter by now than when the tapped row was made.
    const QList<SpecListItem> all = values();
    if (_spec && index >= 0 && index < all.size())
        _spec->chooseSpecItem(all.at(index));
}

void MobileChooseSpecPage::sure()
{
    if (!_logic || !_spec)
        return;
    MineLogUtil::log(QStringLiteral("selectedDetail selectedDetail ") + QString::number(_spec->selectedDetails.value().size()));
    // The selection is applied first, then the two updates let the controller pass it on, and the
    // page pops last. An empty selection is handed over like any other, so the page can also take
    // all values away from an attribute.
    _logic->chooseSpec(_spec->selectedDetails.value(), _spec->specId.value());
    _logic->toUpdate();
    _logic->toUpdateSpec();
    IRouter::pop();
}

void MobileChooseSpecPage::addValue(const QString &raw, QPointer<Route> dialog)
{
    // Spaces around the name are dropped before the checks, so " 红 " counts as "红". A name of
    // spaces only is ignored and the dialog stays open.
    const QString name = raw.trimmed();
    if (!_logic || !_spec || name.isEmpty())
        return;
    // The comparison is exact, so names differing in upper and lower case are two values. A
    // duplicate gets a message and leaves the dialog open for another name.
    for (const SpecListItem &v : values())
        if (v.name == name) {
            IToast::showToast(QStringLiteral("规格名称已存在"));
            return;
        }
    QPointer<ProductAddEditLogic> lp(_logic);
    // The completion captures the controller and the dialog but not the page, so it can still run
    // after the chooser has been closed.
    _logic->addSpecDetail(_spec->specId.value(), name, [lp, dialog] {
        if (dialog)
            IRouter::popPageOf(dialog->widget());
        if (lp)
            lp->toUpdate();
    });
}

// ---- SKU stock -------------------------------------------------------------------------------

MobileProductStockPage::MobileProductStockPage(ProductEditPorts ports, const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileProductStockPage"));
    MineLogUtil::log(QStringLiteral("初始化 初始库存"));
    _logic = mobileLogic(ports, &_owns);
    // The goods detail hands its goods and which figure to show.
    if (_logic && arguments.params && arguments.params->typeName() == QLatin1String("MobileProductStockSendPop")) {
        const Json sent = arguments.params->toJson();
        // Recorded for adjust(), which then changes the real stock through the detail page's
        // controller instead of the working rows.
        _fromDetail = true;
        _logic->receiveOperation(Operation::detail);
        _logic->receiveProductDetail(sent.value("productDetail", Json::object()));
        // Display type 1 means the initial stock; any other value, and a missing one, which is
        // read as 0, means the current stock.
        _showInitial = Check::checkIntValue(sent.value("displayType", Json(0))) == 1;
        // The detail page's controller is only borrowed: this page looks it up if it is registered
        // and does not remove it.
        if (DI::isRegistered<ProductDetailViewLogic>())
            _detailLogic = DI::find<ProductDetailViewLogic>();
    }
    if (_logic) {
        // As on the barcode page, the rows are copied by way of JSON and the copies are edited, so
        // the goods change only on save(). This comes after the goods from the detail page are
        // received, as those are the ones to copy.
        QList<StockListItem> copies;
        for (const StockListItem &s : _logic->goods().stock_list) {
            MineLogUtil::log(s.toJson(), QStringLiteral("初始库存转转转："));
            copies << StockListItem::fromJson(s.toJson());
        }
        _logic->tempStockList.set(copies);
    }
    const bool detail = _logic && _logic->operation == Operation::detail;
    // Decides on the "批量" button, which is offered for new goods only: modify and detail are ruled
    // out, and so is a view of the initial stock.
    const bool adding = _logic && _logic->operation != Operation::modify && !detail && !_showInitial;
    _title = detail ? (_showInitial ? QStringLiteral("初始库存详情") : QStringLiteral("当前库存详情")) : QStringLiteral("初始库存");
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    NavigationBarArgs bar;
    bar.titleText = iTr(_title);
    if (adding) {
        NavBarItem batch;
        batch.tag = QStringLiteral("batch");
        batch.item = iTr(QStringLiteral("批量"));
        bar.tails = {batch};
        bar.tailCallback = [this](const QString &) {
            // The dialog's answer goes to the controller through a guarded copy and does not touch
            // the page. The list's change signal then redraws the rows.
            QPointer<ProductAddEditLogic> lp(_logic);
            ITextFieldAlertArgs a;
            a.textFieldType = QStringLiteral("numberTextField");
            ITextFieldAlertView::show(iTr(QStringLiteral("请输入库存")), [lp](const QString &t) {
                if (lp)
                    lp->toBatchChangeTempStockNum(mobileNumber(t));
            }, iTr(QStringLiteral("批量修改库存")), a);
        };
    }
    _col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    _scroll = mobileScrollBody(this);
    _col->addWidget(_scroll, 1);
    if (!detail) {
        ICustomButtonArgs b;
        b.text = iTr(QStringLiteral("保存"));
        b.height = 44;
        b.margin = QMargins(16, 8, 16, 8);
        b.onTap = [this] { save(); };
        _save = new ICustomButton(b, this);
        _col->addWidget(_save);
    }
    rebuildBody();
    if (_logic)
        // At once: only this page's own stock rows change it.
        connect(&_logic->tempStockList, &RxBase::changed, this, [this] { rebuildBody(); });
}

MobileProductStockPage::~MobileProductStockPage() { mobileRelease(_owns, _logic); }

void MobileProductStockPage::rebuildBody()
{
    if (!_logic)
        return;
    ProductAddEditLogic *l = _logic;
    QPointer<ProductAddEditLogic> lp(l);
    // All four lists describe the widgets of the old body and are emptied before it is deleted.
    // The three detail lists must stay in step, since a line's index is used in each of them.
    _entries.clear();
    _detailEntries.clear();
    _detailRows.clear();
    _detailLabels.clear();
    _body = mobileNewBody(_scroll);
    auto *bc = new QVBoxLayout(_body);
    const bool detail = l->operation == Operation::detail;
    // Input is open only while goods are being added; in modify mode the same fields are shown
    // disabled. In detail mode there are no fields, and a line can be tapped only if it shows the
    // current stock and AuthProduct::modify() allows it.
    const bool editable = l->operation == Operation::add && !_showInitial;
    const bool canAdjust = detail && !_showInitial && AuthProduct::modify();
    const QList<StockListItem> &rows = l->tempStockList.value();
    // The first working row whose leading value ids are these (at most four compared).
    auto bound = [&rows](const QList<int64_t> &ids) {
        for (const StockListItem &r : rows) {
            const int64_t own[] = {r.spec_detail1st_id, r.spec_detail2nd_id, r.spec_detail3rd_id, r.spec_detail4th_id};
            bool same = true;
            // Compares by position as the barcode page does: with one id given, the first row
            // carrying that first value is taken. If nothing matches, a blank item is returned and
            // the entry still appears, with a figure from that blank item.
            for (int i = 0; i < ids.size() && i < 4 && same; ++i)
                same = own[i] == ids.at(i);
            if (same)
                return r;
        }
        return StockListItem();
    };
    // One entry into a column, labelled (translated) with label; height 0 keeps the row's own height.
    auto entry = [&](QVBoxLayout *into, QWidget *parent, const QString &label, const StockListItem &row, int height) {
        // Outside detail mode an entry is an input whose accepted text goes to the working row.
        // Cleared text is passed on as 0 by mobileNumber.
        if (!detail) {
            QLineEdit *e = mobileNumberRow(into, parent, label, mobileQty(row.init_stock), mobileQtyFormatter(), editable,
                                           [lp, row](const QString &t) {
                                               if (lp)
                                                   lp->toChangeTempInitStock(row, mobileNumber(t));
                                           });
            if (height > 0) {
                // The parent of the returned editor is the row that mobileNumberRow made, so the
                // height and the style are applied to the whole row.
                e->parentWidget()->setFixedHeight(height);
                e->parentWidget()->setObjectName(QStringLiteral("stockEntryRow"));
                e->parentWidget()->setAttribute(Qt::WA_StyledBackground);
                e->parentWidget()->setStyleSheet(QStringLiteral("#stockEntryRow { background:white; border-bottom:1px solid #F0F0F0; }"));
            }
            _entries << e;
            return;
        }
        // The detail's line: label, the figure, and the edit icon when it can be adjusted.
        auto *line = new QPushButton(parent);
        line->setObjectName(QStringLiteral("stockDetailLine"));
        line->setFlat(true);
        if (height > 0)
            line->setFixedHeight(height);
        else
            line->setMinimumHeight(52);
        line->setEnabled(canAdjust);
        line->setStyleSheet(QStringLiteral("QPushButton { background:white; border:none; border-bottom:1px solid #F0F0F0; }"));
        auto *lr = new QHBoxLayout(line);
        lr->setContentsMargins(16, 0, 16, 0);
        if (!label.isEmpty())
            lr->addWidget(mobileLabel(iTr(label), line));
        lr->addStretch(1);
        // The row carries both figures, and the display type sent by the detail page picks the one
        // to show.
        QLabel *figure = mobileLabel(mobileQty(_showInitial ? row.init_stock : row.cur_stock), line);
        figure->setObjectName(QStringLiteral("stockDetailFigure"));
        lr->addWidget(figure);
        if (canAdjust) {
            QWidget *edit = IImage::assetSvg(QStringLiteral("icon_edit"), {.iconSize = QSizeF(16, 16)}, line);
            edit->setObjectName(QStringLiteral("stockDetailEdit"));
            lr->addWidget(edit);
            // Taken before the line is appended below, so the current size is the index the line
            // is about to get: 0 for the first, 1 for the second. Moving the append above this
            // would make each line open its successor.
            const int at = int(_detailEntries.size());
            connect(line, &QPushButton::clicked, this, [this, at] { openAdjust(at); });
        }
        into->addWidget(line);
        _detailEntries << line;
        _detailRows << row;
        _detailLabels << label;
    };
    // Goods without chosen values give no lists and no entries: their single figure is typed on
    // the form itself. One list gives a plain column, more give blocks.
    const QList<QList<SpecDetail>> lists = ProductSkuHelper::chosenValueLists(l->goods());
    if (lists.size() == 1) {
        for (const SpecDetail &v : lists.first())
            entry(bc, _body, v.name, bound({v.id}), 0);
    } else if (lists.size() > 1) {
        // One block per value of the first attribute: its name beside one entry per combination of the others.
        bc->setSpacing(8);
        const QList<QList<SpecDetail>> combos = ProductSkuHelper::combinationSpec(lists.mid(1));
        for (const SpecDetail &v : lists.first()) {
            auto *block = new QWidget(_body);
            block->setObjectName(QStringLiteral("stockBlock"));
            auto *bl = new QHBoxLayout(block);
            bl->setContentsMargins(0, 0, 0, 0);
            bl->setSpacing(0);
            QLabel *name = mobileLabel(iTr(v.name), block, QStringLiteral("background:white; color:#333333; font-size:15px; "
                                                                          "padding-left:16px; border-right:1px solid #F0F0F0;"));
            name->setObjectName(QStringLiteral("stockBlockName"));
            // As high as the entries beside it: two sizes and two materials make four combinations
            // of 60, so the name is 240 high.
            name->setFixedHeight(60 * int(combos.size()));
            bl->addWidget(name, 1);
            auto *cells = new QVBoxLayout;
            cells->setContentsMargins(0, 0, 0, 0);
            cells->setSpacing(0);
            for (const QList<SpecDetail> &c : combos) {
                QStringList names;
                // The block's own value leads and the others follow in attribute order, which is
                // the order bound() compares in.
                QList<int64_t> ids{v.id};
                for (const SpecDetail &d : c) {
                    names << d.name;
                    ids << d.id;
                }
                entry(cells, block, names.join(QLatin1Char(' ')), bound(ids), 60);
            }
            bl->addLayout(cells, 2);
            bc->addWidget(block);
        }
    }
    bc->addStretch(1);
}

void MobileProductStockPage::openAdjust(int entry)
{
    // The index was fixed when the line was drawn, so it is checked against the rows of the
    // present build.
    if (entry < 0 || entry >= _detailRows.size())
        return;
    // Copies, because a rebuild of the page empties the lists they come from.
    const StockListItem row = _detailRows.at(entry);
    const QString label = _detailLabels.at(entry);
    const QString current = mobileQty(row.cur_stock);
    ITextFieldAlertArgs a;
    a.text = current;
    // Names the combination and repeats the current figure, so it remains readable while the
    // figure in the field is being overwritten. Entries without a label fall back to the general
    // word "库存".
    a.subtitle = (label.isEmpty() ? iTr(QStringLiteral("库存")) : iTr(label)) + QLatin1Char(' ') + iTr(QStringLiteral("当前库存")) + QStringLiteral(": ") + current;
    a.textFieldType = QStringLiteral("numberTextField");
    a.inputFormatter = mobileQtyFormatter();
    QPointer<MobileProductStockPage> self(this);
    ITextFieldAlertView::show(iTr(QStringLiteral("请输入实际库存")), [self, entry](const QString &t) {
        if (self)
            self->adjust(entry, t);
    }, iTr(QStringLiteral("修改库存")), a);
}

void MobileProductStockPage::adjust(int entry, const QString &text)
{
    // Checked again because the page may have been rebuilt, or have lost its controller, while the
    // dialog was open.
    if (!_logic || entry < 0 || entry >= _detailRows.size())
        return;
    const StockListItem row = _detailRows.at(entry);
    const double x = mobileNumber(text);
    QPointer<MobileProductStockPage> self(this);
    QPointer<ProductAddEditLogic> lp(_logic);
    if (_fromDetail && _detailLogic) {
        // The figure shown changes only in the completion and not when the request is made. Page
        // and controller may both be gone by then, so each is tested before the working rows are
        // touched.
        _detailLogic->toModifyStock(row, x, [self, lp, row, x] {
            if (!self || !lp)
                return;
            // The working row of that combination and warehouse shows the new figure.
            QList<StockListItem> rows = lp->tempStockList.value();
            for (StockListItem &r : rows)
                if (r.spec_detail1st_id == row.spec_detail1st_id && r.spec_detail2nd_id == row.spec_detail2nd_id
                    && r.spec_detail3rd_id == row.spec_detail3rd_id && r.house_id == row.house_id) {
                    r.cur_stock = x;
                    break;
                }
            // The change was made on a copy of the list; setting it back raises the changed
            // signal, and that redraws the page with the new figure.
            lp->tempStockList.set(rows);
        });
        return;
    }
    _logic->toChangeTempInitStock(row, x);
}

void MobileProductStockPage::save()
{
    if (!_logic)
        return;
    // Written back before the pop for the same reason as on the barcode page: the form updates
    // itself when this page pops and reads the goods then.
    _logic->toUpdateStockList();
    IRouter::pop();
}

// Each factory holds its own copy of ports, so the object passed in need not outlive this call.
// The form opens the last three pages by these exact names, so a name changed here has to be
// changed there as well.
void registerMobileProductEditPages(const ProductEditPorts &ports)
{
    IBuildPage::registerPage(QStringLiteral("/mobile_product_add"), [ports](const SendArguments &a) { return new MobileProductAddPage(ports, a); });
    IBuildPage::registerPage(QStringLiteral("/mobile_product_edit"), [ports](const SendArguments &a) { return new MobileProductEditPage(ports, a); });
    IBuildPage::registerPage(QStringLiteral("/mobile_product_barcode"), [ports](const SendArguments &a) { return new MobileProductBarcodePage(ports, a); });
    IBuildPage::registerPage(QStringLiteral("/mobile_choose_spec"), [ports](const SendArguments &a) { return new MobileChooseSpecPage(ports, a); });
    IBuildPage::registerPage(QStringLiteral("/mobile_product_stock"), [ports](const SendArguments &a) { return new MobileProductStockPage(ports, a); });
}
