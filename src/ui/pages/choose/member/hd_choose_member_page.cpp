/*
 * Builds the desktop chooser and ties its life to that of its controller. show() registers a fresh
 * ChooseMemberLogic, fills in its options and opens the page in an alert; the page then forwards
 * search, add and hotkey input to the controller and asks it for rows to draw. A tapped row goes
 * to pick() and then closes the page. The controller holds callbacks into the page, so the
 * destructor takes them back, and the controller itself is removed once the alert has closed.
 */
#include "ui/pages/choose/member/hd_choose_member_page.h"

#include "common/style/i_colors.h"
#include "ui/view/router/navigator_view.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/key_event/i_key_event_handler.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/pages/shared/common_list_view.h"
#include "ui/component/text/text_set.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QList<CommonListItem> HDChooseMemberPage::columns(const Company *member)
{
    QList<CommonListItem> cols = listColumns({{iTr(QStringLiteral("会员名称")), 2, Qt::AlignLeft}, {iTr(QStringLiteral("手机号")), 3}});
    if (member) {
        // Only the texts are replaced: widths and alignment stay those of the headings, which
        // keeps the cells in line under them.
        cols[0].text = member->name;
        cols[1].text = member->phone;
    }
    return cols;
}

HDCommonListCell HDChooseMemberPage::row(int index) const
{
    HDCommonListCell cell;
    cell.index = index;
    // An index outside the list, for example after a search has shortened it, gives a blank cell
    // without a tap handler.
    if (!_logic || index < 0 || index >= _logic->items().size())
        return cell;
    // A copy, captured by the tap handler below, so a tap picks the member that was drawn even if
    // the list has been reloaded since.
    const Company c = _logic->items()[index];
    cell.items = columns(&c);
    if (_logic->isCurrent(c))
        cell.background = IColors::c_row_selected();
    // A second tap on the row within the second is the same pick.
    cell.isDebounce = true;
    // row() is const but the tap closes the page, so the handler needs a non-const pointer;
    // QPointer covers a page deleted before the tap.
    QPointer<HDChooseMemberPage> self(const_cast<HDChooseMemberPage *>(this));
    cell.onTap = [self, c](const std::any &, int) {
        if (!self || !self->_logic)
            return;
        // Pick first, close second: closing leads to the removal of the controller that holds the
        // callback.
        self->_logic->pick(c);
        self->close();
    };
    return cell;
}

ICommonRefresher *HDChooseMemberPage::refresher() const { return _table ? _table->refresher() : nullptr; }

HDChooseMemberPage::HDChooseMemberPage(ChooseMemberLogic *logic, QWidget *parent)
    : QWidget(parent), _logic(logic), _searchController(std::make_unique<ISearchBarController>())
{
    setObjectName(QStringLiteral("HDChooseMemberPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
    // The panel is as high as the window (the layer would centre a shorter one).
    setMinimumHeight(dialogWindowSize().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The child widgets' handlers hold this guarded pointer because the controller is owned
    // elsewhere and may go before the widgets do.
    QPointer<ChooseMemberLogic> lp(logic);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("选择会员"));
    col->addWidget(IAppBar::navigationBar([this](const QString &) { close(); }, bar, content));

    auto *top = new QHBoxLayout;
    top->setContentsMargins(16, 8, 16, 8);
    ISearchBarArgs sa;
    sa.controller = _searchController.get();
    sa.hintText = iTr(QStringLiteral("会员名称/手机号"));
    sa.text = logic->match();
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t);
    };
    _search = new ISearchBar(sa, content);
    _search->setFixedWidth(310);
    top->addWidget(_search);
    top->addStretch();
    // Decided once, while the page is built; changing isNeedAdd afterwards does not add or remove
    // the button.
    if (logic->showsAddButton()) {
        ICustomButtonArgs ba;
        ba.text = iTr(QStringLiteral("新增会员"));
        ba.icon = IImage::assetSvg(QStringLiteral("icon_add"), {.color = Qt::white, .size = QSizeF(18, 18)});
        ba.backgroundColors = {IColors::c_main_default()};
        ba.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
        ba.height = 40;
        ba.padding = QMargins(14, 0, 14, 0);
        ba.onTap = [lp] {
            if (lp)
                lp->jumperAddPage();
        };
        _add = new ICustomButton(ba, content);
        _add->setObjectName(QStringLiteral("addMember"));
        top->addWidget(_add);
    }
    col->addLayout(top);
    QPointer<HDChooseMemberPage> self(this);
    _table = CommonListView::forList(logic, columns(), [self](int i) { return self ? self->row(i) : HDCommonListCell(); }, {},
                                     content);
    col->addWidget(_table, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    IKeyEventHandlerArgs ka;
    ka.handlerType = KeyEventHandlerType::chooseMember;
    ka.hotkeyCallBack = [lp](Hotkey k) {
        if (lp)
            lp->hotkeyCallBack(k);
    };
    outer->addWidget(new IKeyEventHandler(content, ka, this));

    // The raw pointer is valid as long as the page lives; the destructor clears focusSearch before
    // the search controller is destroyed.
    ISearchBarController *sc = _searchController.get();
    logic->focusSearch = [sc] {
        if (sc->setFirstResponder)
            sc->setFirstResponder(true);
    };
    logic->closeView = [this] { close(); };
    // The highlight is worked out in row(), so a changed current member needs the rows built
    // again, not loaded again.
    connect(&logic->currentMember, &RxBase::changed, this, [this] { refresher()->reloadItems(); });
}

HDChooseMemberPage::~HDChooseMemberPage()
{
    // The controller may already be gone here, in which case its callbacks went with it.
    if (_logic) {
        _logic->focusSearch = nullptr;
        _logic->closeView = nullptr;
    }
}

void HDChooseMemberPage::tapRow(int index)
{
    if (_logic && index >= 0 && index < _logic->items().size())
        row(index).tap();
}

void HDChooseMemberPage::close()
{
    // Pops only while this page's route is the top one, so a repeated close, or one with another
    // route above it, cannot pop somebody else's page.
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}

Route *HDChooseMemberPage::show(std::optional<Company> current, std::function<void(const Company &)> onPick,
                                HDChooseMemberShowArgs args)
{
    DI::remove<ChooseMemberLogic>(QString(), true); // one chooser at a time, each opening its own
    ChooseMemberLogic *logic = DI::put<ChooseMemberLogic>(QString());
    if (!logic)
        return nullptr;
    // The options go in before the page is constructed, because its constructor reads isNeedAdd
    // through showsAddButton().
    logic->isContainWhole = args.isContainWhole;
    logic->isNeedAdd = args.isNeedAdd;
    logic->currentMember = current;
    logic->onPick = std::move(onPick);
    CommonAlertArgs a;
    a.isGoldenScreen = true;
    a.barrierDismissible = true;
    std::function<void()> closed = std::move(args.onClosed);
    // The controller is removed before the caller hears of it. In the other order, a caller that
    // opens a new chooser from onClosed would have its new controller removed.
    a.onClosed = [closed] {
        DI::remove<ChooseMemberLogic>(QString(), true);
        if (closed)
            closed();
    };
    return iShowCommonAlert(new HDChooseMemberPage(logic), a);
}
