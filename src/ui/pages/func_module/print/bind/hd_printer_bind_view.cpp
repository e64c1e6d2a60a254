/*
 * Shows the printer binding panel, a list whose rows are painted straight from the controller's
 * printers. show puts the controller in the container, gives it the callback and role, and opens
 * the view, whose constructor finds it there. Changes of printers or isWindows run rebuildBody,
 * which sets the row count again; a tap hands the row's printer to the controller. Closing the
 * panel removes the controller.
 */
#include "ui/pages/func_module/print/bind/hd_printer_bind_view.h"

#include "common/style/i_colors.h"
#include "common/style/i_font_size.h"
#include "router/i_build_page.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/refresh/i_common_refresher.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

HDPrinterBindView::HDPrinterBindView(QWidget *parent) : QWidget(parent), _logic(DI::find<PrinterBindLogic>())
{
    setObjectName(QStringLiteral("HDPrinterBindView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDPrinterBindView { background: %1; }").arg(IColors::c_white().name()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = QStringLiteral("打印机");
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    auto *body = new QWidget(this);
    auto *bodyCol = new QVBoxLayout(body);
    bodyCol->setContentsMargins(16, 16, 16, 16);
    col->addWidget(body, 1);

    ICommonRefresherArgs ra;
    ra.itemExtent = kRowHeight;
    ra.onRefresh = [this] {
        if (_logic)
            _logic->onRefresh();
    };
    ra.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        // Painting can be asked for after the controller has gone or the list has shrunk, so the
        // index is checked against the present printers.
        if (!_logic || i < 0 || i >= _logic->printers().size())
            return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(r).adjusted(0, 4, 0, -4);
        QPainterPath path;
        path.addRoundedRect(card, 8, 8);
        p.fillPath(path, IColors::c_white());
        QFont f = p.font();
        f.setPixelSize(fontSizeValue(IFontSize::main));
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.setPen(IColors::c_text_title());
        const QRectF text = card.adjusted(16, 6, -16, -6);
        // At most two lines: a longer name stops at the second line's end, no ellipsis.
        const QFontMetricsF fm(f);
        const QString &name = _logic->printers()[i].name;
        const int wrap = Qt::TextWordWrap | Qt::TextWrapAnywhere;
        // Measures the name with the same wrapping as the drawing, so that the height tells how
        // many lines it takes.
        const QRectF need = fm.boundingRect(text, wrap, name);
        const double twoLines = 2 * fm.lineSpacing();
        // With a line spacing of 20, two lines are 40 high: a name that needs 60 exceeds 41 and is
        // cut, one that needs 40 is drawn whole. The extra 1 absorbs rounding in the measured
        // height.
        if (need.height() > twoLines + 1) {
            const QRectF shown(text.left(), text.center().y() - twoLines / 2, text.width(), twoLines);
            // drawText does not clip to its rectangle by default, so without this a third line
            // would show below the second.
            p.setClipRect(shown);
            p.drawText(shown, Qt::AlignLeft | Qt::AlignTop | wrap, name);
        } else {
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | wrap, name);
        }
        p.restore();
    };
    ra.onItemTap = [this](int i) { tapRow(i); };
    // No printer is an empty list, nothing more: no spinner waiting for a cloud answer, no "暂无数据".
    ra.listOnly = true;
    // Without a controller the list still gets a refresh controller of its own, and no rows.
    _list = new ICommonRefresher(_logic ? _logic->refreshController : std::make_shared<RefreshController>(), true,
                                 _logic ? int(_logic->printers().size()) : 0, std::move(ra), body);
    bodyCol->addWidget(_list, 1);
    if (_logic) {
        // At once: only the list's count changes, its rows are painted.
        connect(&_logic->printers, &RxBase::changed, this, [this] { rebuildBody(); });
        connect(&_logic->isWindows, &RxBase::changed, this, [this] { rebuildBody(); });
    }
    // The signals tell only of later changes, so the state at hand is applied once here.
    rebuildBody();
}

void HDPrinterBindView::rebuildBody()
{
    // The list stays hidden and empty until isWindows is true, even if printers have already
    // arrived.
    const bool shown = _logic && _logic->isWindows();
    _list->setVisible(shown);
    _list->setItemCount(shown ? int(_logic->printers().size()) : 0);
    _list->reloadItems();
}

void HDPrinterBindView::tapRow(int index)
{
    if (!_logic || index < 0 || index >= _logic->printers().size())
        return;
    // A copy, because onTapItemWindows replaces the printers while it still uses the device; a
    // reference into the list would not outlive that.
    const PrinterDevice device = _logic->printers()[index];
    _logic->onTapItemWindows(device);
}

Route *HDPrinterBindView::show(std::function<void(const PrinterDevice &)> callback, PrintType type)
{
    auto *made = new PrinterBindLogic();
    PrinterBindLogic *logic = DI::put<PrinterBindLogic>(made);
    // put may hand back a controller other than the new one; the unused one is then deleted here,
    // and the one in the container gets this call's callback and role.
    if (logic != made)
        delete made;
    if (!logic)
        return nullptr;
    logic->bindCallback = std::move(callback);
    logic->printType = type;
    CommonAlertArgs args;
    args.isGoldenScreen = true;
    args.barrierDismissible = false;
    // Without the removal, a later opening would find this controller with its old state.
    args.onClosed = [] { DI::remove<PrinterBindLogic>(); };
    return iShowCommonAlert(new HDPrinterBindView(), std::move(args));
}

void HDPrinterBindView::registerPage()
{
    IBuildPage::registerPage(QStringLiteral("/hd_printer_bind"), [](const SendArguments &) { return new HDPrinterBindView(); });
}
