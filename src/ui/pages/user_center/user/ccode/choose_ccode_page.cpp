/*
 * Shows the country code chooser as a search bar over an indexed list. show and the page share one
 * ChooseCCodeLogic through DI: show sets its onChoose, the search bar calls localSearch, and a
 * change of showCCodes leads to rebuild. A tap goes through chooseRow, which has the logic store
 * and report the code, then pops with the result.
 */
#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/picker/address/index_code_list.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/view/base/rebuild_later.h"

#include <QLabel>
#include <QVBoxLayout>

SendArguments ChooseCCodePage::arguments(bool isNeedStore, ITransition transition)
{
    return SendArguments(QStringLiteral("/choose_ccode"), transition, FromWhere::none, QString(), QString(),
                         std::make_shared<ChooseCCodeSendPop>(QString(), isNeedStore));
}

// Reuses a logic that is already registered and replaces its onChoose on each call. The logic is
// removed only when the pop took place; a refused pop keeps it with its rows and search text.
Route *ChooseCCodePage::show(const SendArguments &arguments, std::function<void(const PopArguments &)> onChoose)
{
    ChooseCCodeLogic *logic = DI::find<ChooseCCodeLogic>();
    if (!logic)
        logic = DI::put<ChooseCCodeLogic>();
    logic->onChoose = std::move(onChoose);
    HalfScreenAlertArgs a;
    a.onPopInvokedResult = [](bool didPop, const std::any &) {
        MineLogUtil::log(QStringLiteral("ChooseCCodePage didPop ") + (didPop ? "true" : "false"));
        if (didPop)
            DI::remove<ChooseCCodeLogic>();
    };
    return iShowHalfScreenCommonAlert(arguments, a);
}

ChooseCCodePage::ChooseCCodePage(const SendArguments &arguments, QWidget *parent) : QWidget(parent), _arguments(arguments)
{
    setObjectName(QStringLiteral("ChooseCCodePage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ChooseCCodePage { background: white; }"));
    _logic = DI::find<ChooseCCodeLogic>();
    // When show hasn't run first, the page registers the logic itself.
    if (!_logic)
        _logic = DI::put<ChooseCCodeLogic>();

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.titleText = iTr(QStringLiteral("选择区域代码"));
    bar.transition = arguments.transition;
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));

    ISearchBarArgs sa;
    sa.shapeStyle = ShapeStyle::roundRectangle;
    sa.margin = QMargins(16, 8, 16, 8);
    sa.hintText = iTr(QStringLiteral("请输入国家或地区首字母/代码"));
    sa.text = _logic->searchText;
    // Held as a QPointer because the logic can be removed while the search bar still exists.
    QPointer<ChooseCCodeLogic> logic = _logic;
    sa.onChanged = [logic](const QString &t) {
        if (logic)
            logic->localSearch(t.trimmed());
    };
    sa.onSubmitted = sa.onChanged;
    _search = new ISearchBar(sa, this);
    _search->setObjectName(QStringLiteral("ccodeSearch"));
    col->addWidget(_search);

    _list = new IndexCodeList(this);
    _list->setObjectName(QStringLiteral("ccodeList"));
    _list->onTapRow = [this](int index) { chooseRow(index); };
    _empty = new QLabel(iTr(QStringLiteral("空空如也")), this);
    _empty->setObjectName(QStringLiteral("ccodeEmpty"));
    _empty->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.4); font-size: 14px;"));
    _empty->setAlignment(Qt::AlignCenter);
    col->addWidget(_list, 1);
    col->addWidget(_empty, 1);

    new RebuildLater(this, {&_logic->showCCodes}, [this] { rebuild(); });
    // The first drawing is done by hand, without waiting for a change of showCCodes; with no rows
    // yet, the empty text shows.
    rebuild();
}

void ChooseCCodePage::rebuild()
{
    if (!_logic)
        return;
    const QList<CCode> &rows = _logic->showCCodes();
    // Both widgets have the same stretch, so one is hidden to let the other fill the space.
    _empty->setVisible(rows.isEmpty());
    _list->setVisible(!rows.isEmpty());
    // Row codes carry a plus while choose stores them without one, so it is put back here.
    _list->setCodeRows(rows, QStringLiteral("+") + _logic->curCCode());
}

void ChooseCCodePage::chooseRow(int index)
{
    // index counts the rows on screen, after any search, so it belongs to showCCodes and not to
    // allCCodes.
    if (!_logic || index < 0 || index >= _logic->showCCodes().size())
        return;
    const ChooseCCodeSendPop *args = _arguments.paramsAs<ChooseCCodeSendPop>();
    const PopArguments result = _logic->choose(_logic->showCCodes()[index], args && args->isNeedStore);
    // Popping comes last: under show, it removes the logic that choose needs.
    IRouter::pop(result);
}
