/*
 * Makes painted controls readable and operable for assistive tools through Qt's accessibility
 * layer. install() registers a factory that picks a wrapper by class name: a check box, a list of
 * tabs or a dialog. The wrappers hold callables or the widget itself and read it at each query, so
 * nothing has to be kept in step. Actions go back to the control, mostly as a simulated tap, and a
 * control without a name of its own borrows one from a text near it.
 */
#include "ui/component/accessible/component_accessible.h"

#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/cell/i_switcher_cell.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/i_widgets/i_check_box.h"
#include "ui/component/segment/i_sliding_segment_control.h"
#include "ui/component/text/i_common_text_view.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace {

QString nameOf(const QWidget *w)
{
    // The query takes a non-const object, hence the cast. simplified() also reduces a text of
    // blanks to nothing, so callers can test for an empty name.
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w));
    return i ? i->text(QAccessible::Name).simplified() : QString();
}

// A tap where the control paints the part (the controls act on their own press and release).
void tapAt(QWidget *w, const QPointF &at)
{
    const QPointF global = w->mapToGlobal(at);
    // The press reports the left button as held and the release reports none, as real mouse events
    // do. sendEvent delivers directly, so the control has handled both when this returns.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Serves check boxes and switches alike; what differs between them is in the three callables.
class CheckAccessible : public QAccessibleWidget {
public:
    CheckAccessible(QWidget *w, std::function<bool()> checked, std::function<bool()> enabled, std::function<QString()> label)
        : QAccessibleWidget(w, QAccessible::CheckBox), _checked(std::move(checked)), _enabled(std::move(enabled)),
          _label(std::move(label))
    {
    }
    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        // A name set on the widget wins; the label is looked up only when a name is asked for and
        // there is none.
        if (!own.isEmpty() || t != QAccessible::Name)
            return own;
        return _label();
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = _checked();
        // Either the widget's own disabled state or the control's separate enable flag is enough.
        s.disabled = s.disabled || !_enabled();
        return s;
    }
    QStringList actionNames() const override { return QStringList{toggleAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        // Press is taken as a toggle too. The tap goes to the middle, for a control of 40 by 20 at
        // (20, 10).
        if (name == toggleAction() || name == pressAction())
            tapAt(widget(), QRectF(widget()->rect()).center());
        else
            QAccessibleWidget::doAction(name);
    }

private:
    std::function<bool()> _checked, _enabled;
    std::function<QString()> _label;
};

// What a painted row of tabs tells: how many, each one's words and place (in the bar's
// coordinates), the chosen one, and how a tab is chosen.
struct PaintedTabs {
    std::function<int()> count;
    std::function<QString(int)> label;
    std::function<QRectF(int)> rect;
    std::function<int()> selected;
    std::function<void(int)> choose;
};

// Declared ahead because a tab points to its list while the list creates tabs; the tab's methods
// that use the list follow after both classes.
class TabListAccessible;

// One painted tab. It has no object or widget behind it, only its list and an index, so what it
// reports is asked of the list. The list deletes its tabs when it goes, which keeps the back
// pointer valid.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(TabListAccessible *list, int index) : _list(list), _index(index) {}
    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Qt reaches the actions through this cast. The pointer has to be converted to the action
        // base first, since the two bases lie at different addresses and the result is a void
        // pointer.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override;

private:
    TabListAccessible *_list;
    int _index;
};

// Presents the painted tabs as children ahead of the bar's real child widgets. Each index here
// follows that numbering, so child(), childCount() and indexOfChild() have to change together.
class TabListAccessible : public QAccessibleWidget {
public:
    TabListAccessible(QWidget *w, PaintedTabs tabs) : QAccessibleWidget(w, QAccessible::PageTabList), tabs(std::move(tabs)) {}
    ~TabListAccessible() override
    {
        // Deleting by id also frees the tab object that was registered under it.
        for (QAccessible::Id id : _ids)
            QAccessible::deleteAccessibleInterface(id);
    }
    int tabCount() const { return std::max(0, tabs.count()); }
    int childCount() const override { return tabCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0)
            return nullptr;
        // Behind the painted tabs come the real children: with 3 tabs, index 4 is the widget's
        // child 1.
        if (index >= tabCount())
            return QAccessibleWidget::child(index - tabCount());
        // Tabs are made on demand and without gaps, so a place in _ids is the tab's index; asking
        // first for 2 registers 0, 1 and 2. They are kept when the count shrinks and turn invalid
        // until it grows again.
        while (int(_ids.size()) <= index)
            _ids.push_back(QAccessible::registerAccessibleInterface(
                new TabAccessible(const_cast<TabListAccessible *>(this), int(_ids.size()))));
        return QAccessible::accessibleInterface(_ids.at(size_t(index)));
    }
    int indexOfChild(const QAccessibleInterface *c) const override
    {
        // Searching the tabs made so far is enough, as one never made cannot be asked about.
        for (int i = 0; i < int(_ids.size()) && i < tabCount(); ++i)
            if (QAccessible::accessibleInterface(_ids.at(size_t(i))) == c)
                return i;
        const int own = QAccessibleWidget::indexOfChild(c);
        // The reverse of child(): with 3 tabs, the widget's child 1 is reported as 4.
        return own < 0 ? -1 : own + tabCount();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point is in screen coordinates, and so is rect(). Painted tabs are tried first,
        // since the base class knows nothing of them.
        for (int i = 0; i < tabCount(); ++i)
            if (QAccessibleInterface *t = child(i); t && t->rect().contains(x, y))
                return t;
        return QAccessibleWidget::childAt(x, y);
    }
    QWidget *bar() const { return widget(); }
    PaintedTabs tabs;

private:
    // child() is const in Qt's interface but has to register tabs as they are asked for.
    mutable std::vector<QAccessible::Id> _ids;
};

// A tab past the current count is invalid, so the methods below check this before handing the
// index to the callables.
bool TabAccessible::isValid() const { return _list->isValid() && _index < _list->tabCount(); }
QWindow *TabAccessible::window() const { return _list->window(); }
QAccessibleInterface *TabAccessible::parent() const { return _list; }

QString TabAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name && isValid() ? _list->tabs.label(_index) : QString();
}

QRect TabAccessible::rect() const
{
    const QWidget *w = _list->bar();
    if (!isValid())
        return QRect();
    const QRectF r = _list->tabs.rect(_index);
    // Only the corner is mapped; the size carries over. With the bar at (100, 50) on screen, a tab
    // 80 wide and 32 high at (80, 0) gives (180, 50) with that size.
    return QRect(w->mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
}

QAccessible::State TabAccessible::state() const
{
    QAccessible::State s;
    s.selectable = true;
    // A bar without a selection reports -1, which matches no tab.
    s.selected = isValid() && _list->tabs.selected() == _index;
    s.invisible = !_list->bar()->isVisible();
    return s;
}

void TabAccessible::doAction(const QString &name)
{
    if (name == pressAction() && isValid())
        _list->tabs.choose(_index);
}

// A layer's title: the alert's own title, else the highest text of its content.
QString dialogTitle(const ICommonAlertLayer *layer)
{
    const QWidget *content = layer->content();
    if (!content)
        return QString();
    const auto *alert = qobject_cast<const ICommonAlertView *>(content);
    // findChild looks only below the content, so the content itself is tested first.
    if (!alert)
        alert = content->findChild<ICommonAlertView *>();
    // An alert with a blank title falls through to the search below.
    if (alert && alert->titleView())
        if (const QString t = nameOf(alert->titleView()); !t.isEmpty())
            return t;
    const ICommonText *top = nullptr;
    int topY = std::numeric_limits<int>::max();
    for (const ICommonText *t : content->findChildren<ICommonText *>()) {
        // isHidden() is asked instead of isVisible(), so a text still counts while a widget above
        // it is not shown.
        if (t->isHidden() || nameOf(t).isEmpty())
            continue;
        // Texts may sit at different depths; mapping them to the content makes their heights
        // comparable. On a tie the first one found stays.
        const int y = t->mapTo(content, QPoint(0, 0)).y();
        if (y < topY) {
            topY = y;
            top = t;
        }
    }
    return top ? nameOf(top) : QString();
}

class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(ICommonAlertLayer *layer) : QAccessibleWidget(layer, QAccessible::Dialog) {}
    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty() || t != QAccessible::Name)
            return own;
        // The cast holds because the constructor accepts nothing but a layer.
        return dialogTitle(static_cast<ICommonAlertLayer *>(widget()));
    }
};

// Qt calls this with the object's own class name and then with those of its base classes, so
// derived controls match as well. That also makes the static casts valid: the name is that of the
// object's class or a base of it.
QAccessibleInterface *makeAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ICheckBox")) {
        auto *box = static_cast<ICheckBox *>(object);
        // The callables may be asked after the control is gone; the guarded pointer then makes
        // them answer false or an empty text.
        QPointer<ICheckBox> b = box;
        return new CheckAccessible(
            box, [b] { return b && b->isSelected(); }, [b] { return b && b->isEnable(); },
            [b] { return b ? componentAccessible::labelBeside(b) : QString(); });
    }
    if (className == QLatin1String("ISwitch")) {
        auto *sw = static_cast<ISwitch *>(object);
        QPointer<ISwitch> s = sw;
        return new CheckAccessible(
            sw, [s] { return s && s->value; }, [s] { return s && s->enable; },
            [s] {
                if (!s)
                    return QString();
                // A switch directly inside a switcher cell is named by the cell's title; elsewhere
                // the text beside it serves.
                if (auto *cell = qobject_cast<ISwitcherCell *>(s->parentWidget()); cell && cell->titleView())
                    return nameOf(cell->titleView());
                return componentAccessible::labelBeside(s);
            });
    }
    if (className == QLatin1String("ITabBar")) {
        auto *bar = static_cast<ITabBar *>(object);
        QPointer<ITabBar> b = bar;
        return new TabListAccessible(bar, {[b] { return b ? b->count() : 0; },
                                           [b](int i) { return b ? b->labelSet(i).text : QString(); },
                                           [b](int i) { return b ? b->tabRect(i) : QRectF(); },
                                           [b] { return b ? b->selectedIndex() : -1; },
                                           [b](int i) {
                                               // The tap goes through the bar's own mouse handling,
                                               // so choosing a tab this way takes the same path as
                                               // a click.
                                               if (b)
                                                   tapAt(b, b->tabRect(i).center());
                                           }});
    }
    if (className == QLatin1String("ISlidingSegmentBase")) {
        auto *seg = static_cast<ISlidingSegmentBase *>(object);
        QPointer<ISlidingSegmentBase> s = seg;
        return new TabListAccessible(seg, {[s] { return s ? s->count() : 0; },
                                           [s](int i) { return s ? s->labelSet(i).text : QString(); },
                                           [s](int i) { return s ? s->segmentRect(i) : QRectF(); },
                                           [s] { return s ? s->selectedIndex() : -1; },
                                           [s](int i) {
                                               if (s)
                                                   tapAt(s, s->segmentRect(i).center());
                                           }});
    }
    if (className == QLatin1String("IVerticalTabBarView")) {
        auto *view = static_cast<IVerticalTabBarView *>(object);
        QPointer<IVerticalTabBarView> v = view;
        // value() gives an empty text for an index out of range. Places include the scroll: with
        // the column at y -100 in the view, a tab at 150 is reported at 50.
        return new TabListAccessible(view, {[v] { return v ? int(v->titles().size()) : 0; },
                                            [v](int i) { return v ? v->titles().value(i) : QString(); },
                                            [v](int i) {
                                                if (!v)
                                                    return QRectF();
                                                // The tabs are painted on the column, which scrolls.
                                                return v->tabRect(i).translated(v->tabColumn()->mapTo(v, QPoint(0, 0)));
                                            },
                                            [v] { return v ? v->selectedIndex() : -1; },
                                            [v](int i) {
                                                // Chosen by index and not by a tap, so no point in
                                                // the view is needed for a tab scrolled out of
                                                // sight.
                                                if (v)
                                                    v->tapped(i);
                                            }});
    }
    if (className == QLatin1String("ICommonAlertLayer"))
        return new DialogAccessible(static_cast<ICommonAlertLayer *>(object));
    // Null lets Qt go on to the next base class and the other factories.
    return nullptr;
}

} // namespace

void componentAccessible::install()
{
    // The static runs its initializer once, so repeated calls register the factory a single time.
    // installFactory returns nothing, so the comma supplies the value.
    static const bool installed = (QAccessible::installFactory(makeAccessible), true);
    Q_UNUSED(installed);
}

QString componentAccessible::labelBeside(const QWidget *control)
{
    // The nearest text on the control's row, among what its parent holds (the box and its words
    // usually sit in one row), else among what the row's parent holds.
    const QWidget *area = control->parentWidget();
    for (int level = 0; area && level < 2; ++level, area = area->parentWidget()) {
        // Control and texts are both mapped to the area, since they may have different parents.
        const QRect own(control->mapTo(area, QPoint(0, 0)), control->size());
        QString best;
        int bestGap = std::numeric_limits<int>::max();
        for (const ICommonText *t : area->findChildren<ICommonText *>()) {
            if (t->isHidden())
                continue;
            const QRect r(t->mapTo(area, QPoint(0, 0)), t->size());
            // Rows match when the vertical spans overlap: a control covering 10 to 29 skips a text
            // that starts at 30.
            if (r.bottom() < own.top() || r.top() > own.bottom())
                continue; // another row
            // Measured on the side where the text lies. A box covering x 0 to 19 and a text
            // starting at 28 are 9 apart; a text overlapping the control gives a negative gap and
            // is passed over.
            const int gap = r.left() >= own.right() ? r.left() - own.right() : own.left() - r.right();
            const QString words = nameOf(t);
            if (gap >= 0 && gap < bestGap && !words.isEmpty()) {
                bestGap = gap;
                best = words;
            }
        }
        // A text found in the nearer parent ends the search, even if the wider area holds a closer
        // one.
        if (!best.isEmpty())
            return best;
    }
    return QString();
}
