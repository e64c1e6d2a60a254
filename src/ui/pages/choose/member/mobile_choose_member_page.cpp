/*
 * Shows the member list on the phone, with rows painted directly instead of one widget per row.
 * The page looks up an already registered ChooseMemberLogic and sends search text and the add
 * button's tap to it. The refresher asks the item builder for each row, which hands the member to
 * the cell's paint method together with the controller, the source of the current member and the
 * search text. A tapped row is reported through pick() and the page is popped.
 */
#include "ui/pages/choose/member/mobile_choose_member_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

void MobileChooseMemberCell::paint(QPainter &p, const QRect &rect, const ChooseMemberLogic &logic, const Company &c)
{
    const bool current = logic.isCurrent(c);
    p.fillRect(rect, current ? IColors::c_row_selected() : QColor(Qt::white));
    // The right margin of 56 keeps the text clear of the tick. In a row 360 wide starting at x 0,
    // the text covers 16 to 303 and the tick begins at 319.
    const QRect text = rect.adjusted(16, 0, -56, 0);
    TextBlock::rowText(TextSet::normal(c.name, {.color = IColors::c_text_title()}), logic.match())
        .paint(p, QRectF(text.left(), rect.top() + 10, text.width(), 28), true);
    // The phone line starts 40 below the row's top. Its icon is 16 wide and the number starts at
    // 22, which leaves a gap of 6.
    const QRect line(text.left(), rect.top() + 40, text.width(), 22);
    p.drawPixmap(QRect(line.left(), line.center().y() - 8, 16, 16),
                 IImage::renderedSvg(QStringLiteral("icon_phone_prefix"), QSize(16, 16)));
    TextBlock::rowText(TextSet::normalSecondary(c.phone, {.color = IColors::c_text_black(Opa::p60)}), logic.match())
        .paint(p, QRectF(line.adjusted(22, 0, 0, 0)), true);
    if (current)
        p.drawPixmap(QRect(rect.right() - 40, rect.center().y() - 12, 24, 24),
                     IImage::renderedSvg(QStringLiteral("icon_check"), QSize(24, 24), IColors::c_main_default()));
    // The divider takes the row's last pixel line; it starts level with the text and runs to the
    // right edge.
    p.fillRect(QRect(rect.left() + 16, rect.bottom(), rect.width() - 16, 1), IColors::c_line());
}

MobileChooseMemberPage::MobileChooseMemberPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileChooseMemberPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileChooseMemberPage { background: white; }"));
    _logic = DI::find<ChooseMemberLogic>(QString());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("选择会员"));
    QPointer<ChooseMemberLogic> lp(_logic);
    // Checked once at construction, so the opener must have set isNeedAdd by then.
    if (_logic && _logic->showsAddButton()) {
        _addItem = IImage::assetSvg(QStringLiteral("icon_add"), {.color = IColors::c_main_default(), .size = QSizeF(24, 24)});
        bar.tails = {NavBarItem{QStringLiteral("add"), _addItem}};
        bar.tailCallback = [lp](const QString &tag) {
            if (lp && tag == QStringLiteral("add"))
                lp->jumperAddPage();
        };
    }
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    if (!_logic) {
        // Every opener registers the controller first; without one there is nothing to show.
        col->addWidget(new IEmptyView({}, this), 1);
        // From here on _search and _list stay null, so users of searchBar() and refresher() must
        // expect that.
        return;
    }
    ISearchBarArgs sa;
    sa.hintText = iTr(QStringLiteral("会员名称/手机号"));
    sa.text = _logic->match();
    sa.margin = QMargins(16, 8, 16, 8);
    sa.onChanged = [lp](const QString &t) {
        if (lp)
            lp->searchChanged(t);
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (lp)
            lp->searchSubmitted(t);
    };
    _search = new ISearchBar(sa, this);
    col->addWidget(_search);

    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    ra.itemExtent = MobileChooseMemberCell::kHeight;
    ra.emptyWidget = [] { return new IEmptyView(); };
    ra.itemBuilder = [this](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        // The controller can go away or its list shrink while a paint is still due; such a row is
        // left unpainted.
        if (_logic && i >= 0 && i < _logic->items().size())
            MobileChooseMemberCell::paint(p, r, *_logic, _logic->items()[i]);
    };
    ra.onItemTap = [this](int i) { tapRow(i); };
    _list = ICommonRefresher::forList(_logic.data(), true, std::move(ra), this);
    col->addWidget(_list, 1);
    // Connected after _list has been created, since the handler uses it unchecked.
    connect(&_logic->currentMember, &RxBase::changed, this, [this] { _list->reloadItems(); });
}

void MobileChooseMemberPage::tapRow(int index)
{
    if (!_logic || index < 0 || index >= _logic->items().size())
        return;
    // The callback runs while the page is still open; the pop follows whether or not a callback is
    // set.
    _logic->pick(_logic->items()[index]);
    IRouter::pop();
}
