/*
 * Builds the four phone pages for receipt and label printing and registers them under their
 * routes. A setting page puts its logic into DI when it is missing, while a content page only
 * looks it up, so the setting page has to come first. Each page gets a list layout from
 * mobilePrintFrame(), and its refresh() empties that list and fills it again when a watched value
 * of the logic changes. Taps go to the logic through QPointer guards, and the result returns as
 * such a change.
 */
#include "ui/pages/func_module/print/setting/mobile_print_setting_pages.h"

#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "ui/view/base/base_page.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_bottom_button_bar.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_input_cells.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/dialog/i_common_sheet_chooser.h"
#include "ui/component/i_widgets/i_tap_area.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/line/i_line_solid.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_remark_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Gives the page its outer column and returns the inner list for the rows. The column holds the
// title bar at index 0, the list at 1 and the stretch at 2; the content pages rely on this order
// when they add to it.
QVBoxLayout *mobilePrintFrame(QWidget *page, const QString &title)
{
    // A QWidget subclass doesn't paint a style sheet background by itself; this attribute makes it
    // do so.
    page->setAttribute(Qt::WA_StyledBackground);
    // The selector is the page's own class name, which keeps the colour from spreading to the
    // child widgets. This runs inside the page's constructor, where metaObject() already names the
    // class being built there.
    page->setStyleSheet(QStringLiteral("%1 { background: %2; }").arg(page->metaObject()->className(), IColors::c_background().name()));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(BasePageBar::build({.backgroundColor = IColors::c_background(), .titleText = title}, page));
    auto *list = new QVBoxLayout;
    // The one-pixel gap lets the page's background show through as a divider between the rows.
    list->setSpacing(1);
    col->addLayout(list);
    // The stretch takes the spare height, so a short list stays at the top.
    col->addStretch(1);
    return list;
}

void mobilePrintClear(QVBoxLayout *list)
{
    IWidgetUtil::clearLayout(list);
}

// Serves both logics: L needs paperOptions, selectedPaper and an updatePaperSize() that takes a
// FilterChecker.
template <typename L>
void mobilePrintPaperSheet(L *logic)
{
    QList<Chooser> items;
    // Stays a default Chooser when no option has the selected text, so the sheet is then opened
    // without a matching current entry.
    Chooser current;
    for (const FilterChecker &o : logic->paperOptions) {
        Chooser c;
        // The sheet works with string ids, so the number is turned into text here and back in the
        // callback: 2 becomes "2" and then 2 again.
        c.id = QString::number(o.id);
        c.name = o.text;
        items << c;
        if (o.text == logic->selectedPaper.value().text)
            current = c;
    }
    // The sheet may still be open when the logic is destroyed; the choice is then dropped.
    QPointer<L> guard(logic);
    ICommonSheetChooser::show(current, items,
                              [guard](const Chooser &chosen) {
                                  if (!guard)
                                      return;
                                  // Only text and id survive the trip through the sheet. The tag
                                  // is left at its default, so updatePaperSize() can't rely on it.
                                  FilterChecker f;
                                  f.text = chosen.name;
                                  f.id = chosen.id.toLongLong();
                                  guard->updatePaperSize(f);
                              },
                              QStringLiteral("纸张类型"));
}

// Appends the heading and one row for each content item. It doesn't empty the list, so the caller
// has to do that first or the rows would pile up.
template <typename L>
void mobilePrintContentRows(QVBoxLayout *list, L *logic, QWidget *page, const QString &heading)
{
    list->setSpacing(0); // each row brings its own line
    list->addWidget(new ICommonText(TextSet::medium(heading, {.fontSize = IFontSize::s15}), {}, page));
    QPointer<L> guard(logic);
    // Each callback keeps its own copy of the item as it was when the row was built. The pages
    // rebuild the rows whenever contentItems changes, which renews these copies.
    for (const PrintContentItem &item : logic->contentItems.value()) {
        // The whole width of the row answers a tap; the check row under it only shows the state.
        auto *row = new ITapArea([guard, item] {
            if (guard)
                guard->updateContentSet(item);
        }, page);
        row->setObjectName(QStringLiteral("printContentRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral("background: white;"));
        auto *lay = new QHBoxLayout(row);
        lay->setContentsMargins(16, 12, 16, 12);
        auto *cell = new ICheckCell({.title = item.title, .selected = item.enabled, .iconStyle = CheckIconStyle::square}, row);
        // Mouse events pass through the check cell to the tap area behind it, so a click on the
        // box and one beside it do the same thing.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        lay->addWidget(cell);
        lay->addStretch(1);
        list->addWidget(row);
        list->addWidget(new ILineSolid({}, page));
    }
}


} // namespace

MobileSmallTicketSettingPage::MobileSmallTicketSettingPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileSmallTicketSettingPage"));
    if (!DI::isRegistered<SmallTicketSettingLogic>())
        DI::put<SmallTicketSettingLogic>();
    _logic = DI::find<SmallTicketSettingLogic>();
    _list = mobilePrintFrame(this, QStringLiteral("小票打印设置"));
    // These three rebuild the whole list. The print count is left out on purpose: a rebuild would
    // destroy the field while someone is typing in it, so the count gets its own handler below.
    for (RxBase *rx : std::initializer_list<RxBase *>{&_logic->selectedPaper, &_logic->printer, &_logic->autoPrint})
        connect(rx, &RxBase::changed, this, &MobileSmallTicketSettingPage::refresh);
    // A stepped count rebuilds the field with it (the row stays), so an edit left empty gets it back.
    connect(&_logic->_printCount, &RxBase::changed, this, [this] {
        // Both are tested because this connection is made before refresh() builds the first count
        // row, and because the logic may be gone.
        if (_logic && _countRow)
            _countRow->field()->setText(QString::number(_logic->printCount()));
    });
    refresh();
}

// data() yields the plain pointer from which the template deduces L; a QPointer would not match
// the L* parameter.
void MobileSmallTicketSettingPage::choosePaper() { mobilePrintPaperSheet(_logic.data()); }

// Builds the rows afresh from the logic's current values, so nothing typed or shown in a row
// outlives a rebuild unless the logic holds it.
void MobileSmallTicketSettingPage::refresh()
{
    mobilePrintClear(_list);
    QPointer<SmallTicketSettingLogic> guard(_logic);
    // This callback may capture the page directly, since the cell is the page's child and is
    // destroyed with it. Callbacks that reach for the logic use the guard, because the page
    // doesn't own it.
    _list->addWidget(new IArrowChooseCell({.title = QStringLiteral("纸张类型"), .content = _logic->selectedPaper.value().text,
                                           .onTap = [this] { choosePaper(); }},
                                          this));
    _list->addWidget(new IArrowChooseCell({.title = QStringLiteral("打印机"), .content = _logic->printer.value().name,
                                           .onTap = [guard] {
                                               if (guard)
                                                   guard->selectPrinter();
                                           }},
                                          this));
    // The text is wrapped as a Json string because checkIntValue() is given Json here. It runs on
    // each edit and again when the field loses focus.
    const auto typed = [guard](const QString &text) {
        if (guard)
            guard->toChangePrintCount(OperationType::change, int(Check::checkIntValue(Json(toStd(text)))));
    };
    IAddSubInputCellArgs countArgs;
    countArgs.title = QStringLiteral("默认打印份数");
    countArgs.leadWidth = 160;
    countArgs.radius = 0;
    countArgs.showSeparator = true;
    // The same limits as on the receipt tab apply: whole numbers from 1 to 999999999. The step
    // callbacks ignore the number passed in and let the logic change its own count.
    countArgs.field = {.addCallback = [guard](double) {
                           if (guard)
                               guard->toChangePrintCount(OperationType::add);
                       },
                       .focusStatusCallback = [typed](bool hasFocus, const QString &text) {
                           if (!hasFocus)
                               typed(text);
                       },
                       .inputFormatter = std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{
                           .decimalLimit = 0, .integerLimit = 9, .maxValue = 999999999, .minValue = 1}),
                       .subCallback = [guard](double) {
                           if (guard)
                               guard->toChangePrintCount(OperationType::min);
                       },
                       .text = QString::number(_logic->printCount()),
                       .textDidChange = typed,
                       .didCreateController = [guard](ITextController *c) {
                           if (!guard)
                               return;
                           // Every rebuild makes a new field with a new controller, so the logic's
                           // pointer has to move to the newest one. The connection uses c as its
                           // context, so the one to the former controller ends when that is
                           // destroyed.
                           guard->countController = c;
                           QObject::connect(guard, &SmallTicketSettingLogic::printCountShown, c,
                                            [c](const QString &text) { c->setValue(text); });
                       },
                       .hintText = QStringLiteral("1")};
    auto *countRow = new IAddSubInputCell(std::move(countArgs), this);
    countRow->setObjectName(QStringLiteral("printCountRow"));
    // Has to be set again on every rebuild, because the print count handler writes into the row
    // stored here and the former row has just been cleared away.
    _countRow = countRow;
    _list->addWidget(countRow);
    _list->addWidget(new ISwitcherCell({.title = QStringLiteral("开单后,自动打印小票"), .value = _logic->autoPrint.value(),
                                        .onChanged = [guard](bool on) {
                                            if (guard)
                                                guard->updateAutoPrint(on);
                                        }},
                                       this));
    _list->addSpacing(12);
    _list->addWidget(new IArrowChooseCell({.title = QStringLiteral("打印内容"), .onTap = [guard] {
                                               if (guard)
                                                   guard->gotoPrintContent();
                                           }},
                                          this));
}

MobileSmallTicketContentPage::MobileSmallTicketContentPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileSmallTicketContentPage"));
    _logic = DI::find<SmallTicketSettingLogic>(); // registered by the setting page that opens this one
    _list = mobilePrintFrame(this, QStringLiteral("选择打印内容"));
    // Without a logic the page stays a bare title bar. The return must come before refresh() and
    // the connection, as both use the pointer.
    if (!_logic) {
        MineLogUtil::log(QStringLiteral("MobileSmallTicketContentPage: no SmallTicketSettingLogic registered"));
        return;
    }
    // Only the content rows are watched. bottomText is left out, so typing in the remark field
    // below doesn't rebuild the rows with every letter.
    connect(&_logic->contentItems, &RxBase::changed, this, &MobileSmallTicketContentPage::refresh);
    refresh();
    QPointer<SmallTicketSettingLogic> guard(_logic);
    // Typing puts each draft into the shared bottomText at once, while updateBottomText() is
    // called only when the field loses focus. The starting text is read once, here.
    auto *remark = new IRemarkTextField({.title = QStringLiteral("底部文案:"),
                                         .text = _logic->bottomText.value(),
                                         .hintText = QStringLiteral("请输入"),
                                         .maxLength = 200,
                                         .textDidChange = [guard](const QString &t) {
                                             if (guard)
                                                 guard->bottomText.set(t);
                                         },
                                         .focusStatusCallback = [guard](bool hasFocus, const QString &t) {
                                             if (guard && !hasFocus)
                                                 guard->updateBottomText(t);
                                         }},
                                        this);
    // Index 2 places the field after the title bar and the list but before the stretch, so it sits
    // right under the rows. The cast is needed because QLayout has no insertWidget(), and it holds
    // because mobilePrintFrame() installed a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, remark);
    ButtonSet preview;
    preview.text = QStringLiteral("预览");
    preview.tag = QStringLiteral("preview");
    preview.backgroundColors = {IColors::c_main_default()};
    // Added after the stretch, which pushes the bar to the bottom edge of the page.
    layout()->addWidget(new IBottomButtonBar({preview}, [guard](const ButtonSet &) {
        if (guard)
            guard->mobileJumperPreview();
    }, {}, this));
}

// Only the inner list is emptied. The remark field and the preview bar are in the outer column, so
// a tap on a row leaves the text being edited in place.
void MobileSmallTicketContentPage::refresh()
{
    mobilePrintClear(_list);
    mobilePrintContentRows(_list, _logic.data(), this, QStringLiteral("小票内容"));
}

MobileLabelSettingPage::MobileLabelSettingPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileLabelSettingPage"));
    // Reuses the instance left by an earlier visit, if there is one. The content page depends on
    // this registration, since it only looks the logic up.
    if (!DI::isRegistered<LabelSettingLogic>())
        DI::put<LabelSettingLogic>();
    _logic = DI::find<LabelSettingLogic>();
    _list = mobilePrintFrame(this, QStringLiteral("标签打印设置"));
    // Paper and printer are the only values this page shows. The content switches are on their own
    // page, so changes to them cause no rebuild here.
    connect(&_logic->selectedPaper, &RxBase::changed, this, &MobileLabelSettingPage::refresh);
    connect(&_logic->printer, &RxBase::changed, this, &MobileLabelSettingPage::refresh);
    refresh();
}

// The sheet changes nothing on this page itself: the choice goes to updatePaperSize(), which sets
// selectedPaper, and that signal rebuilds the rows.
void MobileLabelSettingPage::choosePaper() { mobilePrintPaperSheet(_logic.data()); }

void MobileLabelSettingPage::refresh()
{
    mobilePrintClear(_list);
    QPointer<LabelSettingLogic> guard(_logic);
    _list->addWidget(new IArrowChooseCell({.title = QStringLiteral("纸张类型"), .content = _logic->selectedPaper.value().text,
                                           .onTap = [this] { choosePaper(); }},
                                          this));
    _list->addWidget(new IArrowChooseCell({.title = QStringLiteral("打印机"), .content = _logic->printer.value().name,
                                           .onTap = [guard] {
                                               if (guard)
                                                   guard->selectPrinter();
                                           }},
                                          this));
    // Opens the route /mobile_label_content, whose page finds the logic that this page's
    // constructor registered.
    _list->addWidget(new IArrowChooseCell({.title = QStringLiteral("打印内容"), .onTap = [guard] {
                                               if (guard)
                                                   guard->gotoPrintContent();
                                           }},
                                          this));
}

MobileLabelContentPage::MobileLabelContentPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileLabelContentPage"));
    _logic = DI::find<LabelSettingLogic>(); // registered by the setting page that opens this one
    _list = mobilePrintFrame(this, QStringLiteral("选择打印内容"));
    // As on the receipt content page, everything below needs the logic, so the page ends here with
    // its title bar alone.
    if (!_logic) {
        MineLogUtil::log(QStringLiteral("MobileLabelContentPage: no LabelSettingLogic registered"));
        return;
    }
    // A tapped row changes its look only through this signal. LabelSettingLogic updates
    // contentItems after the configuration has accepted the change, so a refused tap leaves the
    // row as it was.
    connect(&_logic->contentItems, &RxBase::changed, this, &MobileLabelContentPage::refresh);
    refresh();
    QPointer<LabelSettingLogic> guard(_logic);
    ButtonSet preview;
    preview.text = QStringLiteral("预览");
    preview.tag = QStringLiteral("preview");
    preview.backgroundColors = {IColors::c_main_default()};
    // Goes into the outer column after the stretch, so it stays at the bottom and isn't removed
    // when the rows are rebuilt.
    layout()->addWidget(new IBottomButtonBar({preview}, [guard](const ButtonSet &) {
        if (guard)
            guard->mobileJumperPreview();
    }, {}, this));
}

// Needs a live logic: the constructor calls it only after its null check, and the other calls come
// from the logic's own contentItems.
void MobileLabelContentPage::refresh()
{
    mobilePrintClear(_list);
    mobilePrintContentRows(_list, _logic.data(), this, QStringLiteral("标签内容"));
}

// Has to run before the first jump to one of these routes. The names must match those used by the
// logics, such as /mobile_label_content in LabelSettingLogic::gotoPrintContent(). The factories
// ignore their arguments and return a new page without a parent on each call.
void registerMobilePrintSettingPages()
{
    IBuildPage::registerPage(QStringLiteral("/mobile_small_ticket_setting"),
                             [](const SendArguments &) { return new MobileSmallTicketSettingPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_small_ticket_content"),
                             [](const SendArguments &) { return new MobileSmallTicketContentPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_label_setting"),
                             [](const SendArguments &) { return new MobileLabelSettingPage(); });
    IBuildPage::registerPage(QStringLiteral("/mobile_label_content"),
                             [](const SendArguments &) { return new MobileLabelContentPage(); });
}

// Both accessors return null once the logic has been destroyed, because the page only holds a
// QPointer to it.
SmallTicketSettingLogic *MobileSmallTicketSettingPage::logic() const { return _logic; }
LabelSettingLogic *MobileLabelSettingPage::logic() const { return _logic; }
