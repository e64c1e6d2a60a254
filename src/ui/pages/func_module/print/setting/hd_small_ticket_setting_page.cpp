/*
 * Builds the receipt tab: a fixed-width preview panel beside a scrolling column of cells, all fed
 * by one SmallTicketSettingLogic shared through DI. The constructor makes the widgets once and
 * hands the logic's observable values to a RebuildLater, whose callback is refresh(). Taps and
 * edits go to the logic, and changed values come back through refresh(), which writes them into
 * the existing cells. The callbacks given to the cells hold the logic by QPointer, so they do
 * nothing once it is destroyed.
 */
#include "ui/pages/func_module/print/setting/hd_small_ticket_setting_page.h"

#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "ui/base/di.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/textfield/i_add_sub_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/func_module/print/common/view/print_preview_cell.h"
#include "ui/pages/func_module/print/setting/hd_print_setting_parts.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/view/base/rebuild_later.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

std::shared_ptr<const InputNumberFormatter> ticketCountFormatter()
{
    // Static, so every call shares one immutable formatter. Nine digits and maxValue set the same
    // bound, 999999999, which still fits the 32-bit int the typed count is cast to.
    static const auto f = std::make_shared<const InputNumberFormatter>(
        InputNumberFormatterArgs{.decimalLimit = 0, .integerLimit = 9, .maxValue = 999999999, .minValue = 1});
    return f;
}

// A transparent layer over the read-only bottom-text row: a tap anywhere on it edits the text.
class TicketBottomTapLayer : public QWidget {
public:
    // The layer becomes a child of the widget it covers, so Qt deletes both together and the
    // caller need not keep the pointer.
    TicketBottomTapLayer(QWidget *over, std::function<void()> onTap) : QWidget(over), _onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("bottomTextTapLayer"));
        setCursor(Qt::PointingHandCursor);
        // Qt does not resize a child along with its parent unless a layout does it, so the layer
        // listens for the parent's resize events and copies its rectangle.
        over->installEventFilter(this);
        setGeometry(over->rect());
        raise();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == parent() && e->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        // False lets the covered widget go on to handle its own event; true would swallow the
        // resize.
        return false;
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The release counts only while the pointer is still inside, so a press can be called off
        // by dragging away before letting go.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

} // namespace

std::optional<int> HDSmallTicketSettingPage::previewWidth()
{
    // Reads the paper from the store and not from the logic's selectedPaper, so a new size shows
    // in the preview only once PrintStorage reports it.
    switch (PrintStorage::getPaperSize()) {
    case PaperSize::size58mm: return 270;
    case PaperSize::size80mm: return 283;
    case PaperSize::size110mm: break;
    }
    // The 110 mm case leaves the switch to share this return with a value that matches no case.
    return std::nullopt;
}

HDSmallTicketSettingPage::HDSmallTicketSettingPage(QWidget *parent) : QWidget(parent)
{
    // An instance that is already registered is reused, so this tab works on the same state as
    // other pages that find the logic through DI.
    if (!DI::isRegistered<SmallTicketSettingLogic>())
        DI::put<SmallTicketSettingLogic>();
    _logic = DI::find<SmallTicketSettingLogic>();

    QHBoxLayout *row = hdPrintSettingRow(this, QStringLiteral("HDSmallTicketSettingPage"));

    QWidget *panel = hdPrintPreviewPanel(this, QStringLiteral("ticketPreviewPanel"));
    // With the 12 px margins set in refresh(), 370 leaves 346 px inside, enough for the widest
    // fixed strip of 283.
    panel->setFixedWidth(370);
    auto *panelLay = new QVBoxLayout(panel);
    _panelLay = panelLay;
    _preview = new SmallTicketPreviewView(previewWidth(), panel);
    panelLay->addWidget(_preview);
    row->addWidget(panel);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it and its cells.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(12);
    _paper = new ISelectiveCell({}, {.title = QStringLiteral("纸张类型")}, body);
    column->addWidget(_paper);
    _printer = new ISelectiveCell({}, {.title = QStringLiteral("打印机")}, body);
    column->addWidget(_printer);
    column->addWidget(hdPrintSettingTitle(QStringLiteral("打印份数"), body));
    QPointer<SmallTicketSettingLogic> logic(_logic);
    // Shared by textDidChange and the focus callback, so the text is sent on each edit and once
    // more when the field is left.
    const auto typed = [logic](const QString &text) {
        if (logic)
            logic->toChangePrintCount(OperationType::change, int(Check::checkIntValue(Json(toStd(text)))));
    };
    // The number the field passes to the add and subtract callbacks is ignored: the logic steps
    // its own count, which stays the one source of the value.
    _count = new IAddSubTextField({.addCallback = [logic](double) {
                                       if (logic)
                                           logic->toChangePrintCount(OperationType::add);
                                   },
                                   .focusStatusCallback = [typed](bool hasFocus, const QString &text) {
                                       if (!hasFocus)
                                           typed(text);
                                   },
                                   .inputFormatter = ticketCountFormatter(),
                                   .subCallback = [logic](double) {
                                       if (logic)
                                           logic->toChangePrintCount(OperationType::min);
                                   },
                                   .text = QString::number(_logic->printCount()),
                                   .textDidChange = typed,
                                   .didCreateController = [logic](ITextController *c) {
                                       if (!logic)
                                           return;
                                       // The logic gets the controller and the controller listens
                                       // to the logic. Using c as the connection's context ends
                                       // the connection when the controller is destroyed, so the
                                       // lambda can't reach a dead one.
                                       logic->countController = c;
                                       QObject::connect(logic, &SmallTicketSettingLogic::printCountShown, c,
                                                        [c](const QString &text) { c->setValue(text); });
                                   },
                                   .hintText = QStringLiteral("1")},
                                  body);
    _count->setFixedWidth(200);
    column->addWidget(_count);
    _auto = new ISwitcherCell({.title = QStringLiteral("开单后,自动打印小票")}, body);
    column->addWidget(_auto);
    column->addWidget(hdPrintSettingTitle(QStringLiteral("小票内容"), body));
    _grid = new QGridLayout;
    _grid->setHorizontalSpacing(16);
    _grid->setVerticalSpacing(8);
    column->addLayout(_grid);
    _bottom = new HDNormalInputCell({.title = QStringLiteral("底部文案"),
                                     .text = _logic->bottomText.value(),
                                     .maxLength = 100,
                                     .cellStatus = CellStatus::normal},
                                    body);
    // No pointer is kept, since _bottom owns the layer. Clicks land on the layer and open the
    // logic's remark input instead of reaching the field.
    new TicketBottomTapLayer(_bottom, [logic] {
        if (logic)
            logic->gotoInputRemark();
    });
    column->addWidget(_bottom);
    column->addStretch(1);
    scroll->setWidget(body);
    row->addWidget(scroll, 1);

    // A turn later: a row may be the one whose tap caused the change.
    auto *later = new RebuildLater(this,
                                   {&_logic->selectedPaper, &_logic->printer, &_logic->_printCount, &_logic->autoPrint,
                                    &_logic->bottomText, &_logic->contentItems},
                                   [this] { refresh(); });
    // The logic can also ask for a redraw when none of the watched values changed; that goes
    // through the same delayed request.
    connect(_logic, &BaseController::rebuild, later, &RebuildLater::request);
    // The paper, printer and switch cells were built without values, so the first fill is made
    // directly and doesn't wait for a change.
    refresh();
}

void HDSmallTicketSettingPage::refresh()
{
    QPointer<SmallTicketSettingLogic> logic(_logic);
    hdPrintPaperAndPrinter(_logic.data(), _paper, _printer);
    // Built with the count (kept aside while the clerk types), so an edit left empty gets it back.
    _count->setText(QString::number(_logic->printCount()));
    // The cell takes a whole new set of arguments, so the title and the callback have to be given
    // again along with the value.
    _auto->rebuild({.title = QStringLiteral("开单后,自动打印小票"), .value = _logic->autoPrint.value(),
                    .onChanged = [logic](bool on) {
                        if (logic)
                            logic->updateAutoPrint(on);
                    }});
    // Written only when it differs, so a refresh caused by some other value leaves the field
    // alone.
    if (_bottom->field()->text() != _logic->bottomText.value())
        _bottom->field()->setText(_logic->bottomText.value());
    // 110 mm takes the whole panel; the narrower strips sit inside its margin.
    const std::optional<int> width = previewWidth();
    // For 58 mm paper the width is 270 and the margin 12; for 110 mm there is no width, so the
    // margin is 0.
    const int margin = width ? 12 : 0;
    _panelLay->setContentsMargins(margin, margin, margin, margin);
    _preview->setPaperWidth(width);
    refreshRows();
}

void HDSmallTicketSettingPage::refreshRows()
{
    QPointer<SmallTicketSettingLogic> logic(_logic);
    // A tap only passes the item to the logic. Nothing is switched on screen here; a changed
    // contentItems brings a new refresh(), which comes back to this method.
    hdPrintContentRows(_grid, _rows, _logic->contentItems.value(), [logic](const PrintContentItem &item) {
        if (logic)
            logic->updateContentSet(item);
    }, this);
}

// The QPointer converts to a plain pointer, which is null once the logic has been destroyed.
SmallTicketSettingLogic *HDSmallTicketSettingPage::logic() const { return _logic; }
