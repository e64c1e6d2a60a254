/*
 * Builds the print settings screens and registers their routes. The tabbed view turns a printer
 * role into a list of titles, and from that one list it makes the tabs and the stacked pages, so
 * tab and page share an index. The page around it reads the role from its controller and makes a
 * new view whenever the role changes. The phone page needs no controller and just routes onward.
 * Registration also installs the opener that lets the label controller ask for the printer binding
 * panel.
 */
#include "ui/pages/setting/func_setting/print/hd_print_setting_view.h"

#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/cell/i_arrow_choose_cell.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/pages/func_module/print/bind/hd_printer_bind_view.h"
#include "ui/pages/func_module/print/preview/print_pre_view_view.h"
#include "ui/pages/func_module/print/setting/label_setting_logic.h"
#include "ui/pages/func_module/print/setting/hd_label_setting_page.h"
#include "ui/pages/func_module/print/setting/hd_small_ticket_setting_page.h"
#include "ui/pages/func_module/print/setting/mobile_print_setting_pages.h"
#include "ui/pages/setting/func_setting/print/print_setting_logic.h"

#include <QStackedWidget>
#include <QVBoxLayout>

// _titles is declared before _tabs in the class, so it is filled by the time its size is read
// here. Swapping the two declarations would count a list that is not constructed yet.
HDPrintSettingView::HDPrintSettingView(PrintType type, QWidget *parent)
    : QWidget(parent), _titles(tabTitles(type)), _tabs(new ITabController(int(_titles.size()), 0, this))
{
    setObjectName(QStringLiteral("HDPrintSettingView"));
    IWidgetUtil::fillBackground(this, Qt::white, 8);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    _bar = new ITabBar({.controller = _tabs, .tabs = ITextTab::of(_titles)}, this);
    col->addWidget(_bar);
    // Only a tap on a tab changes the page: the pager takes no swipe.
    _pager = new QStackedWidget(this);
    // Pages go in by title order, because the index from indexChanged is handed straight to
    // setCurrentIndex. For PrintType::none, tab 0 is the receipt page and tab 1 the label page.
    for (const QString &title : std::as_const(_titles)) {
        if (title == QStringLiteral("小票打印"))
            _pager->addWidget(new HDSmallTicketSettingPage(_pager));
        else
            _pager->addWidget(new HDLabelSettingPage(_pager));
    }
    col->addWidget(_pager, 1);
    connect(_tabs, &ITabController::indexChanged, _pager, &QStackedWidget::setCurrentIndex);
}

QStringList HDPrintSettingView::tabTitles(PrintType type)
{
    switch (type) {
    case PrintType::label: return {QStringLiteral("标签打印")};
    case PrintType::smallTicket: return {QStringLiteral("小票打印")};
    // No role is not an error: it leaves the switch and gets both tabs.
    case PrintType::none: break;
    }
    return {QStringLiteral("小票打印"), QStringLiteral("标签打印")};
}

HDPrintSettingPage::HDPrintSettingPage(QWidget *parent) : BaseStateless<PrintSettingLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("HDPrintSettingPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("HDPrintSettingPage { background: %1; }").arg(IColors::c_background().name()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(navigationBar({.titleText = QStringLiteral("打印设置")}));
    if (PrintSettingLogic *logic = controller())
        connect(&logic->printType, &RxBase::changed, this, &HDPrintSettingPage::refresh);
    refresh();
}

// Replaces the whole view, since its tabs are fixed at construction. A missing controller counts
// as PrintType::none and so gives both tabs.
void HDPrintSettingPage::refresh()
{
    PrintSettingLogic *logic = controller();
    const PrintType type = logic ? logic->printType.value() : PrintType::none;
    // The old view goes when control returns to the event loop, so a handler still running in it
    // can finish. Its destruction also takes it out of the layout.
    if (_view)
        _view->deleteLater();
    _view = new HDPrintSettingView(type, this);
    // The cast holds because the constructor installed a QVBoxLayout; changing the layout type
    // there means changing this line too.
    static_cast<QVBoxLayout *>(layout())->addWidget(_view, 1);
}

MobilePrintSettingPage::MobilePrintSettingPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobilePrintSettingPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("MobilePrintSettingPage { background: %1; }").arg(IColors::c_background().name()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(BasePageBar::build({.backgroundColor = IColors::c_background(), .titleText = QStringLiteral("打印设置")}, this));
    // The tap handler copies the route, as it runs long after this constructor has returned. The
    // title doubles as the object name, so a row can be found by its text.
    const auto rowTo = [this, col](const QString &title, const QString &route) {
        auto *cell = new IArrowChooseCell({.title = title,
                                           .onTap = [route] { IRouter::jumpToNextPage(SendArguments(route)); },
                                           .showSeparator = true},
                                          this);
        cell->setObjectName(title);
        col->addWidget(cell);
    };
    rowTo(QStringLiteral("小票打印"), QStringLiteral("/mobile_small_ticket_setting"));
    rowTo(QStringLiteral("标签打印"), QStringLiteral("/mobile_label_setting"));
    col->addStretch(1);
}

void registerPrintSettingPages()
{
    // The setting pages and the label preview bind printers through the binding panel.
    LabelSettingLogic::printerBindOpener() = [](PrintType type, std::function<void(const PrinterDevice &)> bound) {
        HDPrinterBindView::show(std::move(bound), type);
    };
    IBuildPage::registerBinding(QStringLiteral("/hd_print_setting"), [] { PrintSettingBinding::dependencies(); });
    IBuildPage::registerPage(QStringLiteral("/hd_print_setting"), [](const SendArguments &arguments) {
        // The role must reach the controller before the page is made: the page's constructor reads
        // it at once. Set afterwards, it would build the two-tab view first and then replace it.
        if (auto *logic = DI::find<PrintSettingLogic>())
            logic->initConstant(arguments);
        return new HDPrintSettingPage();
    });
    IBuildPage::registerPage(QStringLiteral("/mobile_print_setting"),
                             [](const SendArguments &) { return new MobilePrintSettingPage(); });
    registerPrintPreviewPages();
    registerMobilePrintSettingPages();
}
