/*
 * Builds the playground's root page from a table of entries and decides what a tap on each one
 * does. The constructor makes one button per entry and gives it to a wrap that places items in
 * rows and watches their mouse events. A short press reaches the button, which logs the entry and
 * passes it to the dispatcher. The dispatcher handles the special keys and one tag itself and
 * sends everything else to the router. A longer movement becomes a drag, whose release the wrap
 * keeps from the button.
 */
#include "playground/test_home_page.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "common/utils/system_permission.h"
#include "playground/test_nav_pages.h"
#include "playground/test_playground.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/photos/i_photos.h"
#include "ui/pages/user_center/user/login_register/common/safe_auth_helper.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Distance in pixels, measured as |dx| + |dy|, at which a press turns into a drag. A move of (5,
// 3) gives 8 and starts one; (4, 3) gives 7 and is still a tap.
constexpr int kHomeDragStart = 8;

QString homeJsonText(const Json &j) { return QString::fromStdString(j.dump()); }

// The pointer form of any_cast yields null on a type mismatch instead of throwing, so a result of
// any type can be logged: PopArguments as JSON, another type by its name, and an empty result as
// "null".
QString homeResultText(const std::any &result)
{
    if (const auto *p = std::any_cast<PopArguments>(&result))
        return homeJsonText(p->toJson());
    return result.has_value() ? IRouter::typeNameOf(result) : QStringLiteral("null");
}

// The tag is stored twice, inside the routing arguments and on the entry itself, because open()
// tests cfg.tag while a routed page receives only cfg.args. The remark travels only in the
// arguments, which is how the two /custom_config entries differ for the page they open.
TestButtonCfg homeEntry(const QString &title, const QString &key, ITransition transition, const QString &remark = QString(),
                        const QString &tag = QString(), IParamsPtr params = IParams::empty(), const QString &message = QString())
{
    TestButtonCfg cfg;
    cfg.title = title;
    cfg.args = SendArguments(key, transition, FromWhere::none, remark, tag, std::move(params));
    cfg.message = message;
    cfg.tag = tag;
    return cfg;
}

// The yellow box of the sheet entry.
class HomeSheetBox : public QWidget {
public:
    // Only the height is fixed; the width is left to whatever hosts the box.
    explicit HomeSheetBox(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("testSheetBox"));
        setFixedHeight(200);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(path, QColor(Qt::yellow));
    }
};

} // namespace

// toStdString() converts to UTF-8, so the Chinese titles keep their characters in the logged JSON.
Json TestButtonCfg::toJson() const
{
    return Json{{"title", title.toStdString()}, {"args", args.toJson()}, {"message", message.toStdString()},
                {"tag", tag.toStdString()}};
}

// ---- TestReorderWrap ----

TestReorderWrap::TestReorderWrap(double itemWidth, int spacing, int runSpacing, int maxPerRow, QWidget *parent)
    : QWidget(parent), _itemWidth(itemWidth), _spacing(spacing), _runSpacing(runSpacing), _maxPerRow(std::max(1, maxPerRow))
{
    setObjectName(QStringLiteral("testReorderWrap"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// setParent() hides a widget, hence the show() afterwards. The event filter is what lets the wrap
// see presses on the item, and updateGeometry() tells the outer layout that the height may have
// grown by a row.
void TestReorderWrap::addItem(QWidget *item)
{
    item->setParent(this);
    item->installEventFilter(this);
    _items.append(item);
    item->show();
    place();
    updateGeometry();
}

// Indexes outside the list are ignored, since QList::move requires valid ones. The item is taken
// out and put back at its new place: with A B C D, moving 0 to 2 gives B C A D. The number of
// items is unchanged, so no updateGeometry() follows.
void TestReorderWrap::moveItem(int from, int to)
{
    if (from < 0 || from >= _items.size() || to < 0 || to >= _items.size())
        return;
    _items.move(from, to);
    place();
}

// Adds columns while one more item and its gap still fit, up to the maximum. With items of 200, a
// spacing of 10 and a width of 640, three need 620 and fit, while four need 830 and do not, so the
// result is 3. The 0.5 absorbs fractions in the item width. The result is at least 1, even when a
// single item is too wide, so slot() can divide by it.
int TestReorderWrap::perRow(int width) const
{
    int n = 1;
    while (n < _maxPerRow && (n + 1) * _itemWidth + n * _spacing <= width + 0.5)
        ++n;
    return n;
}

// Every row takes the height of the first item's size hint, so items are expected to be equally
// tall; the lower bound of 1 covers an item without a valid hint. For index 5 with four per row,
// the slot is row 1, column 1: with a width of 299 and a spacing of 10, x is 309 and y is h plus
// the run spacing.
QRect TestReorderWrap::slot(int index, int width) const
{
    const int n = perRow(width);
    const int row = index / n, col = index % n;
    const int h = _items.isEmpty() ? 0 : std::max(1, _items.first()->sizeHint().height());
    return QRect(int(col * (_itemWidth + _spacing)), row * (h + _runSpacing), int(_itemWidth), h);
}

int TestReorderWrap::slotAt(QPoint p) const
{
    // Each slot is widened by the gap to its right and below it, so a drop between two items
    // counts for the one before the gap.
    for (int i = 0; i < _items.size(); ++i)
        if (slot(i, width()).adjusted(0, 0, _spacing, _runSpacing).contains(p))
            return i;
    // A point outside all slots, such as below the last row or beyond the wrap's edge, counts as
    // the last place.
    return int(_items.size()) - 1;
}

int TestReorderWrap::heightForWidth(int w) const
{
    if (_items.isEmpty())
        return 0;
    // The last slot decides the height. QRect::bottom() is top + height - 1, hence the + 1.
    // Nineteen items at four per row fill five rows, giving five item heights and four run
    // spacings.
    return slot(int(_items.size()) - 1, w).bottom() + 1;
}

QSize TestReorderWrap::sizeHint() const
{
    // The preferred width is that of a full row: four items of 299 with three gaps of 10 make
    // 1226.
    const int w = int(_maxPerRow * _itemWidth + (_maxPerRow - 1) * _spacing);
    return QSize(w, heightForWidth(w));
}

void TestReorderWrap::resizeEvent(QResizeEvent *) { place(); }

void TestReorderWrap::place()
{
    // The item being dragged is left where the mouse has put it; otherwise a resize during a drag
    // would pull it back to its slot.
    for (int i = 0; i < _items.size(); ++i)
        if (_items[i] != _pressed || !_dragging)
            _items[i]->setGeometry(slot(i, width()));
}

// Sees the mouse events of each item before the item does. Returning true swallows an event, while
// falling through to the base class lets the button handle it, so presses and small movements
// still work as ordinary clicks.
bool TestReorderWrap::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<QWidget *>(watched);
    if (!item || !_items.contains(item))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            _pressed = item;
            // Positions are kept in the wrap's coordinates because the item itself moves during a
            // drag, which would shift its local coordinates under the mouse.
            _pressAt = mapFromGlobal(e->globalPosition().toPoint());
            // The point inside the item where it was grabbed. Taken at (12, 7), with the mouse
            // later at (300, 90) in the wrap, it puts the item's corner at (288, 83), so the item
            // does not jump to the pointer.
            _grabOffset = e->position().toPoint();
            _dragging = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (_pressed != item || !(e->buttons() & Qt::LeftButton))
            break;
        const QPoint at = mapFromGlobal(e->globalPosition().toPoint());
        if (!_dragging && (at - _pressAt).manhattanLength() >= kHomeDragStart) {
            _dragging = true;
            // Brings the item above its siblings, which would otherwise be painted over it when
            // they were added later.
            item->raise();
        }
        if (_dragging) {
            item->move(at - _grabOffset);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (_pressed != item || e->button() != Qt::LeftButton)
            break;
        // The drag state is copied and cleared before place() runs below; while it was still set,
        // place() would skip this item and leave it where it was dropped.
        const bool dragged = _dragging;
        _dragging = false;
        _pressed = nullptr;
        if (!dragged)
            break;
        // The list has not changed during the drag, so this is still the item's place before the
        // drop. Both indexes may be equal when it is dropped on its own slot.
        const int from = int(_items.indexOf(item));
        const int to = slotAt(mapFromGlobal(e->globalPosition().toPoint()));
        if (onReorder)
            onReorder(from, to);
        // Puts the items on their slots whatever the handler did, including when there is none or
        // it left the order alone; the dropped item then returns to its old place.
        place();
        // A drop is not a tap: the button below never hears of the release.
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- TestHomePage ----

QList<TestButtonCfg> TestHomePage::entries()
{
    const ITransition push = ITransition::push, present = ITransition::present;
    // Four characters repeated eight times, a 32-character message for the alert entry.
    const QString message = QStringLiteral("管理分类").repeated(8);
    return {
        homeEntry(QStringLiteral("横向/垂直滑动"), QStringLiteral("/test_h"), push),
        homeEntry(QStringLiteral("嵌套路由导航"), QStringLiteral("/test_c"), push, QStringLiteral("444"), QStringLiteral("4444")),
        homeEntry(QStringLiteral("自定义配置AAA"), QStringLiteral("/custom_config"), present, QStringLiteral("自定义配置AAA")),
        homeEntry(QStringLiteral("自定义配置BBB"), QStringLiteral("/custom_config"), present, QStringLiteral("自定义配置BBB")),
        homeEntry(QStringLiteral("嵌套路由弹窗(黄金分割屏)"), QStringLiteral("/test_nest1_v"), push, QString(), QString(),
                  playground::sampleProductParams(QStringLiteral("6666666666666"))),
        homeEntry(QStringLiteral("新增商品"), QStringLiteral("/hd_product_add"), push),
        homeEntry(QStringLiteral("新增商品"), QStringLiteral("/hd_product_add"), push),
        homeEntry(QStringLiteral("TextField"), QStringLiteral("/test_b"), present),
        homeEntry(QStringLiteral("电子秤测试"), QStringLiteral("/test_i"), present),
        // The desktop print settings: the key "/print_setting" has no page.
        homeEntry(QStringLiteral("打印设置"), QStringLiteral("/hd_print_setting"), present),
        homeEntry(QStringLiteral("副屏测试"), QStringLiteral("/test_j"), present),
        homeEntry(QStringLiteral("扫码"), QStringLiteral("/test_k"), present),
        homeEntry(QStringLiteral("跳转AppStore"), QStringLiteral("none"), push, QString(), QStringLiteral("AppStore")),
        homeEntry(QStringLiteral("NavigationBar"), QStringLiteral("/test_f"), present),
        homeEntry(QStringLiteral("时间"), QStringLiteral("/test_g"), present),
        homeEntry(QStringLiteral("Rx"), QStringLiteral("/test_d"), push),
        homeEntry(QStringLiteral("ICommonAlertView"), QStringLiteral("ICommonAlertView"), push, QString(),
                  QStringLiteral("ICommonAlertView"), IParams::empty(), message),
        homeEntry(QStringLiteral("iShowCommonSheet"), QStringLiteral("iShowCommonSheet"), push),
        homeEntry(QStringLiteral("SafeAuthHelper"), QStringLiteral("SafeAuthHelper"), push),
    };
}

// Sized so that four buttons fit in a row. At a screen width of 1350 it gives 1200 / 4 - 1 = 299;
// four of them with three gaps of 10 take 1226, within the 1330 left between the page's side
// margins.
double TestHomePage::buttonWidth(double screenWidth) { return (screenWidth - 150) / 4 - 1; }

// The special cases must come before the jump at the end, because their keys name actions and not
// routes. Each returns at once, so one tap has one effect.
void TestHomePage::open(const TestButtonCfg &cfg)
{
    const QString key = cfg.args.routerKey;
    if (key == QLatin1String("/test_nest1_v")) {
        TestNest1View::show(cfg.args);
        return;
    }
    if (key == QLatin1String("ICommonAlertView")) {
        ICommonAlertViewArgs alert;
        alert.title = cfg.title;
        alert.message = cfg.message;
        alert.leftTapAutoDismiss = false;
        alert.onPopInvokedResult = [](bool didPop, const std::any &result) {
            MineLogUtil::log(QStringLiteral("didPop didPop didPop: ") + (didPop ? QStringLiteral("true") : QStringLiteral("false")) +
                             QStringLiteral(", ") + homeResultText(result));
        };
        ICommonAlertView::show(alert);
        return;
    }
    if (key == QLatin1String("iShowCommonSheet")) {
        iShowCommonSheet(new HomeSheetBox());
        return;
    }
    if (key == QLatin1String("SafeAuthHelper")) {
        UserLoginSend send;
        send.way = UserEnterWay::loginOfPhonePassword;
        send.userAcctType = UserAcctType::phone;
        send.isCanBack = true;
        SafeAuthHelper::show([](const NCLogin &) {}, send);
        return;
    }
    // This entry is recognised by its tag; its key is just "none", which must not reach the
    // router.
    if (cfg.tag == QLatin1String("AppStore")) {
        SystemPermission::requestPermission([](bool granted) {
            if (granted)
                IPhotoPicker::pickerMultiFiles([](const QStringList &) {});
        });
        return;
    }
    IRouter::jumpToNextPage(cfg.args, NestNavID::appMain, [](const PopArguments &result) {
        MineLogUtil::log(QStringLiteral("返回的数据： ") + homeJsonText(result.toJson()));
    });
}

TestHomePage::TestHomePage(std::optional<double> screenWidth, QWidget *parent) : BaseStateless<BaseController>(QString(), parent)
{
    setObjectName(QStringLiteral("TestHomePage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    // Computed once, when the page is built. A later resize changes how many buttons stand in a
    // row, not their width.
    const double width = buttonWidth(playground::screenWidth(screenWidth));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the viewport, so the wrap is laid out anew on a resize and
    // can reduce its columns instead of being cut off.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(10, 10 + 20, 10, 10);
    _wrap = new TestReorderWrap(width, 10, 10, 4, body);
    // The drop handler does nothing: the entries keep their order.
    _wrap->onReorder = [](int, int) {};
    for (const TestButtonCfg &cfg : entries()) {
        // The lambda holds its own copy of the entry, because the list returned by entries() is
        // gone once the loop ends while the button can be tapped much later.
        _wrap->addItem(playground::button(cfg.title, [cfg] {
            MineLogUtil::log(QStringLiteral("test home tap: ") + homeJsonText(cfg.toJson()));
            open(cfg);
        }, width));
    }
    col->addWidget(_wrap);
    col->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll);
}

// Follows the wrap's current item order and leaves out items that are not ICustomButton.
QList<ICustomButton *> TestHomePage::buttons() const
{
    QList<ICustomButton *> out;
    for (QWidget *w : _wrap->items())
        if (auto *b = qobject_cast<ICustomButton *>(w))
            out << b;
    return out;
}
