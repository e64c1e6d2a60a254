/*
 * Shows the live scale weight above a searchable grid of weighed goods, with a tip that can be
 * dismissed, and hands a tapped tile to the bill's chooser. The panel's logic, found through the
 * chooser when the panel is built, owns the search text, the products and the weight; the widget
 * redraws from its signals. Weight and unit changes replace the weight line and repaint the tiles,
 * while product changes reset the grid and then the tip. Without a logic the panel still builds,
 * with an empty grid and no tip.
 */
#include "ui/pages/choose/product/hd/hd_ai_balance_product_view.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_number.h"
#include "router/i_router.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/choose/product/common/choose_ai_balance_product_logic.h"
#include "ui/pages/choose/product/common/choose_product_helper.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListView>
#include <QVBoxLayout>
#include <initializer_list>

namespace {

constexpr double kAiGolden = 0.618;
constexpr double kAiSpacing = 10;

const QString kAiTipText = QStringLiteral(
    "若识别结果不符合预期，可通过搜索手动选择商品，且系统会记录此次选择进行A1学习，下次能直接识别出该商品");

// The scale display's face, built in; loaded at its first use.
QString ledFontFamily()
{
    // A function-local static loads the font once, on first use, when the application object that
    // Qt's font database needs already exists. If loading fails, the id is -1 and the fixed family
    // name is returned instead, leaving Qt to find or substitute a face.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/font/fx_led.ttf"));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("FX-LED") : families.first();
    }();
    return family;
}

} // namespace

// Sale, return and marketing panels get three columns of height 110 above a width of 1360, and two
// of height 100 up to and including it. The other bill types get a single column of height 90
// whatever the width.
GridDelegate HDAiBalanceProductView::gridFor(BillType billType, double screenWidth)
{
    GridDelegate g;
    g.mainAxisSpacing = kAiSpacing;
    g.crossAxisSpacing = kAiSpacing;
    switch (billType) {
    case BillType::sale:
    case BillType::saleReturn:
    case BillType::marketing:
        g.crossAxisCount = screenWidth > 1360 ? 3 : 2;
        g.mainAxisExtent = screenWidth > 1360 ? 110 : 100;
        break;
    default:
        g.crossAxisCount = 1;
        g.mainAxisExtent = 90;
    }
    return g;
}

ChooseAiBalanceProductLogic *HDAiBalanceProductView::logicOf(BillType billType)
{
    ChooseProductLogic *chooser = ChooseProductHelper::findChooseProductLogic(billType);
    // Null means that either the chooser or its panel logic does not exist. The result is a bare
    // pointer, so code that keeps it for a later callback wraps it in a QPointer.
    return chooser ? chooser->chooseAiProductLogic.data() : nullptr;
}

// The grid layout is computed from _screenWidth inside the initializer list. Members are
// initialized in the order of their declaration, so _screenWidth has to be declared before
// _gridDelegate in the class.
HDAiBalanceProductView::HDAiBalanceProductView(BillType billType, QWidget *parent)
    : QWidget(parent), _billType(billType), _screenWidth(dialogWindowSize().width()), _gridDelegate(gridFor(billType, _screenWidth)),
      _logic(logicOf(billType))
{
    setObjectName(QStringLiteral("HDAiBalanceProductView"));
    // A QWidget subclass paints a style sheet background only with this attribute. The selector
    // below goes by object name, which keeps the white rounded box off the child widgets and means
    // the name and the selector must change together.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#HDAiBalanceProductView { background: white; border-radius: 8px; }"));
    // The fraction is cut off: a window 1366 wide gives 844.188 and so a panel of 844.
    setFixedWidth(int(_screenWidth * kAiGolden));
    QPointer<ChooseAiBalanceProductLogic> lp(_logic);

    auto *col = new QVBoxLayout(this);
    const int side = int(ISize::padding_lr);
    col->setContentsMargins(side, 12, side, 12);
    col->setSpacing(12);

    auto *searchRow = new QHBoxLayout;
    ISearchBarArgs sa;
    sa.controller = lp ? &lp->searchBarController : nullptr;
    sa.hintText = QStringLiteral("商品名称/简拼/条形码/备注, 仅限称重商品");
    // The text comes from the logic, so a panel built anew starts with the search that the logic
    // still holds.
    sa.text = lp ? lp->searchText : QString();
    sa.onChanged = [lp](const QString &t) {
        if (!lp)
            return;
        // The text is stored at once and only the refresh is delayed, so the refresh that finally
        // runs searches for the latest input. By then the logic may be deleted or closed, hence
        // both checks inside.
        lp->searchText = t;
        IDebounce::debounceValueChange([lp] {
            if (lp && !lp->isClosed())
                lp->manualRefresh();
        });
    };
    sa.onSubmitted = [lp](const QString &t) {
        if (!lp)
            return;
        lp->searchText = t;
        // Submitting refreshes directly, without the delay that typing has.
        lp->manualRefresh();
    };
    searchRow->addWidget(new ISearchBar(sa, this), 1);
    searchRow->addSpacing(8);
    ICustomButtonArgs ra;
    ra.text = iTr(QStringLiteral("重新识别"));
    ra.icon = IImage::assetSvg(QStringLiteral("icon_retry"), {.iconSize = QSizeF(16, 16)});
    ra.backgroundColors = {Qt::white};
    ra.borderColor = IColors::c_border_color();
    ra.borderWidth = 1;
    ra.padding = QMargins(12, 0, 12, 0); // as wide as its text: the text grows with the window's text scale
    ra.height = ISize::s_search_bar_height;
    ra.onTap = [lp] {
        if (lp)
            lp->recognizeAiProduct(true);
    };
    auto *retry = new ICustomButton(ra, this);
    retry->setObjectName(QStringLiteral("aiBalanceRetry"));
    _retry = retry;
    searchRow->addWidget(retry);
    col->addLayout(searchRow);

    _weightRow = new QHBoxLayout;
    _weightRow->addStretch(1);
    _weight = new ICommonText(TextSet::normal(), {}, this);
    _weightRow->addWidget(_weight);
    _weightRow->addStretch(1);
    col->addLayout(_weightRow);

    ICommonRefresherArgs ga;
    ga.enablePullUp = true;
    ga.gridDelegate = _gridDelegate;
    ga.onRefresh = [lp] {
        if (lp)
            lp->onRefresh();
    };
    ga.onLoading = [lp] {
        if (lp)
            lp->loadMore();
    };
    const double tileHeight = _gridDelegate.mainAxisExtent;
    const BillType type = billType;
    ga.itemBuilder = [lp, tileHeight, type](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &o) {
        // The index is checked against the live list because the grid's own count follows only
        // when reloadGrid runs, and a paint may come in between.
        if (!lp || i < 0 || i >= lp->products().size())
            return;
        const ProductTransItem &item = lp->products().at(i);
        // The chooser is looked up at each paint, so the mark follows its current selection. Only
        // marketing tiles can appear as chosen.
        ChooseProductLogic *chooser = ChooseProductHelper::findChooseProductLogic(type);
        const bool chosen = type == BillType::marketing && chooser && chooser->isExistProduct(item);
        // The cell is a short-lived painting object, so a tile has no widget of its own and a tap
        // arrives as an index through onItemTap.
        HDChooseProductCell(tileHeight, type, chosen, true, item).paint(p, r, paintTargetOf(o));
    };
    ga.onItemTap = [this](int i) { tapTile(i); };
    ga.emptyWidget = [this] { return emptyView(); };
    if (lp) {
        ga.indexPage = lp->pageNum;
        ga.scrollController = &lp->scrollController;
    }
    // Without a logic the grid gets a fresh controller and no items.
    _grid = new ICommonRefresher(lp ? lp->refreshController : RefreshController::make(), true, lp ? int(lp->products().size()) : 0,
                                 std::move(ga), this);
    col->addWidget(_grid, 1);

    _tip = new QWidget(this);
    _tip->setObjectName(QStringLiteral("aiBalanceTip"));
    _tip->setAttribute(Qt::WA_StyledBackground);
    _tip->setStyleSheet(QStringLiteral("#aiBalanceTip { background: #FFF7DC; border-radius: 10px; }"));
    auto *tipRow = new QHBoxLayout(_tip);
    tipRow->setContentsMargins(12, 8, 8, 8);
    auto *tipText = new ICommonText(TextSet::normal(kAiTipText, {.color = QColor(0x7A, 0x5A, 0x00), .fontSize = IFontSize::s14}), {}, _tip);
    tipText->setObjectName(QStringLiteral("aiBalanceTipText"));
    tipRow->addWidget(tipText, 1);
    auto *close = new ICustomButton({.icon = IImage::assetSvg(QStringLiteral("icon_close_circle"), {.iconSize = QSizeF(18, 18)}),
                                     .backgroundColors = {Qt::transparent},
                                     .borderWidth = 0,
                                     .width = 28,
                                     .height = 28,
                                     .onTap = [type] { showCloseTip(type); }},
                                    _tip);
    close->setObjectName(QStringLiteral("aiBalanceTipClose"));
    _tipClose = close;
    tipRow->addWidget(close, 0, Qt::AlignTop);
    col->addWidget(_tip);

    if (lp) {
        // The tiles' amounts are price times the weight read in the scale's unit: the weight and
        // its unit redraw them with the weight line.
        for (RxBase *shown : std::initializer_list<RxBase *>{&lp->weight, &lp->isUnitKg, &lp->unitLabel})
            connect(shown, &RxBase::changed, this, [this] {
                rebuildWeight();
                _grid->reloadItems();
            });
        connect(&lp->isShowTip, &RxBase::changed, this, &HDAiBalanceProductView::rebuildTip);
        connect(&lp->products, &RxBase::changed, this, &HDAiBalanceProductView::reloadGrid);
        connect(lp, &BaseController::rebuild, this, &HDAiBalanceProductView::reloadGrid);
    }
    // The signals report later changes only, so the first state is drawn by hand. rebuildTip must
    // run even without a logic, since it is what hides the tip then.
    rebuildWeight();
    rebuildTip();
}

HDAiBalanceProductView::~HDAiBalanceProductView() = default;

void HDAiBalanceProductView::rebuildWeight()
{
    if (!_logic)
        return;
    const QColor main = IColors::c_main_default();
    const QList<TextSet> line = {
        TextSet::normal(INumber::formatDoubleNumber(3, _logic->weight()), {.color = main, .fontSize = IFontSize::s58, .fontFamily = ledFontFamily()}),
        TextSet::normal(QStringLiteral(" ") + _logic->unitLabel(), {.color = main, .fontSize = IFontSize::s24}),
    };
    // One line of two runs, so the unit stands on the digits' baseline.
    auto *fresh = new ICommonText(line, {.whatText = WhatText::rich, .maxLines = 1}, this);
    fresh->setObjectName(QStringLiteral("aiBalanceWeight"));
    // replaceWidget hands back the old layout item, which the caller owns, hence the delete. It
    // does not delete the old widget, so that is hidden at once to avoid two weights on top of
    // each other and removed later by the event loop.
    delete _weightRow->replaceWidget(_weight, fresh);
    _weight->hide();
    _weight->deleteLater();
    _weight = fresh;
}

void HDAiBalanceProductView::rebuildTip()
{
    // The tip belongs to recognition results, so it stays hidden for a manual search or an empty
    // list. isAiRecognize is a plain field without a change signal; a new value shows only when
    // the tip flag, the products or a rebuild brings control here.
    _tip->setVisible(_logic && _logic->isShowTip() && _logic->isAiRecognize && !_logic->products().isEmpty());
}

void HDAiBalanceProductView::reloadGrid()
{
    if (!_logic)
        return;
    // Controller, page and count are put in place before the reload, so the grid never rebuilds
    // its rows from a mix of old and new state. The tip comes last because it depends on whether
    // there are products.
    _grid->setController(_logic->refreshController);
    _grid->setIndexPage(_logic->pageNum);
    _grid->setItemCount(int(_logic->products().size()));
    _grid->reloadItems();
    rebuildTip();
}

QWidget *HDAiBalanceProductView::emptyView()
{
    IEmptyViewArgs ea;
    ea.gap = 12;
    ea.padding = QMargins(0, 0, 0, 150);
    // An empty recognition asks the user to search, whereas an empty search suggests adding the
    // goods first. A missing logic is treated like an empty recognition.
    if (!_logic || _logic->isAiRecognize) {
        ea.icon = QStringLiteral("icon_none_ai_balance");
        ea.text = QStringLiteral("未识别到结果，请搜索商品后手动选择");
    } else {
        ea.icon = QStringLiteral("icon_none_product");
        ea.text = QStringLiteral("搜索不到商品\n\n可先通过【商品】添加称重商品，再回来搜索试试！");
    }
    auto *v = new IEmptyView(ea);
    v->setObjectName(QStringLiteral("aiBalanceEmpty"));
    // The text is also kept as a property, which is where emptyTexts reads it, so that method does
    // not depend on how the empty view lays out its labels.
    v->setProperty("emptyText", *ea.text);
    return v;
}

void HDAiBalanceProductView::tapTile(int index)
{
    if (!_logic || index < 0 || index >= _logic->products().size())
        return;
    ChooseProductLogic *chooser = ChooseProductHelper::findChooseProductLogic(_billType);
    if (!chooser)
        return;
    // This is a copy on purpose: the tap may change the logic's product list, and a reference into
    // that list could then be left dangling.
    const ProductTransItem row = _logic->products().at(index);
    // The tile's own tap hands the goods to the chooser once: its tile road adds goods without
    // attributes with the scale's weight while this panel is open, and feeds the choice back.
    const HDChooseProductCell cell(_gridDelegate.mainAxisExtent, _billType, false, true, row);
    cell.tap();
}

// A filled weight line has exactly two runs, the digits and then the unit; with any other number
// there is no weight to report and the text is empty. unitText trims the space that rebuildWeight
// puts before the unit.
QString HDAiBalanceProductView::weightText() const { return _weight->spans().size() == 2 ? _weight->spans().first().text : QString(); }
QString HDAiBalanceProductView::unitText() const { return _weight->spans().size() == 2 ? _weight->spans().last().text.trimmed() : QString(); }
// isHidden tells whether the tip itself was hidden. isVisible would also be false while the
// panel's window is not yet shown.
bool HDAiBalanceProductView::isTipShown() const { return !_tip->isHidden(); }

QStringList HDAiBalanceProductView::emptyTexts() const
{
    QWidget *content = _grid->currentContent();
    if (!content)
        return {};
    // The empty view may be the grid's content itself or lie somewhere inside it, so both are
    // tried.
    auto *empty = content->objectName() == QLatin1String("aiBalanceEmpty") ? content : content->findChild<QWidget *>(QStringLiteral("aiBalanceEmpty"));
    // The search text has a blank line in the middle and so splits into three entries, the second
    // of them empty.
    return empty ? empty->property("emptyText").toString().split(QLatin1Char('\n')) : QStringList();
}

Route *HDAiBalanceProductView::showCloseTip(BillType billType)
{
    // The dialog needs no panel: the logic is looked up again by bill type and held weakly, so the
    // buttons do nothing once it has gone.
    QPointer<ChooseAiBalanceProductLogic> lp(logicOf(billType));
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("aiBalanceCloseTip"));
    auto *outer = new QVBoxLayout(view);
    auto *card = new QWidget(view);
    card->setObjectName(QStringLiteral("aiBalanceCloseTipCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#aiBalanceCloseTipCard { background: white; border-radius: 10px; }"));
    card->setFixedSize(356, 144);
    outer->addWidget(card, 0, Qt::AlignCenter);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(16, 8, 8, 16);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *close = new ICustomButton({.icon = IImage::assetSvg(QStringLiteral("icon_close"), {.iconSize = QSizeF(18, 18)}),
                                     .backgroundColors = {Qt::transparent},
                                     .borderWidth = 0,
                                     .width = 28,
                                     .height = 28,
                                     .onTap = [] { IRouter::pop(); }},
                                    card);
    close->setObjectName(QStringLiteral("aiBalanceCloseTipClose"));
    top->addWidget(close);
    col->addLayout(top);
    col->addWidget(new ICommonText(TextSet::medium(QStringLiteral("请确认要关闭提示吗？"), {.fontSize = IFontSize::s18}),
                                   {.textAlign = Qt::AlignHCenter}, card));
    col->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 8, 0);
    buttons->setSpacing(12);
    ICustomButtonArgs today;
    today.text = iTr(QStringLiteral("当天不再提示"));
    today.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default()});
    today.backgroundColors = {Qt::white};
    today.borderColor = IColors::c_main_default();
    today.height = 48;
    today.onTap = [lp] {
        if (lp)
            lp->closeTip();
    };
    auto *todayButton = new ICustomButton(today, card);
    todayButton->setObjectName(QStringLiteral("aiBalanceTipToday"));
    ICustomButtonArgs never;
    never.text = iTr(QStringLiteral("后续不再提示"));
    never.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    never.backgroundColors = {IColors::c_main_default()};
    never.height = 48;
    // The true argument is the one difference between this button and the one for today.
    never.onTap = [lp] {
        if (lp)
            lp->closeTip(true);
    };
    auto *neverButton = new ICustomButton(never, card);
    neverButton->setObjectName(QStringLiteral("aiBalanceTipNever"));
    buttons->addWidget(todayButton, 1);
    buttons->addWidget(neverButton, 1);
    col->addLayout(buttons);
    return iShowCommonAlert(view);
}
