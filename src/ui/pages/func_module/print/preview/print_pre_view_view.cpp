/*
 * Shows labels before printing: a pager with one card per row of the logic's labelRows, a copies
 * field, a printer cell and a print button. Taps, swipes and typing go to PrintPreViewLogic, and
 * its reactive values bring the widgets up to date through RebuildLater. New rows recreate the
 * cards, while a new count, page or printer only runs refresh(). show() registers and fills the
 * logic before the view is built and removes it when the dialog closes, so handlers that can run
 * later hold it by QPointer. A phone-size sample page and the route registration complete the
 * code.
 */
#include "ui/pages/func_module/print/preview/print_pre_view_view.h"

#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/view/base/base_page.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/func_module/print/common/view/barcode_info_view.h"
#include "ui/pages/func_module/print/common/view/print_preview_cell.h"
#include "ui/pages/func_module/print/preview/print_pre_view_logic.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"
#include "ui/pages/func_module/print/setting/print_setting_send.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The static is built on the first call and shared by every later one. It admits whole numbers
// from 1 to 999999999; nine digits stay below the int limit of 2147483647, which matters because
// printCount is an int.
std::shared_ptr<const InputNumberFormatter> previewCountFormatter()
{
    static const auto f = std::make_shared<const InputNumberFormatter>(
        InputNumberFormatterArgs{.decimalLimit = 0, .integerLimit = 9, .maxValue = 999999999, .minValue = 1});
    return f;
}

// The size is set in pixels on a copy of the label's own font, so family and weight stay as they
// were. The parent owns the label; the caller still has to place it in a layout.
QLabel *previewText(const QString &text, int px, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(px);
    l->setFont(f);
    return l;
}

} // namespace

// Lays out the bar, the scrolling body and the bottom strip, then subscribes to the logic and
// makes the first cards. logic must not be null, since its count is read and its values are
// watched here. Counter, dots and summary start empty and get their text from the refreshCards()
// call at the end, so every widget that refresh() touches has to exist before it.
PrintPreViewView::PrintPreViewView(PrintPreViewLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("PrintPreViewView"));
    IWidgetUtil::fillBackground(this, Qt::white);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    ICustomButtonArgs settingArgs;
    settingArgs.text = QStringLiteral("打印设置");
    TextStyleSet settingText;
    settingText.color = IColors::c_text_title();
    settingText.fontSize = IFontSize::mainSubSmall;
    settingArgs.textStyleSet = settingText;
    settingArgs.icon = IImage::assetSvg(QStringLiteral("icon_setting"), {.color = IColors::c_black(Opa::p80), .iconSize = QSizeF(20, 20)});
    settingArgs.spacing = 4;
    settingArgs.backgroundColors = {Qt::transparent};
    settingArgs.borderColor = QColor(Qt::transparent);
    settingArgs.height = 36;
    settingArgs.padding = QMargins(8, 0, 8, 0);
    settingArgs.onTap = [this] { jumperSetting(); };
    auto *setting = new ICustomButton(settingArgs, this);
    setting->setObjectName(QStringLiteral("setting"));
    // The tail holds the gear and its text: wider than an icon's square.
    col->addWidget(BasePageBar::build({.backgroundColor = IColors::c_background(), .leadCallback = [](const QString &) { IRouter::pop(); },
                                       .leadTailWidth = 110,
                                       .tailCallback = [this](const QString &) { jumperSetting(); },
                                       .tails = {setting},
                                       .titleText = QStringLiteral("打印标签")},
                                      this));

    // The body scrolls: on a short window the copies and the printer stay reachable under the preview.
    _bodyScroll = new QScrollArea(this);
    _bodyScroll->setObjectName(QStringLiteral("labelPreviewBody"));
    _bodyScroll->setFrameShape(QFrame::NoFrame);
    _bodyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body takes the viewport's width. Without this it would keep its own size, and with the
    // horizontal bar off whatever sticks out at the right could not be reached.
    _bodyScroll->setWidgetResizable(true);
    auto *bodyWidget = new QWidget;
    IWidgetUtil::fillBackground(bodyWidget, Qt::white);
    auto *body = new QVBoxLayout(bodyWidget);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    auto *area = new QWidget(bodyWidget);
    area->setObjectName(QStringLiteral("labelPreviewArea"));
    area->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the background and the rounded corners to this widget; a bare rule
    // would also apply to the labels and cards inside it.
    area->setStyleSheet(QStringLiteral("#labelPreviewArea { background: %1; border-radius: 8px; }").arg(IColors::c_background().name()));
    area->setFixedHeight(316);
    auto *areaLay = new QVBoxLayout(area);
    // The title at the top centre; the counter shares its line at the right without moving it.
    auto *top = new QGridLayout;
    auto *title = previewText(QStringLiteral("预览"), 16, area);
    title->setObjectName(QStringLiteral("labelPreviewTitle"));
    top->addWidget(title, 0, 0, Qt::AlignHCenter);
    _counter = previewText(QString(), 12, area);
    _counter->setStyleSheet(QStringLiteral("color: white; background: rgba(0,0,0,0.45); border-radius: 8px; padding: 1px 8px;"));
    top->addWidget(_counter, 0, 0, Qt::AlignRight);
    areaLay->addLayout(top);
    _pager = new QStackedWidget(area);
    // A stacked widget has no swipe of its own. Mouse events that a card ignores travel up to the
    // pager, where eventFilter() reads them as drags.
    _pager->installEventFilter(this);
    areaLay->addWidget(_pager, 1);
    _dots = previewText(QString(), 12, area);
    _dots->setAlignment(Qt::AlignCenter);
    areaLay->addWidget(_dots);
    body->addWidget(area);

    // Two halves of one width, whatever each holds.
    auto *settings = new QHBoxLayout;
    auto *leftHalf = new QWidget(bodyWidget);
    leftHalf->setObjectName(QStringLiteral("labelPreviewCountHalf"));
    // Ignored makes the layout disregard the width this half asks for, so the equal stretch of 1
    // on both sides decides alone. With a preferred width the longer content would claim more
    // room.
    leftHalf->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *left = new QVBoxLayout(leftHalf);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(previewText(QStringLiteral("打印数量"), 14, leftHalf));
    // The logic is removed when the dialog closes, while a callback may still be called after
    // that. The guard turns null with the logic, and the callbacks then do nothing.
    QPointer<PrintPreViewLogic> guard(_logic);
    _count = new IAddSubTextField({.addCallback = [guard](double) {
                                       if (guard)
                                           guard->toChangePrintCount(OperationType::add);
                                   },
                                   .focusStatusCallback = [this](bool hasFocus, const QString &text) {
                                       // Typing is judged only when the focus leaves, so a
                                       // half-typed or emptied field raises no message while the
                                       // clerk is still editing.
                                       if (!hasFocus)
                                           onCountEditEnd(text);
                                   },
                                   .inputFormatter = previewCountFormatter(),
                                   .subCallback = [guard](double) {
                                       if (guard)
                                           guard->toChangePrintCount(OperationType::min);
                                   },
                                   .text = QString::number(_logic->printCount.value()),
                                   .didCreateController = [guard](ITextController *c) {
                                       // The logic keeps the field's controller so that text can
                                       // be written back into the field from outside it;
                                       // onCountEditEnd() does so after a rejected entry.
                                       if (guard)
                                           guard->countController = c;
                                   },
                                   .hintText = QStringLiteral("1")},
                                  leftHalf);
    _count->setFixedWidth(200);
    left->addWidget(_count, 0, Qt::AlignLeft);
    settings->addWidget(leftHalf, 1);
    _printer = new ISelectiveCell({}, {.title = QStringLiteral("目标打印机")}, bodyWidget);
    // Only the width is ignored, as for the left half; the cell keeps its own vertical policy.
    _printer->setSizePolicy(QSizePolicy::Ignored, _printer->sizePolicy().verticalPolicy());
    settings->addWidget(_printer, 1);
    body->addLayout(settings);
    body->addStretch(1);
    // bodyWidget was made without a parent and becomes the scroll area's property here. Its layout
    // has to be set before this call, or the content would not show.
    _bodyScroll->setWidget(bodyWidget);
    col->addWidget(_bodyScroll, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("labelPreviewBottom"));
    IWidgetUtil::fillBackground(bottom, IColors::c_background());
    bottom->setFixedHeight(80);
    auto *bar = new QHBoxLayout(bottom);
    bar->setContentsMargins(16, 0, 16, 0);
    _summary = previewText(QString(), 15, bottom);
    // refresh() writes span tags for the coloured numbers, so the format is fixed to rich text
    // instead of being guessed from the content.
    _summary->setTextFormat(Qt::RichText);
    bar->addWidget(_summary, 1);
    _print = new ICustomButton({.text = QStringLiteral("打印"),
                                .backgroundColors = {IColors::c_main_default()},
                                .width = 140,
                                .height = 48,
                                .onTap = [guard] {
                                    if (guard)
                                        guard->print();
                                }},
                               bottom);
    bar->addWidget(_print);
    col->addWidget(bottom);

    // Two watchers keep the cheap work apart from the costly: turning a page or changing the
    // copies updates texts and the current page, and only new rows recreate the cards.
    new RebuildLater(this, {&_logic->printCount, &_logic->currentIndex, &_logic->labelPrinter}, [this] { refresh(); });
    auto *cards = new RebuildLater(this, {&_logic->labelRows}, [this] { refreshCards(); });
    // cardValues() is evaluated only when a card is made, so a change the logic reports through
    // its rebuild signal needs new cards even if labelRows is the same.
    connect(_logic, &BaseController::rebuild, cards, &RebuildLater::request);
    refreshCards();
}

// The order matters: the logic is registered, then given the rows and the optional detail, and
// only then is the view built, whose constructor already draws the cards from it. Closing the
// dialog removes the logic, so the next preview does not find the old rows.
void PrintPreViewView::show(const QList<ProductTransItem> &rows, const std::optional<ProductDetail> &productDetail)
{
    auto *logic = DI::put<PrintPreViewLogic>();
    logic->splitAndAddProductTran(rows);
    logic->productDetailAddTrans(productDetail);
    iShowCommonAlert(new PrintPreViewView(logic), {.isGoldenScreen = true, .onClosed = [] { DI::remove<PrintPreViewLogic>(); }});
}

// Opens the print settings on the label type and reloads the paper size once that page is popped.
// The preview may be gone by then, hence the guard in the callback.
void PrintPreViewView::jumperSetting()
{
    QPointer<PrintPreViewLogic> guard(_logic);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_print_setting"), ITransition::push, FromWhere::labelPrintPreView,
                                          QString(), QString(), std::make_shared<PrintSettingSend>(PrintType::label)),
                            NestNavID::appMain, [guard](const PopArguments &) {
                                if (guard)
                                    guard->reloadLabelPaperSize();
                            });
}

// QList::value() gives a null pointer for an index outside the list, so callers must check the
// result. The card is valid only until the next refreshCards().
BarcodeInfoView *PrintPreViewView::cardAt(int index) const { return _cards.value(index); }

// Sets the index only; the page turns when the watcher runs refresh(). An index outside the cards
// is dropped, so with 3 cards neither -1 nor 3 does anything and swiping does not wrap around.
void PrintPreViewView::swipeTo(int index)
{
    if (index >= 0 && index < _cards.size())
        _logic->currentIndex.set(index);
}

// Compares where the mouse went down and came up on the pager. Pressed at 200 and released at 150,
// dx is -50 and the next card comes; released at 225, dx is 25, under the threshold of 40, and the
// page stays. The event is passed on to the base class in each case, so the pager still gets it.
bool PrintPreViewView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _pager) {
        if (event->type() == QEvent::MouseButtonPress) {
            _pressX = int(static_cast<QMouseEvent *>(event)->position().x());
        } else if (event->type() == QEvent::MouseButtonRelease && _pressX >= 0) {
            const int dx = int(static_cast<QMouseEvent *>(event)->position().x()) - _pressX;
            // -1 means that no press is pending, so a release without its own press is not taken
            // for a swipe.
            _pressX = -1;
            if (dx <= -40)
                swipeTo(_logic->currentIndex.value() + 1);
            else if (dx >= 40)
                swipeTo(_logic->currentIndex.value() - 1);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Replaces all cards instead of updating them, so their order and number match labelRows
// afterwards.
void PrintPreViewView::refreshCards()
{
    for (BarcodeInfoView *card : std::as_const(_cards)) {
        // removeWidget() takes the card out of the stack but does not delete it. deleteLater()
        // waits for the event loop, so a card that is still handling an event is not destroyed
        // under it.
        _pager->removeWidget(card);
        card->deleteLater();
    }
    _cards.clear();
    for (const ProductTransItem &row : _logic->labelRows.value()) {
        auto *card = new BarcodeInfoView(_logic->cardValues(row), _pager);
        _pager->addWidget(card);
        _cards << card;
    }
    // The number of cards may have changed, so page, counter, dots and summary have to be worked
    // out again.
    refresh();
}

// Redraws everything except the cards from the logic's current values, so it can run at any time
// and in any number.
void PrintPreViewView::refresh()
{
    const int n = int(_cards.size());
    // The inner max keeps the upper bound at 0 when there are no cards, since clamp needs a range
    // that is not reversed. If currentIndex is 4 and only 3 cards are left, k is 2; the logic's
    // own index is left alone.
    const int k = std::clamp(_logic->currentIndex.value(), 0, std::max(0, n - 1));
    if (n > 0)
        _pager->setCurrentIndex(k);
    _counter->setVisible(_logic->isShowMore());
    _dots->setVisible(_logic->isShowMore());
    // k counts from 0 and the clerk from 1: with k = 1 and n = 3 this gives "2/3", and the dots
    // below become ○●○.
    _counter->setText(QStringLiteral("%1/%2").arg(k + 1).arg(n));
    QString dots;
    for (int i = 0; i < n; ++i)
        dots += i == k ? QStringLiteral("●") : QStringLiteral("○");
    _dots->setText(dots);
    const QString hi = IColors::c_main_default().name();
    // The first arg() fills both %1 marks with the colour, as it replaces every occurrence of the
    // lowest number; the row count then takes %2 and the label count %3.
    _summary->setText(QStringLiteral("共<span style=\"color:%1\">%2</span>个条码，<span style=\"color:%1\">%3</span>张标签")
                          .arg(hi)
                          .arg(n)
                          .arg(_logic->labelCount()));
    QPointer<PrintPreViewLogic> guard(_logic);
    FilterChecker shown;
    shown.text = _logic->labelPrinter.value().name;
    // The cell shows FilterChecker entries, so the printer's name is wrapped in one. The tap
    // handler is handed over again with each rebuild.
    _printer->rebuild({shown}, {.title = QStringLiteral("目标打印机"), .checkers = {shown}, .onTap = [guard] {
                                    if (guard)
                                        guard->selectPrinter();
                                }});
    // The field is built with the count (it keeps what the clerk types while focused), so an
    // edit left empty gets the count back.
    _count->setText(QString::number(_logic->printCount.value()));
}

// Takes the final text of the copies field. "25" is passed on as a change to 25; a result of 0 or
// less brings the message and puts count and field back to 1.
void PrintPreViewView::onCountEditEnd(const QString &text)
{
    const int64_t n = Check::checkIntValue(Json(toStd(text)));
    if (n > 0) {
        // The cap is applied in 64 bits before the cast to int, so 5000000000 becomes 999999999
        // instead of overflowing.
        _logic->toChangePrintCount(OperationType::change, int(std::min<int64_t>(n, 999999999)));
        return;
    }
    IToast::showToast(QStringLiteral("打印数量不能小于1"));
    _logic->printCount.set(1);
    // If the count was 1 already, setting it to 1 changes no value, so the rejected text is
    // overwritten in the field itself.
    if (_logic->countController)
        _logic->countController->setValue(QStringLiteral("1"));
}

// Shows the receipt unless the arguments ask for the label; without PrintSettingSend parameters
// the type keeps its default, smallTicket. The receipt branch returns early, so everything after
// it belongs to the label.
MobilePreviewPage::MobilePreviewPage(const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobilePreviewPage"));
    if (const auto *send = arguments.paramsAs<PrintSettingSend>())
        _type = send->printTtype;
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("MobilePreviewPage { background: %1; }").arg(IColors::c_background().name()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(BasePageBar::build({.backgroundColor = IColors::c_background(), .titleText = QStringLiteral("打印设置")}, this));
    if (_type != PrintType::label) {
        col->addWidget(new SmallTicketPreviewView(std::nullopt, this), 1);
        return;
    }
    // A controller that is already registered is shared, so its sample label is used as it stands;
    // one is created only if there is none.
    if (!DI::isRegistered<LabelSettingLogic>())
        DI::put<LabelSettingLogic>();
    const LabelSettingLogic *logic = DI::find<LabelSettingLogic>();
    const auto &s = logic->sampleLabel;
    auto *box = new QWidget(this);
    box->setFixedHeight(300);
    auto *boxLay = new QVBoxLayout(box);
    // The values go in by position; the last two, colour and size, are left empty here, unlike on
    // the desktop label page.
    boxLay->addWidget(new BarcodeInfoView({s.value(QStringLiteral("code")), s.value(QStringLiteral("name")),
                                           s.value(QStringLiteral("retailPrice")), s.value(QStringLiteral("memberPrice")),
                                           PrintStorage::getLabelPaperSize(), QString(), QString()},
                                          box),
                      0, Qt::AlignCenter);
    col->addWidget(box);
    col->addStretch(1);
}

// Has to run before either route is opened. Each call of a builder makes a new page.
void registerPrintPreviewPages()
{
    IBuildPage::registerPage(QStringLiteral("/mobile_preview"),
                             [](const SendArguments &arguments) { return new MobilePreviewPage(arguments); });
    // Nothing opens this route; opened without its controller it makes one, removed with the route.
    IBuildPage::registerPage(QStringLiteral("/print_preview_view"),
                             [](const SendArguments &) { return new PrintPreViewView(DI::put<PrintPreViewLogic>()); });
}

// Null once the logic has been destroyed, even if the view still exists.
PrintPreViewLogic *PrintPreViewView::logic() const { return _logic; }
