/*
 * Lets a person search for goods and pick one to replace a recognised line. Rows are not widgets:
 * a short-lived cell value is built from the dispatcher's current state whenever a row is
 * measured, painted or tapped, and all three use the same rectangle functions so that they agree.
 * The dispatcher holds the goods, the search text and the choice; its signals refresh the list and
 * settle the loading indicators, and its callbacks open the specification chooser or pop the page
 * with the result. These have to be connected before the first refresh.
 */
#include "ui/pages/ai/recognition/v2/ai_replace_product_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/size_adapt.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/empty/i_empty_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/photos/i_browser_photos.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/text_set.h"
#include "ui/pages/choose/product/hd/hd_choose_product_cell.h"
#include "ui/pages/ai/recognition/ai_replace_product_dispatcher.h"
#include "ui/pages/ai/recognition/v2/ai_choose_product_spec_view.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QGraphicsDropShadowEffect>
#include <QListView>
#include <QPainter>
#include <cmath>
#include "ui/view/base/svg_picture.h"
#include <QVBoxLayout>

namespace {

constexpr int kReplaceCellMarginH = 16;
constexpr int kReplaceCellGap = 10;
constexpr int kReplaceCellPadding = 12;

QFont replaceCellFont(int pixelSize, bool bold = false)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A fixed height, so measuring and painting agree on the number line without asking the font.
constexpr int kReplaceSkuLineHeight = 18;

// Where the texts of a cell stand, measured once for the paint and for the row's height.
struct ReplaceCellTexts {
    int left = 0;
    int width = 0;
    int nameHeight = 0;
    QSize tag; // empty without a specification text
    int height = 0; // name, tag and number line together
};

// Measures name and specification at two lines at most each. For a specification 40 px wide with a
// line spacing of 15 and enough room, the tag is 48 by 19: 4 px of padding left and right, 2 px
// above and below. It adds 24 to the height with its gap of 5. The padding must match the insets
// used in paint.
ReplaceCellTexts replaceCellTexts(const ProductTransItem &goods, int textLeft, int textRight)
{
    ReplaceCellTexts t;
    t.left = textLeft;
    // A very narrow cell could put the right edge before the left one; the width then stops at 0.
    t.width = std::max(0, textRight - textLeft);
    const QFont nameFont = replaceCellFont(15, true);
    t.nameHeight = QFontMetrics(nameFont).lineSpacing() * markedTextLines(goods.name, nameFont, t.width, 2);
    t.height = t.nameHeight + 4;
    if (!goods.product_spec.isEmpty()) {
        const QFont tagFont = replaceCellFont(12);
        const QFontMetricsF tagFm(tagFont);
        // Rounded up, so that a fraction of a pixel does not push the last character onto a second
        // line. A tag wider than the text column is capped and wraps instead.
        const int tagW = std::min(t.width, int(std::ceil(tagFm.horizontalAdvance(goods.product_spec))) + 8);
        const int tagLines = markedTextLines(goods.product_spec, tagFont, tagW - 8, 2);
        t.tag = QSize(tagW, int(std::ceil(tagFm.lineSpacing() * tagLines)) + 4);
        t.height += t.tag.height() + 5;
    }
    if (!goods.sku_number.isEmpty())
        t.height += kReplaceSkuLineHeight;
    return t;
}

} // namespace

// ---- cell ----

AIReplaceProductCell::AIReplaceProductCell(const ProductTransItem &goods, bool selected, QString searchText,
                                           std::function<void()> onSelect, std::function<void()> onChooseSpec)
    : _goods(goods), _selected(selected), _searchText(std::move(searchText)), _onSelect(std::move(onSelect)),
      _onChooseSpec(std::move(onChooseSpec))
{
}

// The gap between rows belongs to the cell and lies above the box. A cell of 400 by 110 has its
// box at (16, 10), 368 wide and 100 high.
QRect AIReplaceProductCell::boxRect(const QSize &cell)
{
    return QRect(kReplaceCellMarginH, kReplaceCellGap, cell.width() - 2 * kReplaceCellMarginH, cell.height() - kReplaceCellGap);
}

QRect AIReplaceProductCell::pictureRect(const QSize &cell)
{
    const QRect box = boxRect(cell);
    return QRect(box.left() + kReplaceCellPadding, box.top() + kReplaceCellPadding, kPictureSide, kPictureSide);
}

// QRect::right() is the last pixel inside, 383 for a cell of 400 by 110, so the mark lands at x =
// 383 - 12 - 22 = 349 and y = 59 - 11 = 48.
QRect AIReplaceProductCell::checkRect(const QSize &cell)
{
    const QRect box = boxRect(cell);
    return QRect(box.right() - kReplaceCellPadding - 22, box.center().y() - 11, 22, 22);
}

// Takes the same place at the right edge as the check mark; a cell shows one or the other,
// depending on hasSpecs().
QRect AIReplaceProductCell::specButtonRect(const QSize &cell)
{
    const QRect box = boxRect(cell);
    return QRect(box.right() - kReplaceCellPadding - 64, box.center().y() - 14, 64, 28);
}

int AIReplaceProductCell::extentAt(int width) const
{
    // Only the horizontal edges of the probe's rectangles are used below, and they do not depend
    // on its height, so the least height will do.
    const QSize probe(width, kReplaceCellGap + kLeastBoxHeight);
    // Must be the same right edge as in paint; with another width the name could wrap to a
    // different number of lines than the row has room for.
    const int textRight = (hasSpecs() ? specButtonRect(probe).left() : checkRect(probe).left()) - 12;
    const ReplaceCellTexts texts = replaceCellTexts(_goods, pictureRect(probe).right() + 12, textRight);
    const int content = std::max(kPictureSide, texts.height);
    // The taller of picture and texts decides, with the scaled least height as the floor. A
    // content of 100 needs a box of 124 and a row of 134, unless the floor is higher.
    return kReplaceCellGap + std::max(int(std::lround(SizeAdapt::ih(kLeastBoxHeight))), content + 2 * kReplaceCellPadding);
}

QString AIReplaceProductCell::skuText() const
{
    return _goods.sku_number.isEmpty() ? QString() : QStringLiteral("编号/货号") + QStringLiteral("：") + _goods.sku_number;
}

// Draws one row with the list's painter. After the translation everything is in cell coordinates,
// which the rectangle functions expect; save and restore keep pen, font and offset from leaking
// into the next row.
void AIReplaceProductCell::paint(QPainter &p, const QRect &rect, QWidget *repaintTarget) const
{
    const QSize size = rect.size();
    p.save();
    p.translate(rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box = boxRect(size);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 8, 8);

    const QRect pic = pictureRect(size);
    IBrowserPhotosCell::paint(p, pic, QStringList{_goods.picture1}, repaintTarget);

    const ReplaceCellTexts texts =
        replaceCellTexts(_goods, pic.right() + 12, (hasSpecs() ? specButtonRect(size).left() : checkRect(size).left()) - 12);
    const int textLeft = texts.left;
    const int textW = texts.width;
    int y = box.top() + kReplaceCellPadding;
    // Only the name receives the search text to mark; the specification below is drawn in one
    // colour.
    paintMarkedText(p, QRectF(textLeft, y, textW, texts.nameHeight), _goods.name, _searchText, replaceCellFont(15, true),
                    IColors::c_text_title(), IColors::c_main_default(), 2);
    y += texts.nameHeight + 4;
    if (!_goods.product_spec.isEmpty()) {
        const QFont tagFont = replaceCellFont(12);
        const QRect tag(QPoint(textLeft, y), texts.tag);
        p.setPen(QPen(IColors::c_border_color(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(tag).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        paintMarkedText(p, QRectF(tag).adjusted(4, 2, -4, -2), _goods.product_spec, QString(), tagFont, IColors::c_text_black(Opa::p60),
                        IColors::c_text_black(Opa::p60), 2);
        y = tag.bottom() + 5;
    }
    if (!_goods.sku_number.isEmpty()) {
        p.setFont(replaceCellFont(12));
        p.setPen(IColors::c_text_black(Opa::p40));
        p.drawText(QRect(textLeft, y, textW, kReplaceSkuLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(skuText(), Qt::ElideRight, textW));
    }

    if (hasSpecs()) {
        const QRect b = specButtonRect(size);
        p.setPen(QPen(IColors::c_main_default(), 1));
        p.setBrush(IColors::c_main_default(Opa::p10));
        p.drawRoundedRect(QRectF(b).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        p.setFont(replaceCellFont(13));
        p.setPen(IColors::c_main_default());
        p.drawText(b, Qt::AlignCenter, QStringLiteral("选规格"));
    } else {
        // Static, so the two icons are loaded at the first such paint and then shared by all
        // cells.
        static SvgPicture on(IImage::loadSvgProvider(QStringLiteral("icon_check_select")).path);
        static SvgPicture off(IImage::loadSvgProvider(QStringLiteral("icon_check_normal")).path);
        (_selected ? on : off).render(&p, QRectF(checkRect(size)));
    }
    p.restore();
}

// Takes a position in cell coordinates, with the size the cell was painted at. The gap and the
// side margins do not react.
void AIReplaceProductCell::tap(const QPoint &pos, const QSize &cell) const
{
    if (!boxRect(cell).contains(pos))
        return;
    // Checked before selection, so a tap on a picture opens it without choosing the goods. Without
    // a picture the tap falls through and counts as one on the box.
    if (pictureRect(cell).contains(pos) && !_goods.picture1.isEmpty()) {
        IBrowserPhotosCell::open(QStringList{_goods.picture1});
        return;
    }
    // Goods with specifications cannot be chosen directly: the button alone reacts, and the rest
    // of the box is idle.
    if (hasSpecs()) {
        if (specButtonRect(cell).contains(pos) && _onChooseSpec)
            _onChooseSpec();
        return;
    }
    if (_onSelect)
        _onSelect();
}

// ---- page ----

AIReplaceProductPage::AIReplaceProductPage(const SendArguments &arguments, QWidget *parent)
    : QWidget(parent), _dispatcher(new AIReplaceProductDispatcher(this)), _searchController(std::make_unique<ISearchBarController>()),
      _refresh(RefreshController::make())
{
    setObjectName(QStringLiteral("AIReplaceProductPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    setMinimumHeight(dialogWindowSize().height());
    setFixedWidth(int(std::lround(dialogWindowSize().width() * kWidthShare)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Has to precede the search bar below, which takes its starting text from the dispatcher.
    _dispatcher->setArguments(arguments);
    // The callbacks below may run after the page has closed, the debounced ones above all, so they
    // hold guarded pointers and test them first.
    QPointer<AIReplaceProductDispatcher> dp(_dispatcher);
    QPointer<AIReplaceProductPage> self(this);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.backgroundColor = IColors::c_background();
    bar.leadIconStyle = LeadIconStyle::back;
    bar.titleText = QStringLiteral("更换商品");
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));

    auto *searchBox = new QWidget(this);
    searchBox->setObjectName(QStringLiteral("aiReplaceSearchBox"));
    IWidgetUtil::fillBackground(searchBox, Qt::white);
    auto *searchRow = new QVBoxLayout(searchBox);
    searchRow->setContentsMargins(16, 8, 16, 8);
    ISearchBarArgs sa;
    sa.controller = _searchController.get();
    sa.hintText = QStringLiteral("名称/条形码/编号货号/简拼");
    sa.text = _dispatcher->searchText;
    sa.focusResponder = FocusResponderOfText::selection;
    sa.backgroundColor = QColor(Qt::white);
    sa.onChanged = [dp](const QString &t) {
        MineLogUtil::log(QStringLiteral("debounceValueChange 11: ") + t);
        if (!dp)
            return;
        // Stored at once, while the refresh waits for the debounce. Rows repainted in between
        // already mark the new text in the old results.
        dp->searchText = t;
        IDebounce::debounceValueChange([dp, t] {
            MineLogUtil::log(QStringLiteral("debounceValueChange 22: ") + t);
            if (dp)
                dp->refresh(false);
        });
    };
    _search = new ISearchBar(sa, searchBox);
    searchRow->addWidget(_search);
    col->addWidget(searchBox);

    ICommonRefresherArgs ra;
    ra.enablePullUp = true;
    // The list's item count is set on rowsChanged, separately from the dispatcher's rows, so an
    // index may briefly lie past their end; the callbacks for height, paint and tap all check for
    // it.
    ra.itemExtentAt = [self](int i, int width) {
        if (!self || i < 0 || i >= self->_dispatcher->rows.size())
            return AIReplaceProductCell::kLeastBoxHeight;
        return self->_cellAt(i).extentAt(width);
    };
    ra.emptyWidget = [] { return new IEmptyView(); };
    ra.onRefresh = [dp] {
        if (dp)
            dp->refresh(false);
    };
    ra.onLoading = [self, dp] {
        if (!self || !dp)
            return;
        // Nothing to load before the first page or after the last: the footer settles at once.
        if (dp->pageNum <= 1 || dp->noMoreData) {
            self->_onLoadEnded();
            return;
        }
        dp->loadMore();
    };
    ra.itemBuilder = [self](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &option) {
        if (self && i >= 0 && i < self->_dispatcher->rows.size())
            self->_cellAt(i).paint(p, r, paintTargetOf(option));
    };
    // The size comes from the row's current rectangle, so the tap is tested against the areas as
    // they were painted.
    ra.onItemTapAt = [self](int i, QPoint pos) {
        if (self && i >= 0 && i < self->_dispatcher->rows.size())
            self->_cellAt(i).tap(pos, self->rowRect(i).size());
    };
    _list = new ICommonRefresher(_refresh, true, 0, std::move(ra), this);
    _list->setObjectName(QStringLiteral("aiReplaceList"));
    col->addWidget(_list, 1);

    auto *foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("aiReplaceFoot"));
    IWidgetUtil::fillBackground(foot, Qt::white);
    auto *shadow = new QGraphicsDropShadowEffect(foot);
    shadow->setBlurRadius(12);
    // The negative offset throws the shadow upwards, onto the list above the footer.
    shadow->setOffset(0, -2);
    shadow->setColor(IColors::c_black(Opa::p10));
    foot->setGraphicsEffect(shadow);
    auto *footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(16, 10, 16, 10);
    ICustomButtonArgs ba;
    ba.text = QStringLiteral("确定更换");
    ba.height = 44;
    ba.backgroundColors = {IColors::c_main_default()};
    ba.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    ba.onTap = [self] {
        if (self)
            self->tapConfirm();
    };
    _confirm = new ICustomButton(ba, foot);
    _confirm->setObjectName(QStringLiteral("aiReplaceConfirm"));
    footRow->addWidget(_confirm, 1);
    col->addWidget(foot);

    _dispatcher->showSpecChooser = [](const Json &detail, std::function<void(const SpecUnitSkuItem &)> chosen) {
        AIChooseProductSpecView::show(std::move(chosen), detail);
    };
    // The replacement line travels back as the pop's arguments, for whoever opened this page.
    _dispatcher->finished = [](const AIProductModel &line) {
        IRouter::pop(PopArguments::make(std::make_shared<AIReplaceProductSendPop>(line)));
    };
    // Also emitted when only the choice changes and the count stays the same, as in _cellAt, so
    // the items are reloaded as well as counted.
    connect(_dispatcher, &AIReplaceProductDispatcher::rowsChanged, this, [this] {
        _list->setItemCount(int(_dispatcher->rows.size()));
        _list->reloadItems();
    });
    connect(_dispatcher, &AIReplaceProductDispatcher::loadEnded, this, &AIReplaceProductPage::_onLoadEnded);
    // Comes last, so that a result finds the callbacks and connections in place even if it arrives
    // during this call.
    _dispatcher->refresh(true);
}

// The surrounding window is known for certain only once the page is shown. If the page has moved
// to another window, the filter moves along. A page that is its own window is left out: it would
// keep shrinking to a share of itself.
void AIReplaceProductPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The page keeps its share of the window as the window is resized.
    if (QWidget *top = window(); top != this && top != _watched) {
        if (_watched)
            _watched->removeEventFilter(this);
        _watched = top;
        top->installEventFilter(this);
        setFixedWidth(int(std::lround(top->width() * kWidthShare)));
    }
}

bool AIReplaceProductPage::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == _watched && e->type() == QEvent::Resize)
        setFixedWidth(int(std::lround(_watched->width() * kWidthShare)));
    return QWidget::eventFilter(watched, e);
}

// From here on the dispatcher can neither open the chooser nor pop a route for a page that is
// already closing.
AIReplaceProductPage::~AIReplaceProductPage()
{
    _dispatcher->showSpecChooser = nullptr;
    _dispatcher->finished = nullptr;
}

// The signal does not tell whether a refresh or a further page has ended, so the refresh is
// completed each time and the footer is then set by noMoreData.
void AIReplaceProductPage::_onLoadEnded()
{
    _refresh->refreshCompleted();
    if (_dispatcher->noMoreData)
        _refresh->loadNoData();
    else
        _refresh->loadComplete();
}

// The index must be valid; the callers check it. Choice and search text are read at this moment,
// so a cell is not meant to be kept.
AIReplaceProductCell AIReplaceProductPage::_cellAt(int index) const
{
    const ProductTransItem &goods = _dispatcher->rows.at(index);
    QPointer<AIReplaceProductDispatcher> dp(_dispatcher);
    // The callbacks hold their own copy, as the dispatcher's rows may be replaced before a delayed
    // one runs.
    const ProductTransItem copy = goods;
    return AIReplaceProductCell(
        goods, _dispatcher->isChosen(goods), _dispatcher->searchText,
        [dp, copy] {
            if (dp)
                dp->select(copy);
        },
        [dp, copy] {
            if (!dp)
                return;
            // Clears the earlier choice and repaints before the chooser opens, so no other row
            // keeps its tick while a specification is being picked.
            dp->chosen = ProductTransItem{};
            emit dp->rowsChanged();
            IDebounce::debounce([dp, copy] {
                if (dp)
                    dp->chooseSpec(copy);
            }, QStringLiteral("AIReplaceProductPage.attributes"));
        });
}

// In the coordinates of the list's viewport, so it changes with scrolling; empty when there is no
// list view.
QRect AIReplaceProductPage::rowRect(int index) const
{
    QListView *lv = _list->listView();
    return lv ? lv->visualRect(_list->model()->index(index, 0)) : QRect();
}

// Ends text entry first, then confirms through a debounce with its own key, separate from that of
// the specification button.
void AIReplaceProductPage::tapConfirm()
{
    IKeyboard::hide();
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QPointer<AIReplaceProductDispatcher> dp(_dispatcher);
    IDebounce::debounce([dp] {
        if (dp)
            dp->confirm();
    }, QStringLiteral("AIReplaceProductPage.confirm"));
}
