/*
 * Builds playground pages that show how state moves between widgets: two areas fed by one logic
 * object, a parent and child that call each other, and bottom tabs that change a text. Each page
 * sets up its root column with stateColumn, puts a bar on top and adds its body below. The parent
 * and child share one controller object: each side stores its own callbacks there during
 * construction and looks up the other's when a button is tapped. Changed content is shown by
 * giving a TestTextSlot new text sets, so the slots must exist before the first rebuild.
 */
#include "playground/test_state_pages.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "playground/test_playground.h"
#include "router/i_router.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor kStateGreenAccent(0x69, 0xF0, 0xAE);
const QColor kStateOrangeAccent(0xFF, 0xAB, 0x40);
const QColor kStateOrange(0xFF, 0x98, 0x00);

// The style rule names the page's class, so the background does not spread to child widgets of
// other classes. Inside a constructor metaObject() reports the class being constructed, and a type
// selector matches derived classes too, so the rule also fits a page that is subclassed further.
// The colour is written as #rrggbb, which drops its alpha.
QVBoxLayout *stateColumn(QWidget *page, const QString &name, const QColor &background = IColors::c_background())
{
    page->setObjectName(name);
    // A QWidget subclass needs this attribute to paint a background that comes from a style sheet.
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("%1 { background: %2; }").arg(QString::fromLatin1(page->metaObject()->className()), background.name()));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    return col;
}

QWidget *stateBox(const QColor &color, QSize size, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setAttribute(Qt::WA_StyledBackground);
    // With no selector, this rule also reaches the widgets placed inside the box.
    box->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    // Kept as a property so that TestDPage::boxColor() can read the colour back without parsing
    // the style sheet.
    box->setProperty("boxColor", color);
    box->setFixedSize(size);
    return box;
}

// A picture in the bar that answers its own taps, so the bar's item handler never hears them.
class StateTapPicture : public QWidget {
public:
    StateTapPicture(const QString &asset, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent), _onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("testAddPicture"));
        auto *lay = new QHBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        IImageArgs args;
        args.size = QSizeF(22, 22);
        args.fileFormat = IFileFormat::svg;
        lay->addWidget(IImage::assetSvg(asset, args, this));
        setFixedSize(24, 24);
    }

protected:
    // Accepting the press keeps it from travelling up to the parent and makes this widget receive
    // the matching release.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        // The tap counts on release, and only inside the picture, so dragging off before letting
        // go cancels it.
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

// A tab mark drawn as a line drawing in a 24-unit square, in the strokes of the three-line menu
// mark: "house" or "person" (a person in a circle).
class StateTabIcon : public QWidget {
public:
    StateTabIcon(const QString &shape, QWidget *parent = nullptr) : QWidget(parent), _shape(shape)
    {
        setObjectName(QStringLiteral("tabIcon_") + shape);
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawing below is in 24-unit coordinates. At the 22-pixel size the scale is 22/24, so the
        // 2-unit pen comes out about 1.8 pixels wide.
        p.scale(width() / 24.0, height() / 24.0);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        if (_shape == QLatin1String("house")) {
            path.moveTo(3, 11);
            path.lineTo(12, 3);
            path.lineTo(21, 11);
            // The roof line passes x 5.5 at about y 8.8, so walls that start at y 9 meet it within
            // the stroke width.
            path.moveTo(5.5, 9);
            path.lineTo(5.5, 21);
            path.lineTo(18.5, 21);
            path.lineTo(18.5, 9);
            path.moveTo(10, 21);
            path.lineTo(10, 15);
            path.lineTo(14, 15);
            path.lineTo(14, 21);
        } else {
            // Any shape other than "house" lands here. The circle spans 2 to 22, and half the pen
            // adds one unit on each side, so the stroke stays inside the 24-unit square.
            path.addEllipse(QPointF(12, 12), 10, 10);
            path.addEllipse(QPointF(12, 9.5), 3.5, 3.5);
            // The shoulders start about 9.8 units from the centre, just within the radius of 10,
            // so their ends merge with the circle's stroke.
            path.moveTo(5.6, 19.4);
            path.cubicTo(7, 16.4, 9.3, 15, 12, 15);
            path.cubicTo(14.7, 15, 17, 16.4, 18.4, 19.4);
        }
        p.drawPath(path);
    }

private:
    QString _shape;
};

} // namespace

// ---- TestDPage ----

TestDPage::TestDPage(const SendArguments &, QWidget *parent) : BaseStateful(parent)
{
    // A TestLogic that is already registered is reused, so the page opens with the count that
    // object holds; otherwise a new one is registered.
    _logic = DI::isRegistered<TestLogic>() ? DI::find<TestLogic>() : DI::put<TestLogic>();
    QVBoxLayout *col = stateColumn(this, QStringLiteral("TestDPage"));
    col->addWidget(playground::pageBar({.title = QStringLiteral("D Page"), .background = IColors::c_background()}, this));
    auto *body = new QVBoxLayout();
    body->setContentsMargins(8, 0, 8, 0);
    body->addSpacing(40);
    auto *row = new QHBoxLayout();
    for (int area = 0; area < 2; ++area) {
        auto *holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("countArea%1").arg(area));
        auto *c = new QVBoxLayout(holder);
        c->setContentsMargins(40, 0, 0, 0);
        c->setSpacing(0);
        _texts[area] = new TestTextSlot({}, {}, holder);
        c->addWidget(_texts[area]);
        c->addSpacing(10);
        row->addWidget(holder);
        // Must follow the text slot's creation and its place in the layout: buildArea() writes to
        // the slot, finds the holder through it and appends the first box below.
        buildArea(area);
    }
    row->addStretch(1);
    body->addLayout(row);
    body->addSpacing(100);
    auto *buttonRow = new QHBoxLayout();
    buttonRow->setContentsMargins(40, 0, 0, 0);
    // The value changes before the update is announced, because the second area reads the count
    // when "count" arrives. From 4, updateCount gets 5, and the second area then reads the new
    // value; in the reverse order it would be rebuilt with 4.
    buttonRow->addWidget(playground::button(QStringLiteral("Rx更新状态"), [this] {
        _logic->updateCount(_logic->count() + 1);
        _logic->update({QStringLiteral("count")});
    }, 120), 0, Qt::AlignLeft);
    body->addLayout(buttonRow);
    body->addStretch(1);
    col->addLayout(body, 1);

    // The first area follows the value; the second only the controller's update of "count".
    connect(&_logic->count, &RxBase::changed, this, [this] { buildArea(0); });
    // Passing this as the context ends the connection with the page, which matters because the
    // logic object can be older than the page and outlive it.
    connect(_logic, &TestLogic::updated, this, [this](const QString &id) {
        if (id == QLatin1String("count"))
            buildArea(1);
    });
}

// Each rebuild makes a box of a new random colour, so a colour change shows which area was rebuilt
// even when the number alone would not tell.
void TestDPage::buildArea(int area)
{
    _texts[area]->setSets({TextSet::normal(QStringLiteral("计数：%1").arg(_logic->count()), {.fontSize = IFontSize::s32})});
    QWidget *holder = _texts[area]->parentWidget();
    QWidget *fresh = stateBox(IColors::randomColor(), QSize(120, 120), holder);
    if (_boxes[area]) {
        // The new box takes the old one's layout position; the returned item and the old widget
        // are then deleted separately.
        delete holder->layout()->replaceWidget(_boxes[area], fresh);
        delete _boxes[area];
    } else {
        holder->layout()->addWidget(fresh);
    }
    _boxes[area] = fresh;
}

QColor TestDPage::boxColor(int area) const { return _boxes[area] ? _boxes[area]->property("boxColor").value<QColor>() : QColor(); }

// ---- TestEPage and TestChildView ----

TestChildView::TestChildView(const QString &text, std::shared_ptr<TestChildController> controller,
                             std::function<void(const QString &)> childCallFather2, QWidget *parent)
    : BaseStateful(parent), _controller(std::move(controller)), _second(std::move(childCallFather2)), _shown(text)
{
    setObjectName(QStringLiteral("TestChildView"));
    // The callback is stored in the shared controller, which can outlive this view, so it holds a
    // guarded pointer. A call after the view is gone still logs the value, then returns.
    QPointer<TestChildView> self(this);
    _controller->fatherCallChild = [self](const QString &value) {
        MineLogUtil::log(QStringLiteral("fatherArg fatherArg fatherArg: ") + value);
        if (!self)
            return;
        self->_shown = value;
        self->rebuildText();
    };
    _controller->name = QStringLiteral("888888");
    // The parent calls this with 22 and gets "11-22".
    _controller->indexName = [](int index) { return QStringLiteral("11-") + QString::number(index); };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 0, 0);
    QWidget *box = stateBox(kStateGreenAccent, QSize(200, 200), this);
    auto *c = new QVBoxLayout(box);
    c->setContentsMargins(0, 0, 0, 0);
    // One tap reaches the parent by two routes: first the callback in the shared controller, then
    // the one passed to the constructor. Each carries its own random number, and an empty callback
    // is skipped.
    _button = new ICustomButton({.text = QStringLiteral("子件调父件方法"), .backgroundColors = {kStateOrange},
                                 .borderColor = kStateOrange, .width = 150, .height = 40, .onTap = [this] {
                                     const QString first = Helper::randomNumberToString();
                                     if (_controller->childCallFather)
                                         _controller->childCallFather(first);
                                     const QString second = Helper::randomNumberToString();
                                     if (_second)
                                         _second(second);
                                 }},
                                box);
    _button->setFixedSize(150, 40);
    c->addWidget(_button, 0, Qt::AlignLeft);
    c->addSpacing(20);
    _text = new TestTextSlot({}, {.whatText = WhatText::rich}, box);
    c->addWidget(_text);
    c->addStretch(1);
    outer->addWidget(box, 0, Qt::AlignLeft);
    // Fills the slot that was created empty above; rebuildText() uses _text without a null check,
    // so it cannot run earlier.
    rebuildText();
}

void TestChildView::rebuildText()
{
    _text->setSets({TextSet::normal(QStringLiteral("子件：")), TextSet::normal(_shown, {.color = IColors::c_text_red()})});
}

TestEPage::TestEPage(QWidget *parent) : BaseStateful(parent)
{
    QVBoxLayout *col = stateColumn(this, QStringLiteral("TestEPage"));
    col->addWidget(playground::pageBar({.title = QStringLiteral("父组件与子组件通信")}, this));
    QPointer<TestEPage> self(this);
    // Set before the child is created. The child's constructor fills other fields of the same
    // controller and leaves this one alone.
    _controller->childCallFather = [self](const QString &value) {
        MineLogUtil::log(QStringLiteral("childArg1 childArg1 childArg1: ") + value);
        if (!self)
            return;
        self->_father1 = value;
        self->rebuildText();
    };

    auto *top = new QVBoxLayout();
    top->setContentsMargins(20, 20, 0, 0);
    QWidget *box = stateBox(kStateGreenAccent, QSize(200, 200), this);
    auto *c = new QVBoxLayout(box);
    c->setContentsMargins(0, 0, 0, 0);
    // The callbacks are looked up at tap time, since the child that fills them is created further
    // down. A missing name is logged as "null".
    _button = new ICustomButton({.text = QStringLiteral("父件调子件方法"), .backgroundColors = {kStateOrangeAccent},
                                 .borderColor = kStateOrangeAccent, .width = 150, .height = 40, .onTap = [this] {
                                     const QString value = Helper::randomNumberToString();
                                     if (_controller->fatherCallChild)
                                         _controller->fatherCallChild(value);
                                     MineLogUtil::log(QStringLiteral("builder name: ") + _controller->name.value_or(QStringLiteral("null")));
                                     if (_controller->indexName)
                                         MineLogUtil::log(QStringLiteral("idxName idxName: ") + _controller->indexName(22));
                                 }},
                                box);
    _button->setFixedSize(150, 40);
    c->addWidget(_button, 0, Qt::AlignLeft);
    c->addSpacing(20);
    _text = new TestTextSlot({}, {.whatText = WhatText::rich}, box);
    c->addWidget(_text);
    c->addStretch(1);
    top->addWidget(box, 0, Qt::AlignLeft);
    col->addLayout(top);
    // The child gets the same controller, plus a direct callback that feeds the second row;
    // childCallFather feeds the first.
    _child = new TestChildView(_childText, _controller, [self](const QString &value) {
        MineLogUtil::log(QStringLiteral("childArg2 childArg2 childArg2: ") + value);
        if (!self)
            return;
        self->_father2 = value;
        self->rebuildText();
    }, this);
    col->addWidget(_child, 0, Qt::AlignLeft);
    col->addStretch(1);
    rebuildText();
}

void TestEPage::rebuildText()
{
    const QColor red = IColors::c_text_red();
    // The line break inside the third set puts both rows into one text, so a change to either
    // value rebuilds both.
    _text->setSets({TextSet::normal(QStringLiteral("父件1：")), TextSet::normal(_father1, {.color = red}),
                    TextSet::normal(QStringLiteral("\n父件2：")), TextSet::normal(_father2, {.color = red})});
}

// ---- TestAPage ----

QString TestAPage::tabText(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Home");
    case 1: return QStringLiteral("Profile");
    // The two bottom tabs pass 0 and 1, so this covers any other index.
    default: return QStringLiteral("Unknown");
    }
}

TestAPage::TestAPage(const SendArguments &arguments, QWidget *parent) : BaseStateful(parent)
{
    QVBoxLayout *col = stateColumn(this, QStringLiteral("TestAPage"));
    NavigationBarArgs bar;
    bar.titleText = QStringLiteral("分屏设置");
    bar.transition = arguments.transition;
    bar.backgroundColor = IColors::c_main_default();
    bar.tails = {NavBarItem{QStringLiteral("add"),
                            static_cast<QWidget *>(new StateTapPicture(QStringLiteral("icon_add"),
                                                                       [] { MineLogUtil::log(QStringLiteral("tag tag 22:")); })),
                            std::nullopt, BarItemType::tail},
                 NavBarItem{QStringLiteral("save"), QStringLiteral("保存"), std::nullopt, BarItemType::tail}};
    // Receives the tag of the tapped item, such as "save"; the add picture logs through its own
    // handler instead.
    bar.tailCallback = [](const QString &tag) { MineLogUtil::log(QStringLiteral("tag tag: ") + tag); };
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));

    _content = new TestTextSlot({TextSet::normal(tabText(0))}, {.textAlign = Qt::AlignHCenter}, this);
    col->addStretch(1);
    col->addWidget(_content);
    col->addStretch(1);
    auto *tabs = new QWidget(this);
    tabs->setObjectName(QStringLiteral("testBottomTabs"));
    IWidgetUtil::fillBackground(tabs, Qt::white);
    auto *row = new QHBoxLayout(tabs);
    row->setContentsMargins(0, 4, 0, 4);
    const QStringList labels{QStringLiteral("Home"), QStringLiteral("Profile")};
    const QStringList icons{QStringLiteral("house"), QStringLiteral("person")};
    // Labels, icons and the cases of tabText() are matched by index, so a new tab needs an entry
    // in all three, in the same order.
    for (int i = 0; i < labels.size(); ++i) {
        auto *b = new ICustomButton({.text = labels[i], .icon = new StateTabIcon(icons[i]), .iconPosition = IconPosition::top,
                                     .spacing = 2, .backgroundColors = {Qt::white}, .borderColor = QColor(Qt::transparent),
                                     .height = 56, .onTap = [this, i] { select(i); }},
                                    tabs);
        b->setObjectName(QStringLiteral("tab_") + labels[i]);
        row->addWidget(b, 1);
        _tabs << b;
    }
    col->addWidget(tabs);
}

void TestAPage::select(int index)
{
    _tab = index;
    _content->setSets({TextSet::normal(tabText(index))});
}

QString TestAPage::shownText() const { return _content->plainText(); }

// ---- TestFPage ----

TestFPage::TestFPage(QWidget *parent) : BaseStateful(parent)
{
    QVBoxLayout *col = stateColumn(this, QStringLiteral("TestFPage"));
    // The 2 matches the number of labels given to the tab bar below; change them together.
    _tabs = new ITabController(2, 0, this);
    NavigationBarArgs bar;
    bar.titleText = QStringLiteral("FF Page");
    bar.transition = ITransition::present;
    auto *tabBar = new ITabBar({.controller = _tabs, .tabs = ITextTab::of({QStringLiteral("进货"), QStringLiteral("盘点")})});
    bar.title = tabBar;
    bar.tails = {NavBarItem{QStringLiteral("done"), QStringLiteral("完成"), std::nullopt, BarItemType::tail},
                 NavBarItem{QStringLiteral("done"), QStringLiteral("完成66"), std::nullopt, BarItemType::tail}};
    col->addWidget(IAppBar::navigationBar([](const QString &) { IRouter::pop(); }, bar, this));
    col->addSpacing(20);
    col->addStretch(1);
}

// ---- bar-only pages ----

TestBarOnlyPage::TestBarOnlyPage(const QString &name, const QString &title, QWidget *parent) : BaseStateful(parent)
{
    // The name becomes the object name, which tells apart pages that share this class.
    QVBoxLayout *col = stateColumn(this, name);
    col->addWidget(playground::pageBar({.title = title}, this));
    col->addSpacing(20);
    col->addStretch(1);
}
