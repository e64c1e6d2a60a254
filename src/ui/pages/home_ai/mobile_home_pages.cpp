/*
 * Builds the phone home as one scrolling column: today's sales on top, the permitted menu entries
 * below them and the AI tools last. The three views only report taps through callbacks;
 * MobileHomePage decides what a tap opens and reaches other pages through the pushNamed port of
 * its AiCommonLogic. The figures view listens to HomeLogic and refreshes its texts, while the two
 * grids are filled once in their constructors. When it is created, the page also installs the
 * poster callback on the controller and may offer the beginner guide.
 */
#include "ui/pages/home_ai/mobile_home_pages.h"

#include "common/style/i_colors.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "storage/bill_storage.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_file.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/pages/home_ai/ai_home_ports.h"
#include "ui/pages/home_ai/home_ai_widgets.h"
#include "ui/pages/home_ai/home_logic.h"
#include "ui/pages/other/ad/i_ad_center.h"
#include "ui/pages/other/app_popup/app_guide_helper.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/shared/auth_checks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *mobileHomeLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(style);
    return l;
}

template <typename T>
T *mobileHomeObtain()
{
    // An instance that is already registered is reused, so this page shares its figures and eye
    // state with other users of the same controller.
    if (auto *found = DI::find<T>())
        return found;
    return DI::put<T>();
}

void mobileHomePush(const AiHomePorts &ports, const QString &route, const QString &tag = QString(),
                    ITransition transition = ITransition::push)
{
    // An empty pushNamed port turns the navigation into a no-op, which is also what
    // default-constructed ports rely on.
    if (const auto &push = ports.pushNamed)
        push(SendArguments(route, transition, FromWhere::none, QString(), tag));
}

} // namespace

// ---- MobileTopSaleValueView ----

MobileTopSaleValueView::MobileTopSaleValueView(HomeLogic *homeLogic, std::function<void(const IMenu &)> onTap, QWidget *parent)
    : QWidget(parent), _home(homeLogic), _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("MobileTopSaleValueView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 56, 16, 8);
    col->setSpacing(10);
    auto *first = new QHBoxLayout;
    first->addWidget(mobileHomeLabel(QStringLiteral("今日销售额"), QStringLiteral("font-size: 15px; color: #333;"), this));
    // Without this permission HomeLogic masks every figure whatever the switch says, so the eye is
    // left out. _eye then stays null, and refreshTexts has to check for it.
    if (AuthReport::saleAnalyseSee()) {
        // Made without a parent: the view becomes its owner when the row is added to col further
        // down.
        auto *eye = new HomeTapArea([this] {
            if (_home)
                _home->toggleHideFigures();
        });
        eye->setObjectName(QStringLiteral("mobileHomeEye"));
        eye->setFixedSize(24, 24);
        auto *l = new QHBoxLayout(eye);
        l->setContentsMargins(2, 2, 2, 2);
        _eye = eye;
        first->addWidget(eye);
    }
    first->addStretch(1);
    // A permanent holder at the right end of the row. rebuildInteract can replace the button
    // inside it without touching the rest of the row.
    _interactSlot = new QWidget(this);
    auto *slotLayout = new QHBoxLayout(_interactSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    first->addWidget(_interactSlot);
    col->addLayout(first);

    auto todayTap = [this] {
        if (_onTap)
            _onTap(HomeLogic::todaySaleMenu());
    };
    auto *amountArea = new HomeTapArea(todayTap, this);
    amountArea->setObjectName(QStringLiteral("mobileHomeAmount"));
    auto *al = new QHBoxLayout(amountArea);
    al->setContentsMargins(0, 0, 0, 0);
    _amount = mobileHomeLabel(QString(), QStringLiteral("font-size: 34px; font-weight: 700; color: #1F1F3A;"), amountArea);
    al->addWidget(_amount);
    al->addStretch(1);
    _amountArea = amountArea;
    col->addWidget(amountArea);

    // The row is a tap area too, so the 10 px gap between the two buttons opens the same page as
    // the buttons do.
    auto *buttons = new HomeTapArea(todayTap, this);
    auto *bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(10);
    // Iterates over the addresses of the two members, so each pass creates one button and stores
    // its label in _count, then in _profit. refreshTexts relies on both being set.
    for (QLabel **target : {&_count, &_profit}) {
        auto *b = new HomeTapArea(todayTap, buttons);
        b->setObjectName(QStringLiteral("mobileHomeFigureButton"));
        b->colors = {Qt::white};
        b->radius = 10;
        b->setFixedHeight(40);
        auto *l = new QHBoxLayout(b);
        l->setContentsMargins(12, 0, 12, 0);
        *target = mobileHomeLabel(QString(), QStringLiteral("font-size: 14px; color: #333; background: transparent;"), b);
        l->addWidget(*target);
        bl->addWidget(b, 1);
    }
    col->addWidget(buttons);
    // Only the values shown here are observed. A further figure added to refreshTexts needs its
    // field in this list, or its text goes stale.
    if (_home)
        for (RxBase *rx : std::initializer_list<RxBase *>{&_home->hideFigures, &_home->todaySaleAmount, &_home->todaySaleCount,
                                                          &_home->todayProfit})
            connect(rx, &RxBase::changed, this, &MobileTopSaleValueView::refreshTexts);
    // The tab controller is optional. Without it the button keeps the state that the direct
    // rebuildInteract call below gives it.
    if (auto *tab = DI::find<CommonTabLogic>())
        connect(tab, &CommonTabLogic::interactGroupEntryChanged, this, &MobileTopSaleValueView::rebuildInteract);
    // Called once by hand, since the connections above report only later changes and the labels
    // were created empty.
    refreshTexts();
    rebuildInteract();
}

void MobileTopSaleValueView::rebuildInteract()
{
    // The old button goes first, whatever the new state is. deleteLater keeps it alive until
    // control returns to the event loop, and clearing _interact means the early return below
    // leaves no pointer to a dying widget.
    if (_interact) {
        _interact->deleteLater();
        _interact = nullptr;
    }
    if (!IAdCenter::instance().showsInteractGroupEntry())
        return;
    auto *b = new ICustomButton({.text = QStringLiteral("交流群"),
                                 .textStyleSet = TextSet::normal(QString(), {.fontSize = IFontSize::s13}),
                                 .icon = IImage::assetSvg(QStringLiteral("icon_interact_wx"), {.iconSize = QSizeF(14, 14)}),
                                 .backgroundColors = {Qt::white},
                                 .borderWidth = 0,
                                 .radius = 14,
                                 .height = 28,
                                 .padding = QMargins(10, 0, 10, 0),
                                 .onTap =
                                     [this] {
                                         if (_onTap)
                                             _onTap(HomeLogic::customerInteractMenu());
                                     }},
                                _interactSlot);
    b->setObjectName(QStringLiteral("mobileHomeInteract"));
    _interactSlot->layout()->addWidget(b);
    _interact = b;
}

void MobileTopSaleValueView::refreshTexts()
{
    // Without a HomeLogic the labels keep the text they have.
    if (!_home)
        return;
    _amount->setText(_home->figureText(HomeLogic::Figure::amount, true));
    _count->setText(QStringLiteral("销售笔数: ") + _home->figureText(HomeLogic::Figure::count, true));
    _profit->setText(QStringLiteral("毛利: ") + _home->figureText(HomeLogic::Figure::profit, true));
    if (_eye) {
        QLayout *l = _eye->layout();
        // A layout item does not own its widget, so both are deleted. Only the icon is replaced;
        // the eye itself has to stay, because its own tap leads here through hideFigures.
        while (QLayoutItem *item = l->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        l->addWidget(IImage::assetSvg(_home->hideFigures() ? QStringLiteral("icon_hide_password") : QStringLiteral("icon_show_password"),
                                      {.iconSize = QSizeF(20, 20)}, _eye));
    }
}

QString MobileTopSaleValueView::amountText() const { return _amount->text(); }
QStringList MobileTopSaleValueView::buttonTexts() const { return {_count->text(), _profit->text()}; }

// ---- MobileGridMenuView ----

MobileGridMenuView::MobileGridMenuView(HomeLogic *homeLogic, std::function<void(const IMenu &)> onTap, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileGridMenuView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileGridMenuView { background: white; border-radius: 12px; }"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(12);
    // Both the callback and the menu are copied into the handler, because the loop variables and
    // local lists they come from are gone by the time of a tap.
    auto tapOf = [onTap](const IMenu &m) {
        return [onTap, m] {
            if (onTap)
                onTap(m);
        };
    };
    QList<QPair<IMenu, QString>> big;
    if (AuthSale::add())
        big.push_back({HomeLogic::cashierMenu(), QStringLiteral("icon_home_cashier_btn_bg")});
    if (AuthProduct::see())
        big.push_back({HomeLogic::productMenu(), QStringLiteral("icon_home_product_btn_bg")});
    // With neither permission the row is left out completely, so no empty space is kept for it.
    // With just one, that button takes the full width through its stretch of 1.
    if (!big.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        for (const auto &[menu, picture] : big) {
            auto *b = new HomeTapArea(tapOf(menu), this);
            b->setObjectName(QStringLiteral("mobileHomeBig"));
            b->setFixedHeight(64);
            // The title stands on the button's background picture.
            auto *l = new QGridLayout(b);
            l->setContentsMargins(0, 0, 0, 0);
            IImageView *bg = IImage::assetSvg(picture, {.fit = BoxFit::fill}, b);
            bg->setObjectName(picture);
            // Lets mouse events pass the picture and reach the button under it.
            bg->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The picture takes the button's size, whatever its own.
            bg->setMinimumSize(0, 0);
            bg->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            bg->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            // Picture and title share cell (0, 0). The title is created after the picture, so it
            // is drawn on top.
            l->addWidget(bg, 0, 0);
            l->addWidget(mobileHomeLabel(menu.title, QStringLiteral("font-size: 18px; font-weight: 700; color: white; background: transparent;"), b),
                         0, 0, Qt::AlignCenter);
            row->addWidget(b, 1);
            _topTitles << menu.title;
            // Large buttons and grid cells go into the same list, which is how entry() finds
            // either kind by its mark.
            _entries.push_back({menu.mark, b});
        }
        col->addLayout(row);
    }
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(12);
    // Read once: a later change of menus does not alter this grid, so the list has to be filled
    // before the view is built. A null homeLogic gives an empty grid.
    const QList<IMenu> menus = homeLogic ? homeLogic->menus() : QList<IMenu>();
    for (int i = 0; i < menus.size(); ++i) {
        const IMenu &m = menus.at(i);
        auto *cell = new HomeTapArea(tapOf(m), this);
        cell->setObjectName(QStringLiteral("mobileHomeGridCell"));
        auto *cl = new QVBoxLayout(cell);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(6);
        cl->addWidget(IImage::assetSvg(m.icon, {.size = QSizeF(46, 46)}, cell), 0, Qt::AlignHCenter);
        cl->addWidget(mobileHomeLabel(m.title, QStringLiteral("font-size: 13px; color: #333;"), cell), 0, Qt::AlignHCenter);
        // Five cells to a row: index 4 ends row 0, and index 5 would open row 1 at column 0.
        grid->addWidget(cell, i / 5, i % 5);
        _gridTitles << m.title;
        _entries.push_back({m.mark, cell});
    }
    // Stretches all five columns equally, even the empty ones. Two entries therefore stay in the
    // first two fifths and do not spread over the whole width.
    for (int c = 0; c < 5; ++c)
        grid->setColumnStretch(c, 1);
    col->addLayout(grid);
}

// Gives the first widget stored under the mark, or null when the entry was not built, for instance
// because the user lacks its permission. Callers have to check the result.
QWidget *MobileGridMenuView::entry(MenuMark mark) const
{
    for (const auto &[m, w] : _entries)
        if (m == mark)
            return w;
    return nullptr;
}

// ---- MobileAiToolEntryView ----

MobileAiToolEntryView::MobileAiToolEntryView(AiCommonLogic *logic, std::function<void(MenuMark)> onTap, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MobileAiToolEntryView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(0);
    heading->addWidget(mobileHomeLabel(QStringLiteral("AI工具  "), QStringLiteral("font-size: 17px; font-weight: 700; color: #1F1F3A;"), this));
    heading->addWidget(IImage::assetSvg(QStringLiteral("icon_ai_title_mark"), {.size = QSizeF(14, 14)}, this), 0, Qt::AlignTop);
    heading->addStretch(1);
    col->addLayout(heading);
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    // Without a controller only the heading is shown.
    const QList<IMenu> menus = logic ? logic->aiMenus() : QList<IMenu>();
    for (int i = 0; i < menus.size(); ++i) {
        const IMenu m = menus.at(i);
        auto *b = new HomeTapArea(
            [onTap, m] {
                if (onTap)
                    onTap(m.mark);
            },
            this);
        b->setObjectName(QStringLiteral("mobileHomeTool"));
        b->colors = {Qt::white};
        b->radius = 10;
        b->setFixedHeight(48);
        auto *l = new QHBoxLayout(b);
        l->setContentsMargins(12, 0, 12, 0);
        l->setSpacing(8);
        l->addWidget(IImage::assetSvg(m.icon, {.iconSize = QSizeF(16, 16)}, b));
        l->addWidget(mobileHomeLabel(m.title, QStringLiteral("font-size: 14px; color: #333; background: transparent;"), b), 1);
        // Two tools to a row: index 3 lands in row 1, column 1.
        grid->addWidget(b, i / 2, i % 2);
        _titles << m.title;
        _entries.push_back({m.mark, b});
    }
    col->addLayout(grid);
}

// Null when the controller's menu list had no tool with this mark.
QWidget *MobileAiToolEntryView::entry(MenuMark mark) const
{
    for (const auto &[m, w] : _entries)
        if (m == mark)
            return w;
    return nullptr;
}

// ---- MobileHomePage ----

MobileHomePage::MobileHomePage(AiCommonLogic *aiLogic, QWidget *parent) : BaseStateful(parent), _ai(aiLogic)
{
    setObjectName(QStringLiteral("MobileHomePage"));
    // Runs before any child view exists, so initConstant and the callbacks it starts must not use
    // _figures, _grid or _tools.
    initConstant();
    HomeLogic *home = mobileHomeObtain<HomeLogic>();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("mobileHomeContent"));
    content->setStyleSheet(QStringLiteral("#mobileHomeContent { background: transparent; }"));
    // The viewport, like the scroll area and the content, must stay unfilled, or it would cover
    // the background that paintEvent draws on the page.
    scroll->viewport()->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(12, 0, 12, 24);
    col->setSpacing(16);
    _figures = new MobileTopSaleValueView(home, [this](const IMenu &m) { onTapFigure(m); }, content);
    _grid = new MobileGridMenuView(home, [this](const IMenu &m) { _onTapMenu(m); }, content);
    _tools = new MobileAiToolEntryView(_ai, [this](MenuMark m) { onTapTool(m); }, content);
    col->addWidget(_figures);
    col->addWidget(_grid);
    col->addWidget(_tools);
    col->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

QPixmap MobileHomePage::backgroundPicture()
{
    // Loaded on the first call and kept for the life of the program. If loading fails, the null
    // pixmap is kept as well and each later paint uses the gradient.
    static const QPixmap bg(IFile::resourcePath(
        IFile::getProjectFilePath(QStringLiteral("img_mobile_home_bg"), IProject1stFolder::image, IFileFormat::jpg, IProject2ndFolder::other)));
    return bg;
}

void MobileHomePage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The background picture, else its colours.
    const QPixmap bg = backgroundPicture();
    if (!bg.isNull()) {
        // Stretched to the page's rectangle without keeping the picture's proportions.
        p.drawPixmap(rect(), bg);
        return;
    }
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xE9, 0xE4, 0xFF));
    // On a page 1000 px high, this colour is reached at 400 px.
    g.setColorAt(0.4, QColor(0xF2, 0xF5, 0xFF));
    g.setColorAt(1, QColor(0xF7, 0xF9, 0xFC));
    p.fillRect(rect(), g);
}

void MobileHomePage::initConstant()
{
    // The callback is stored in the controller and can outlast this page, so it captures a guarded
    // pointer to the controller and nothing of the page. The ports are copied into the inner
    // callback for the same reason: the push then needs neither object when the reply comes.
    QPointer<AiCommonLogic> ai(_ai);
    if (_ai)
        _ai->gotoPosterCallback = [ai] {
            if (ai)
                ai->loadPosterImageType([ports = ai->ports()](BackCode, const QList<Json> &) {
                    mobileHomePush(ports, QStringLiteral("/mobile_ai_choose_poster_type"));
                },
                                        true);
        };
    // Tested only after the callback has been installed, because the poster action is needed on
    // every visit and the guide is offered just once.
    if (GuideStorage::isAutoOpenHomeGuideView())
        return;
    // The reply may come after the page has been destroyed; the guarded pointer is then null and
    // nothing is stored or shown. When all tasks are finished the flag is not set either.
    QPointer<MobileHomePage> self(this);
    IGuideHelper().checkAllBeginnerTask([self](bool allFinished) {
        if (!self || allFinished)
            return;
        // Once per user: the flag stays set whatever happens to the sheet.
        GuideStorage::saveIsAutoOpenHomeGuideView();
        // Without a controller, or with an empty delay port, the sheet is not opened. The
        // conditional yields a temporary function object, which the const reference keeps alive
        // through the call. The page is passed as the context of the delayed call.
        if (const auto &delay = self->_ai ? self->_ai->ports().delay : nullptr)
            delay(self, 0.25, [] { IGuideHelper().showGuideAlertView(); });
    });
}

void MobileHomePage::onTapFigure(const IMenu &menu)
{
    // Figures are tappable even when masked, so the permission is tested here, before the menu
    // handling shared with the grid.
    if (!AuthReport::saleAnalyseSee()) {
        AuthOther::showNoPermissionToast();
        return;
    }
    _onTapMenu(menu);
}

void MobileHomePage::onTapTool(MenuMark mark)
{
    if (!_ai)
        return;
    // The poster tool has its own page, opened once its image types have been requested, while the
    // other marks go to the web view. Since this branch skips toOpenAIWebView, it sends its
    // tracking event itself.
    if (mark == MenuMark::aiPoster) {
        _ai->loadPosterImageType([ports = _ai->ports()](BackCode, const QList<Json> &) {
            mobileHomePush(ports, QStringLiteral("/mobile_ai_choose_poster_type"));
        },
                                 true);
        _ai->toSendGrowingIOBuryPoint(MenuMark::aiPoster);
        return;
    }
    _ai->toOpenAIWebView(mark);
}

void MobileHomePage::_onTapMenu(const IMenu &menu)
{
    // Without a controller the ports are empty and the pushes below do nothing, though the
    // tracking events are still sent.
    const AiHomePorts ports = _ai ? _ai->ports() : AiHomePorts();
    switch (menu.mark) {
    case MenuMark::homeCustomerInteract: _toCustomerInteractPage(); break;
    case MenuMark::homePur: mobileHomePush(ports, QStringLiteral("/hd_pur")); break;
    case MenuMark::homePdd: mobileHomePush(ports, QStringLiteral("/hd_pdd")); break;
    case MenuMark::homeProduct:
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::itemView);
        mobileHomePush(ports, QStringLiteral("/mobile_product_list"));
        break;
    case MenuMark::homeMember:
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::memberView);
        mobileHomePush(ports, QStringLiteral("/mobile_member_list"));
        break;
    case MenuMark::homeCashier: mobileHomePush(ports, QStringLiteral("/mobile_cashier")); break;
    case MenuMark::homeSupplier: mobileHomePush(ports, QStringLiteral("/supplier_list")); break;
    case MenuMark::homeMarketing: mobileHomePush(ports, QStringLiteral("/mobile_marketing_list")); break;
    case MenuMark::homeSaleValue:
        GrowingIOCenter::sendBuryPoint(GrowingIOEvent::aiDataClick);
        // The tag travels with the route, so the analysis page can tell that it was opened from
        // home.
        mobileHomePush(ports, QStringLiteral("/sale_analysis"), QStringLiteral("home"));
        break;
    // Marks without a phone page are ignored.
    default: break;
    }
}

void MobileHomePage::_toCustomerInteractPage()
{
    // The loading indicator is shown first because the group information has to be fetched before
    // it is known whether there is a page to open.
    IToast::showLoading();
    IAdCenter::instance().loadCustomerServiceInfo(
        this,
        [ports = _ai ? _ai->ports() : AiHomePorts()] {
            // No exchange-group item in the help configuration at all.
            if (IAdCenter::instance().getInteractGroupInfo().toJson() == InteractGroupInfo().toJson()) {
                IToast::showToast(QStringLiteral("暂无交流群"));
                return;
            }
            // Dismissed before the push, so the indicator does not stay over the page that is
            // presented.
            LoadingManager::dismiss();
            mobileHomePush(ports, QStringLiteral("/mobile_customer_interact"), QString(), ITransition::present);
        },
        [](BackCode, const QString &msg) { IToast::showToast(msg); });
}

// ---- MobileTabAIHomePage ----

MobileTabAIHomePage::MobileTabAIHomePage(QWidget *parent) : BaseStateful(parent) { setObjectName(QStringLiteral("MobileTabAIHomePage")); }

void MobileTabAIHomePage::registerPage()
{
    // Unlike the other AI pages this one takes no controller or ports, so the builder captures
    // nothing and creates a page that sets only its object name.
    IBuildPage::registerPage(QStringLiteral("/mobile_tab_ai_home"), [](const SendArguments &) { return new MobileTabAIHomePage(); });
}
