/*
 * Assembles the top bar out of nested widgets and routes its clicks. A page's request becomes a
 * set of arguments, from which a rounded box is filled with a window strip above a navigation
 * strip, each present or not according to the style. Lead and tail presses go back to the page as
 * a tag, while the window buttons act on the window itself, except that closing first asks for
 * confirmation. The confirmation function is the one piece of state kept here between calls; while
 * it is empty, a built-in dialog is used.
 */
#include "ui/component/bar/i_app_bar.h"

#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"
#include "common/style/i_colors.h"
#include "common/utils/i_debounce.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/view/router/navigator_view.h"
#include "ui/view/base/base_page.h"
#include "ui/base/size_adapt.h"
#include "ui/component/bar/bar_paint.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_box_decoration.h"
#include "ui/component/text/i_common_text_view.h"
#include "common/i18n/i18n_text.h"
#include "ui/view/helper_center/window_helper.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWindow>
#include <cmath>

namespace {

// ---- the bar's background ----

// The background is rounded at all corners; the outline, when it has a radius, clips the whole bar
// (the window buttons' hover fill included) to rounded top corners.
class BarBox : public QWidget {
public:
    // The two radii are independent: radius shapes the painted background, outlineRadius the mask.
    // An outlineRadius of 0 leaves the widget unmasked, which navigationBarFullCustom relies on.
    BarBox(QColor color, double radius, double outlineRadius, QWidget *parent)
        : QWidget(parent), _color(color), _radius(radius), _outlineRadius(outlineRadius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(IBoxDecoration::roundedPath(QRectF(rect()), IBoxDecoration::borderRadius(ICorner::all, _radius)), _color);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        if (_outlineRadius <= 0)
            return;
        const QPainterPath outline =
            IBoxDecoration::roundedPath(QRectF(rect()), IBoxDecoration::borderRadius(ICorner::onlyTop, _outlineRadius));
        // The mask is in widget coordinates, so it has to be rebuilt at each new size; a stale one
        // would cut off a bar that has grown. It also clips child widgets, which the painted
        // background alone can't do.
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }

private:
    QColor _color;
    double _radius;
    double _outlineRadius;
};

// ---- window tool strip ----

class WinDragArea : public QWidget {
public:
    // Turns a press followed by a small movement into a window move run by the system, and a
    // double click into the maximise toggle.
    explicit WinDragArea(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("winDragArea")); }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // Kept in global coordinates, so the distance measured later doesn't depend on where the
        // widget lies.
        if (e->button() == Qt::LeftButton)
            _pressPos = e->globalPosition();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // A null position means that no press is waiting to become a drag, either because none
        // began here or because the move has already been handed over.
        if (!(e->buttons() & Qt::LeftButton) || _pressPos.isNull())
            return;
        // Horizontal and vertical distance are added: 1 right and 1 down gives 2 and is still a
        // click, 2 right and 1 down gives 3 and starts the move.
        if ((e->globalPosition() - _pressPos).manhattanLength() < 3)
            return;
        // Cleared before the system takes over, because the release may then never reach this
        // widget. Otherwise further move events of the same drag would ask for the move again.
        _pressPos = QPointF();
        // The drag area is a child widget, so the native handle is taken from its top-level
        // window. It is null until that window has been created natively.
        if (QWindow *w = window()->windowHandle())
            w->startSystemMove();
    }
    void mouseReleaseEvent(QMouseEvent *) override { _pressPos = QPointF(); }
    // The second press of a double click arrives here and not in mousePressEvent, so it records no
    // position and can't start a move of the window just toggled.
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            IAppBar::toggleMaximize();
    }

private:
    QPointF _pressPos;
};

// ---- lead and tail buttons ----

class LeadTailButton : public QWidget {
public:
    // Takes over the child as its own and shows it; a null child gives an empty button that still
    // takes taps. isFirstSide marks the button at the bar's outer edge, whose content keeps the
    // side padding instead of being centred.
    LeadTailButton(BarItemType type, QWidget *child, std::function<void()> onTap, bool isFirstSide, double width,
                   QWidget *parent)
        : QWidget(parent), _type(type), _child(child), _onTap(std::move(onTap)), _firstSide(isFirstSide)
    {
        setFixedSize(int(std::lround(width)), int(IAppBar::leadTailHeight));
        setCursor(Qt::PointingHandCursor);
        if (_child) {
            _child->setParent(this);
            // Lets clicks on the icon or text reach this button, which owns the ripple and the
            // callback.
            _child->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Needed because setParent hides a widget.
            _child->show();
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (!_child)
            return;
        const int pad = int(IAppBar::leadTailPadding);
        // The child keeps to the room beside the padding; what is wider is cut.
        const QSize s = _child->sizeHint().boundedTo(QSize(std::max(0, width() - (_firstSide ? pad : 0)), height()));
        // With a width of 50 and an 18-wide icon, the centred x is 16. On the outer side a 30-wide
        // text starts at 16 for a lead, and at 50 - 16 - 30 = 4 for a tail, so its right edge
        // keeps the 16 pixels of padding.
        int x = (width() - s.width()) / 2;
        if (_firstSide)
            x = _type == BarItemType::tail ? width() - pad - s.width() : pad;
        _child->setGeometry(x, (height() - s.height()) / 2, s.width(), s.height());
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // The base class ignores the event, so other buttons' presses travel on to the parent.
        if (e->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(e);
        _ripple.press(e->position());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // Comes before the position test, so the ripple is also released when the pointer was
        // dragged off the button, which cancels the tap.
        _ripple.release();
        if (!rect().contains(e->position().toPoint()))
            return;
        // Runs a copy, because the callback may close the page and delete this button together
        // with _onTap. Touch no member after the call.
        const auto onTap = _onTap;
        if (onTap)
            onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPainterPath shape;
        shape.addRect(rect());
        _ripple.paint(p, shape);
    }

private:
    BarItemType _type;
    // Becomes null if the child is deleted elsewhere; resizeEvent tests it for that reason.
    QPointer<QWidget> _child;
    std::function<void()> _onTap;
    bool _firstSide;
    TouchRipple _ripple{this};
};

QWidget *emptyBox(double width, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setFixedSize(int(std::lround(width)), int(IAppBar::leadTailHeight));
    return w;
}

// ---- the default exit confirmation ----

IAppBar::ExitAlert &exitAlert()
{
    // Created on first use and handed out by reference, so setExitAlert and confirmExit work on
    // the same function. It starts empty, which selects the default dialog.
    static IAppBar::ExitAlert a;
    return a;
}

// Builds the box by hand and shows it as a dialog on the main navigator. It returns without
// waiting for an answer; the result comes only through confirmed, from the confirm button.
void defaultExitAlert(const QString &title, const QString &message, std::function<void()> confirmed)
{
    Navigator *nav = IRouter::navigatorOf(NestNavID::appMain);
    // Without a navigator the request is logged and dropped: confirmed isn't called, so the
    // program keeps running.
    if (!nav) {
        MineLogUtil::log(QStringLiteral("没有主导航，无法显示退出确认"), QString(), true);
        return;
    }
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("exitAlert"));
    box->setFixedSize(360, 190);
    box->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the object name set above. Without that selector the white background
    // and the radius would spread to the texts and buttons inside.
    box->setStyleSheet(QStringLiteral("#exitAlert{background:white;border-radius:8px;}"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(24, 20, 24, 20);
    v->setSpacing(12);
    v->addWidget(new ICommonText(TextSet::navigationTitle(title), {.textAlign = Qt::AlignHCenter}, box));
    v->addWidget(new ICommonText(TextSet::normal(message), {.textAlign = Qt::AlignHCenter}, box), 1);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // The button callbacks hold this guarded pointer and not the raw box, so one that runs after
    // the box is gone finds null and does nothing.
    QPointer<QWidget> guard(box);
    auto close = [guard] {
        if (Route *r = guard ? Route::of(guard) : nullptr)
            if (r->navigator())
                r->navigator()->pop();
    };
    auto *cancel = new ICustomButton({.text = iTr(QStringLiteral("取消")), .backgroundColors = {Qt::white},
                                      .borderColor = IColors::c_border_color(), .height = 44, .onTap = close},
                                     box);
    cancel->setObjectName(QStringLiteral("exitCancel"));
    // The dialog is popped first and confirmed runs after it. confirmed is captured by value
    // because this function has long returned by then; an empty one just closes the dialog.
    auto *ok = new ICustomButton({.text = iTr(QStringLiteral("确定")), .height = 44, .onTap = [close, confirmed] {
                                      close();
                                      if (confirmed)
                                          confirmed();
                                  }},
                                 box);
    ok->setObjectName(QStringLiteral("exitConfirm"));
    row->addWidget(cancel);
    row->addWidget(ok);
    v->addLayout(row);
    nav->showDialog(box, {});
}

} // namespace

// ---- NavBarItem ----

Json NavBarItem::toJson() const
{
    // Stays JSON null for an item that was never set. A text gives its own words, a control its
    // class name such as "QLabel", and a null control an empty string.
    Json itemJson;
    if (const QString *t = std::get_if<QString>(&item))
        itemJson = t->toStdString();
    else if (QWidget *const *w = std::get_if<QWidget *>(&item))
        itemJson = *w ? std::string((*w)->metaObject()->className()) : std::string();
    // key is written as null in every case. The colour goes out as a number in ARGB order, so
    // opaque red is 0xffff0000, or 4294901760.
    return Json{{"key", Json()},
                {"tag", tag.toStdString()},
                {"item", itemJson},
                {"textColor", textColor ? Json(textColor->rgba()) : Json()},
                {"type", enumName(type).toStdString()}};
}

// ---- window buttons ----

WinControlButton::WinControlButton(QString iconName, std::function<void()> onTap, QColor hoverBackground,
                                   QColor hoverIcon, QWidget *parent)
    : QWidget(parent), _icon(std::move(iconName)), _onTap(std::move(onTap)), _hoverBg(hoverBackground),
      _hoverIcon(hoverIcon), _anim(new QVariantAnimation(this))
{
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    _anim->setDuration(kHoverMs);
    // Each animation step stores the fade level from 0 to 1 and asks for a repaint; paintEvent
    // reads the level through currentBackground.
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _hoverLevel = v.toDouble();
        update();
    });
}

// Scales the hover colour's own alpha by the fade level, so a translucent colour never gets denser
// than it was given: alpha 0.15 at level 0.5 gives 0.075.
QColor WinControlButton::currentBackground() const
{
    QColor c = _hoverBg;
    c.setAlphaF(c.alphaF() * _hoverLevel);
    return c;
}

// Follows the hover flag and not the fade level, so the icon changes colour at once while the
// background is still fading in.
QColor WinControlButton::currentIconColor() const
{
    return _hovered ? _hoverIcon : QColor(0, 0, 0, IColors::alphaOf(0.54));
}

// Runs the callback with no check of hover or position, so it can also be called without a mouse
// event. The copy keeps the function alive if the callback deletes this button.
void WinControlButton::tap()
{
    const auto onTap = _onTap;
    if (onTap)
        onTap();
}

void WinControlButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (_hoverLevel > 0)
        p.fillRect(rect(), currentBackground());
    // In the 44 by 32 button the 16-pixel icon starts at x 14 and y 8.
    barpaint::icon(p, _icon, QRectF(width() / 2.0 - 8, height() / 2.0 - 8, 16, 16), currentIconColor());
}

void WinControlButton::enterEvent(QEnterEvent *)
{
    _hovered = true;
    _anim->stop();
    // Continues from the present level. After a leave that is 0, so a fresh entry runs through the
    // whole fade.
    _anim->setStartValue(_hoverLevel);
    _anim->setEndValue(1.0);
    _anim->start();
}

void WinControlButton::leaveEvent(QEvent *)
{
    _hovered = false;
    // Has to stop before the level is reset, or the next step of a running fade would bring the
    // background back with the pointer gone.
    _anim->stop();
    _hoverLevel = 0; // back to transparent at once
    update();
}

void WinControlButton::mouseReleaseEvent(QMouseEvent *e)
{
    // Qt keeps sending the mouse to the widget that was pressed, so a release can lie outside it;
    // moving off the button before letting go cancels the tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        tap();
}

WindowsControlButtons::WindowsControlButtons(std::function<void()> onClose, QWidget *parent) : QWidget(parent)
{
    // fromRgba keeps the alpha in the top byte (0x26, or 38 of 255). The plain QColor constructor
    // from a QRgb would drop it and give an opaque grey.
    const QColor grey = QColor::fromRgba(0x26646464); // translucent grey
    _min = new WinControlButton(QStringLiteral("icon_win_minimize"), [] { WindowHelper::minimize(); }, grey,
                                IColors::c_black(), this);
    _max = new WinControlButton(QStringLiteral("icon_win_maximize"), [] { IAppBar::toggleMaximize(); }, grey,
                                IColors::c_black(), this);
    // Only the close action comes from the caller, so that it can ask first; the other two act on
    // the window directly.
    _close = new WinControlButton(QStringLiteral("icon_win_close"), std::move(onClose), QColor(Qt::red),
                                  IColors::c_white(), this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_min);
    row->addWidget(_max);
    row->addWidget(_close);
    // 3 times 44 gives 132 by 32 pixels, the same height as the window strip that holds the row.
    setFixedSize(3 * WinControlButton::kWidth, WinControlButton::kHeight);
}

// ---- IAppBar ----

double IAppBar::appBarHeight()
{
    // 32 + 50 = 82, the height of a bar with both strips. It takes no account of a style that
    // shows only one.
    const double total = winSysToolBarHeight + winNavBarHeight;
    MineLogUtil::log(QStringLiteral("appBar总高：") + QString::number(total) + QStringLiteral(", topBarHeight: ") +
                     QString::number(winSysToolBarHeight));
    return total;
}

// Shared by the maximise button and the drag area's double click. The state is read at the moment
// of the call, not remembered here.
void IAppBar::toggleMaximize()
{
    if (WindowHelper::isMaximized)
        WindowHelper::unmaximize();
    else
        WindowHelper::maximize();
}

// Replaces the earlier function; passing an empty one brings the default dialog back.
void IAppBar::setExitAlert(ExitAlert alert) { exitAlert() = std::move(alert); }

// The close button ends here. Nothing quits in this method itself: manualExit is wrapped in
// confirmed, and whichever alert is shown decides whether to call it.
void IAppBar::confirmExit()
{
    const QString title = iTr(QStringLiteral("Saffel提醒"));
    const QString message = iTr(QStringLiteral("确认退出VelmoraAI零售？"));
    auto confirmed = [] { Helper::manualExit(); };
    if (exitAlert())
        exitAlert()(title, message, confirmed);
    else
        defaultExitAlert(title, message, confirmed);
}

// Gives one of three results: nullptr, a bare strip that only holds its height, or the full strip
// with drag area and buttons. Callers have to test for nullptr unless they pass a style that rules
// it out.
QWidget *IAppBar::winSysToolBar(AppBarStyle style, QWidget *parent)
{
    if (style == AppBarStyle::onlyNavBar)
        return nullptr;
    auto *strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("winSysToolBar"));
    strip->setFixedHeight(int(winSysToolBarHeight));
    if (style == AppBarStyle::normalStateOrWinSysToolNull) {
        // The bare strip lets the mouse through to whatever lies beneath it.
        strip->setAttribute(Qt::WA_TransparentForMouseEvents);
        return strip;
    }
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch gives the drag area all the width that the buttons leave.
    row->addWidget(new WinDragArea(strip), 1);
    row->addWidget(new WindowsControlButtons([] { IAppBar::confirmExit(); }, strip));
    return strip;
}

QWidget *IAppBar::layoutLeadTailButton(BarItemType type, QWidget *child, std::function<void()> onTap, bool isFirstSide,
                                       std::optional<double> leadTailWidth, QWidget *parent)
{
    // With no width given the button is 50 wide, the navigation strip's height. The new button
    // becomes the child's owner.
    return new LeadTailButton(type, child, std::move(onTap), isFirstSide, leadTailWidth.value_or(winNavBarHeight), parent);
}

// Stacks the strips the style asks for and fills the navigation strip from left to right: lead,
// title, tails. Widgets passed in args are reparented into the bar and are deleted with it, so a
// caller mustn't use them in a second bar.
QWidget *IAppBar::navigationBar(std::function<void(const QString &)> leadCallback, NavigationBarArgs args, QWidget *parent)
{
    const double ltw = args.leadTailWidth.value_or(winNavBarHeight);
    // A given radius serves both background and outline, and 0 then means square corners and no
    // mask. Without one, the background takes a plain 8 and the outline 8 passed through
    // SizeAdapt.
    auto *bar = new BarBox(args.backgroundColor.value_or(IColors::c_background()), args.radius.value_or(8),
                           args.radius.value_or(SizeAdapt::iw(8)), parent);
    bar->setObjectName(QStringLiteral("appBar"));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (QWidget *strip = winSysToolBar(args.appBarStyle, bar))
        column->addWidget(strip);
    // Adds up to 32 for the window strip alone, 50 for the navigation strip alone and 82 for both.
    double height = args.appBarStyle == AppBarStyle::onlyNavBar ? 0 : winSysToolBarHeight;
    if (args.appBarStyle != AppBarStyle::onlyWinSysToolBar) {
        height += winNavBarHeight;
        auto *nav = new QWidget(bar);
        nav->setObjectName(QStringLiteral("navBar"));
        nav->setFixedHeight(int(winNavBarHeight));
        auto *row = new QHBoxLayout(nav);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Both sides get this same width, whatever they hold, so the title between them stays in
        // the middle of the bar. At a button width of 50, three tails give 154 and none gives 54,
        // since at least one place is counted.
        const int sideW = int(std::lround(std::max<qsizetype>(1, args.tails.size()) * ltw + 4));

        // Lead.
        auto *left = new QWidget(nav);
        left->setObjectName(QStringLiteral("navLeft"));
        left->setFixedWidth(sideW);
        auto *leftRow = new QHBoxLayout(left);
        leftRow->setContentsMargins(0, 0, 0, 0);
        QWidget *lead = args.leading;
        // A custom leading control replaces the whole default button: leadIconStyle has no effect
        // on it and leadCallback isn't wired to it.
        if (lead) {
            lead->setParent(left);
        } else {
            // An explicit style wins. Otherwise the transition chooses: present gets the close
            // icon, none gets no icon, and the rest get back.
            const LeadIconStyle style = args.leadIconStyle.value_or(
                args.transition == ITransition::present ? LeadIconStyle::close
                : args.transition == ITransition::none  ? LeadIconStyle::none
                                                        : LeadIconStyle::back);
            // Stays null for the style none. The button is still made, so the space is kept, and a
            // tap only writes a log line.
            QWidget *icon = nullptr;
            if (style == LeadIconStyle::close)
                icon = IImage::mineClose(IColors::c_text_black(), QSizeF(18, 18));
            else if (style == LeadIconStyle::back)
                icon = IImage::mineBack(IColors::c_text_black(), QSizeF(18, 18));
            auto cb = leadCallback;
            lead = layoutLeadTailButton(BarItemType::lead, icon, [style, cb] {
                if (style == LeadIconStyle::none) {
                    MineLogUtil::log(QStringLiteral("没有按钮哦, 点击无效"));
                    return;
                }
                const QString tag = style == LeadIconStyle::close ? QStringLiteral("close") : QStringLiteral("back");
                MineLogUtil::log(QStringLiteral("点击导航的tag：") + tag);
                if (cb)
                    cb(tag);
            }, true, ltw, left);
            lead->setObjectName(QStringLiteral("navLead"));
            // Makes the chosen style readable from outside as a dynamic property, as the button
            // itself doesn't store it.
            lead->setProperty("leadIconStyle", enumName(style));
        }
        leftRow->addWidget(lead, 0, Qt::AlignLeft | Qt::AlignVCenter);
        leftRow->addStretch(1);
        row->addWidget(left);

        // Title.
        // A given title keeps its own size, centred in the free width; the text title spans it.
        QWidget *title = args.title;
        Qt::Alignment titleAlign = Qt::AlignCenter;
        if (title) {
            title->setParent(nav);
        } else {
            title = new ICommonText(TextSet::navigationTitle(args.titleText),
                                    {.textAlign = Qt::AlignHCenter, .maxLines = 1}, nav);
            // With no horizontal flag the layout stretches the text over the full cell, and its
            // own AlignHCenter then centres the words.
            titleAlign = Qt::AlignVCenter;
        }
        title->setObjectName(QStringLiteral("navTitle"));
        row->addWidget(title, 1, titleAlign);

        // Tails.
        auto *right = new QWidget(nav);
        right->setObjectName(QStringLiteral("navRight"));
        right->setFixedWidth(sideW);
        auto *rightRow = new QHBoxLayout(right);
        rightRow->setContentsMargins(0, 0, 0, 0);
        rightRow->setSpacing(0);
        // Pushes the tails against the right edge when they don't fill the side.
        rightRow->addStretch(1);
        if (args.tails.isEmpty()) {
            QWidget *none = emptyBox(winNavBarHeight, right);
            none->setObjectName(QStringLiteral("navTailsEmpty"));
            rightRow->addWidget(none);
        }
        for (int i = 0; i < args.tails.size(); ++i) {
            const NavBarItem &t = args.tails.at(i);
            QWidget *visible = nullptr;
            if (const QString *text = std::get_if<QString>(&t.item)) {
                // Made without a parent; layoutLeadTailButton below adopts it, as it does a
                // control passed in.
                visible = new ICommonText(TextSet::normal(*text, {.color = t.textColor.value_or(IColors::c_text_black()),
                                                                  .fontSize = IFontSize::main,
                                                                  .fontWeight = WhatFontWeight::normal}),
                                          {.maxLines = 1});
            } else if (QWidget *const *w = std::get_if<QWidget *>(&t.item); w && *w) {
                visible = *w;
            } else {
                // A programming error of the page.
                ProcessState::fault(QStringLiteral("NavBarItem 的 item 只能是文字（QString）或控件（QWidget），tag: ") + t.tag);
            }
            // The tap runs after this function has returned, when args and its tails are gone, so
            // the closures take copies of the tag, the callback and the flag.
            const QString tag = t.tag;
            const auto cb = args.tailCallback;
            const bool debounce = args.tailDebounce;
            auto action = [tag, cb] {
                MineLogUtil::log(QStringLiteral("点击导航的tag：") + tag);
                if (cb)
                    cb(tag);
            };
            // With debounce on, the tap goes through IDebounce together with its tag; off, it runs
            // at once. Only the last tail is marked as the outer one, so it alone keeps the side
            // padding while the others centre their content.
            QWidget *button = layoutLeadTailButton(t.type, visible, [debounce, action, tag] {
                if (debounce)
                    IDebounce::debounce(action, tag);
                else
                    action();
            }, i == args.tails.size() - 1, ltw, right);
            button->setObjectName(QStringLiteral("navTail_") + tag);
            rightRow->addWidget(button);
        }
        row->addWidget(right);
        column->addWidget(nav);
    }
    bar->setFixedHeight(int(height));
    return bar;
}

// Leaves the navigation strip's contents to the caller; left, right and title may each be null.
// Both strips are always there, so the height is fixed at 82.
QWidget *IAppBar::navigationBarFullCustom(const QColor &backgroundColor, QWidget *left, QWidget *right, QWidget *title,
                                          std::optional<BarDecoration> decoration, QWidget *parent)
{
    // backgroundColor counts only when no decoration is given; a decoration brings its own colour
    // and radius.
    const BarDecoration d = decoration.value_or(BarDecoration{backgroundColor, 8});
    auto *bar = new BarBox(d.color, d.radius, 0, parent);
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(int(winSysToolBarHeight + winNavBarHeight));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Added without a null test because the normal style always yields a strip.
    column->addWidget(winSysToolBar(AppBarStyle::normal, bar));
    auto *nav = new QWidget(bar);
    nav->setFixedHeight(int(winNavBarHeight));
    auto *row = new QHBoxLayout(nav);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (left)
        row->addWidget(left);
    // The title is centred in the room between left and right, so sides of unequal width shift it
    // off the bar's middle. Without a title the stretch keeps right at the far edge.
    if (title)
        row->addWidget(title, 1, Qt::AlignCenter);
    else
        row->addStretch(1);
    if (right)
        row->addWidget(right);
    column->addWidget(nav);
    return bar;
}

// Registers a function that translates a page's request into NavigationBarArgs and calls
// navigationBar, so the page bases need no direct knowledge of this class.
void IAppBar::installPageBarBuilder()
{
    BasePageBar::setBuilder([](const NavigationBarRequest &request, QWidget *parent) {
        const NavigationBarOptions &o = request.options;
        NavigationBarArgs args;
        // Styles arrive as names. One that matches no value falls back to the normal bar here,
        // while an unmatched lead icon name stays unset and leaves the choice to the transition.
        args.appBarStyle = enumFromName<AppBarStyle>(o.appBarStyle).value_or(AppBarStyle::normal);
        args.backgroundColor = o.backgroundColor;
        args.leadIconStyle = enumFromName<LeadIconStyle>(o.leadIconStyle);
        args.leadTailWidth = o.leadTailWidth;
        args.leading = o.leading;
        args.radius = request.radius;
        args.tailDebounce = o.tailDebounce;
        args.tailCallback = o.tailCallback;
        for (int i = 0; i < o.tails.size(); ++i) {
            QWidget *w = o.tails.at(i);
            // The control's object name becomes the tag the page gets back on a tap; an unnamed
            // one gets its index, so the second tail reports "1". Renaming a control therefore
            // changes what tailCallback receives.
            const QString name = w ? w->objectName() : QString();
            args.tails.append(NavBarItem{name.isEmpty() ? QString::number(i) : name, w, std::nullopt, BarItemType::tail});
        }
        args.title = o.title;
        args.titleText = o.titleText;
        args.transition = o.transition;
        // leadAction receives "back" or "close" from the default lead button.
        return IAppBar::navigationBar(request.leadAction, args, parent);
    });
}
