#include "ui/component/treeview/animated_tree_view.h"

#include "animations.h"
#include "common/helper_center/process_state.h"
#include "test_support.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <algorithm>
#include <deque>
#include "pictures.h"

// Values that all hash alike: the tree tells them apart by their equality.
namespace treetest {
struct Colliding {
    int id = 0;
    bool operator==(const Colliding &) const = default;
};
} // namespace treetest
template <>
struct std::hash<treetest::Colliding> {
    size_t operator()(const treetest::Colliding &) const { return 7; }
};

namespace {

struct TreeTestNode {
    QString name;
    TreeTestNode *parent = nullptr;
    QList<TreeTestNode *> children;
};

// A forest owned in one place; nodes are compared by identity.
struct TreeTestForest {
    std::deque<TreeTestNode> store;
    std::shared_ptr<QList<TreeTestNode *>> roots = std::make_shared<QList<TreeTestNode *>>();
    TreeTestNode *add(const QString &name, TreeTestNode *parent = nullptr)
    {
        store.push_back({name, parent, {}});
        TreeTestNode *n = &store.back();
        (parent ? parent->children : *roots).append(n);
        return n;
    }
    std::unique_ptr<TreeController<TreeTestNode *>> controller()
    {
        return std::make_unique<TreeController<TreeTestNode *>>(
            roots, [](TreeTestNode *const &n) { return n->children; },
            [](TreeTestNode *const &n) { return n->parent ? std::optional<TreeTestNode *>(n->parent) : std::nullopt; });
    }
};

QStringList treeNames(const TreeController<TreeTestNode *> &c)
{
    QStringList out;
    c.depthFirstTraversal([&](const TreeEntry<TreeTestNode *> &e) {
        out << QStringLiteral("%1:%2:%3").arg(e.node->name).arg(e.index).arg(e.level);
    });
    return out;
}

TEST(TreeController, PreOrderTraversalExpansionAndNotifications)
{
    TreeTestForest f;
    TreeTestNode *a = f.add("A");
    f.add("A1", a);
    TreeTestNode *a2 = f.add("A2", a);
    TreeTestNode *a21 = f.add("A21", a2);
    f.add("B");
    auto c = f.controller();
    int notes = 0;
    QObject::connect(c.get(), &TreeControllerBase::notified, [&] { ++notes; });
    EXPECT_EQ(treeNames(*c), QStringList({"A:0:0", "B:1:0"}));
    c->setExpansionState(a, true);
    EXPECT_EQ(notes, 0); // setExpansionState never notifies
    EXPECT_EQ(treeNames(*c), QStringList({"A:0:0", "A1:1:1", "A2:2:1", "B:3:0"}));
    c->setExpansionState(a2, true);
    c->collapse(a);
    EXPECT_EQ(notes, 1);
    EXPECT_TRUE(c->getExpansionState(a2)); // descendants keep their state
    c->collapse(a);
    EXPECT_EQ(notes, 1); // collapsing a collapsed node says nothing
    c->toggleExpansion(a);
    EXPECT_EQ(notes, 2);
    EXPECT_EQ(treeNames(*c).size(), 5);
    c->toggleExpansion(a21); // a leaf changes its state too
    EXPECT_TRUE(c->getExpansionState(a21));
    EXPECT_TRUE(c->checkNodeHasAncestor(a21, a));
    EXPECT_TRUE(c->checkNodeHasAncestor(a, a));
    EXPECT_FALSE(c->checkNodeHasAncestor(a, a2));
    // The same roots object, even with new content, does not notify.
    f.add("C");
    c->setRoots(f.roots);
    EXPECT_EQ(notes, 3);
    c->setRoots(std::make_shared<QList<TreeTestNode *>>(*f.roots));
    EXPECT_EQ(notes, 4);
    // From a root entry: its children one level deeper, whatever its own state.
    c->collapse(a);
    QStringList under;
    c->depthFirstTraversal([&](const TreeEntry<TreeTestNode *> &e) { under << e.node->name; },
                           TreeController<TreeTestNode *>::defaultDescendCondition,
                           TreeEntry<TreeTestNode *>{a, 0, 0, false, true});
    EXPECT_EQ(under, QStringList({"A1", "A2", "A21"}));
    c->dispose();
    EXPECT_FALSE(c->getExpansionState(a2));
    EXPECT_TRUE(c->roots()->isEmpty());
}

TEST(TreeDrop, PositionBandsAreThirtyThirtyForty)
{
    struct Row { double y; TreeDropPosition p; };
    for (const Row r : {Row{0, TreeDropPosition::above}, Row{14.39, TreeDropPosition::above},
                        Row{14.4, TreeDropPosition::inside}, Row{28.79, TreeDropPosition::inside},
                        Row{28.8, TreeDropPosition::below}, Row{47.9, TreeDropPosition::below}}) {
        TreeDragAndDropDetails<int> d{1, 2, QPointF(5, r.y), QRectF(0, 0, 300, 48)};
        const TreeDropPosition got = d.mapDropPosition([] { return TreeDropPosition::above; },
                                                       [] { return TreeDropPosition::inside; },
                                                       [] { return TreeDropPosition::below; });
        EXPECT_EQ(got, r.p) << r.y;
    }
}

TEST(TreeIndent, DepthInsetStopsAtFiveLevels)
{
    EXPECT_EQ(TreeIndentation(nullptr, 0).inset(), 0);
    EXPECT_EQ(TreeIndentation(nullptr, 2).inset(), 40);
    EXPECT_EQ(TreeIndentation(nullptr, 5).inset(), 100);
    EXPECT_EQ(TreeIndentation(nullptr, 7).inset(), 100);
    EXPECT_EQ(FoldButton(std::nullopt, {}, nullptr).iconKey(), "FolderButton#null");
    EXPECT_EQ(FoldButton(false, {}, nullptr).iconKey(), "FolderButton#false");
    EXPECT_EQ(qHash(IndentGuide{}), qHash(IndentGuide{}));
}

// The depth goes on the start side, on top of the guide's own extra inset on every side; a root
// row is shown as it is.
TEST(TreeIndent, DepthIsAddedToTheExtraInsetOnTheStartSide)
{
    const IndentGuide guide{.padding = QMargins(4, 2, 6, 8)};
    struct Row {
        int level;
        Qt::LayoutDirection direction;
        QMargins inset;
        QRect child; // in a 300 x 60 box
    };
    for (const Row r : {Row{0, Qt::LeftToRight, QMargins(), QRect(0, 0, 300, 60)},
                        Row{2, Qt::LeftToRight, QMargins(44, 2, 6, 8), QRect(44, 2, 250, 50)},
                        Row{7, Qt::LeftToRight, QMargins(104, 2, 6, 8), QRect(104, 2, 190, 50)},
                        Row{2, Qt::RightToLeft, QMargins(4, 2, 46, 8), QRect(4, 2, 250, 50)},
                        Row{0, Qt::RightToLeft, QMargins(), QRect(0, 0, 300, 60)}}) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(guide.insetOf(r.level, r.direction), r.inset);
        auto *child = new QWidget;
        TreeIndentation box(child, r.level, guide);
        box.setLayoutDirection(r.direction);
        box.resize(300, 60);
        box.layout()->activate();
        EXPECT_EQ(box.margins(), r.inset);
        EXPECT_EQ(child->geometry(), r.child);
    }
    EXPECT_NE(qHash(guide), qHash(IndentGuide{}));
}

// The button shows the caller's part for its state, highlights while pressed and answers a tap.
TEST(TreeFold, ShowsTheCallersPartAndGivesTapFeedback)
{
    struct Row {
        std::optional<bool> open;
        int part; // 0 placeholder, 1 open, 2 closed
    };
    for (const Row r : {Row{std::nullopt, 0}, Row{true, 1}, Row{false, 2}}) {
        QWidget *none = new QWidget, *open = new QLabel("open"), *closed = new QLabel("closed");
        QPointer<QWidget> kept[3] = {none, open, closed};
        int taps = 0;
        FoldButton b(r.open, {.placeholder = none, .openIcon = open, .closedIcon = closed}, [&taps] { ++taps; });
        b.resize(30, 48);
        EXPECT_EQ(b.width(), 30);
        EXPECT_EQ(b.shownPart(), kept[r.part].data());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(kept[i].isNull(), i != r.part) << "the parts not shown are let go";
        const QColor idle = b.grab().toImage().pixelColor(15, 12); // above the part, inside the highlight
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(15, 24));
        EXPECT_TRUE(b.isPressed());
        EXPECT_NE(b.grab().toImage().pixelColor(15, 12), idle) << "highlighted while pressed";
        EXPECT_EQ(taps, 0);
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(15, 24));
        EXPECT_FALSE(b.isPressed());
        EXPECT_EQ(b.grab().toImage().pixelColor(15, 12), idle);
        EXPECT_EQ(taps, 1);
    }
}

class TreeViewTest : public ::testing::Test {
protected:
    using View = AnimatedTreeView<TreeTestNode *>;
    TreeTestForest forest;
    std::unique_ptr<TreeController<TreeTestNode *>> controller;
    std::unique_ptr<QWidget> window;
    View *view = nullptr;
    QList<TreeDragAndDropDetails<TreeTestNode *>> drops;
    QStringList events;
    // The caller's rows and how the tree animates them.
    std::function<int(const TreeEntry<TreeTestNode *> &)> heightOf = [](const TreeEntry<TreeTestNode *> &) { return 48; };
    AnimatedTreeSettings settings;
    int bars = 0; // height of a bar above and one below the tree, as a page has them

    void build(int height = 480)
    {
        controller = forest.controller();
        window = std::make_unique<QWidget>();
        window->resize(420, height);
        auto *l = new QVBoxLayout(window.get());
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto bar = [this] {
            auto *b = new QWidget;
            b->setFixedHeight(bars);
            return b;
        };
        if (bars > 0)
            l->addWidget(bar());
        view = new View(controller.get(), [this](const TreeEntry<TreeTestNode *> &e) { return row(e); }, settings);
        l->addWidget(view);
        if (bars > 0)
            l->addWidget(bar());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QWidget *row(const TreeEntry<TreeTestNode *> &e)
    {
        TreeTestNode *node = e.node;
        TreeController<TreeTestNode *> *c = controller.get();
        const int height = heightOf(e);
        auto look = [node, e, c, height](bool dragging, const QString &mark) {
            auto *w = new QWidget;
            w->setFixedHeight(height);
            w->setAutoFillBackground(true);
            QPalette pal = w->palette();
            pal.setColor(QPalette::Window, dragging ? QColor(0xE8F7F9) : QColor(Qt::white));
            w->setPalette(pal);
            auto *h = new QHBoxLayout(w);
            h->setContentsMargins(8, 0, 8, 0);
            h->addWidget(new FoldButton(e.hasChildren ? std::optional<bool>(e.isExpanded) : std::nullopt,
                                        {.placeholder = new QWidget, .openIcon = new QLabel("▾"), .closedIcon = new QLabel("▸")},
                                        [c, node] { c->toggleExpansion(node); }));
            h->addWidget(new QLabel(node->name + mark));
            h->addStretch(1);
            return new TreeIndentation(w, e.level);
        };
        auto *target = new TreeDragTarget<TreeTestNode *>(
            {.node = node,
             .builder =
                 [=](const std::optional<TreeDragAndDropDetails<TreeTestNode *>> &d) {
                     QString mark;
                     if (d)
                         mark = d->mapDropPosition([] { return QStringLiteral("  ▲ 放在上方"); },
                                                   [] { return QStringLiteral("  ● 放入"); },
                                                   [] { return QStringLiteral("  ▼ 放在下方"); });
                     return new TreeDraggable<TreeTestNode *>(node, look(false, mark),
                                                              [=] {
                                                                  QWidget *f = look(true, QString());
                                                                  f->resize(260, 48);
                                                                  return f;
                                                              },
                                                              [=] {
                                                                  QWidget *w = look(false, QString());
                                                                  // On the row that fills its background: Qt
                                                                  // draws a filled child of an effect's widget
                                                                  // over black.
                                                                  QWidget *filled = w->layout()->itemAt(0)->widget();
                                                                  auto *o = new QGraphicsOpacityEffect(filled);
                                                                  o->setOpacity(0.5);
                                                                  filled->setGraphicsEffect(o);
                                                                  w->setAttribute(Qt::WA_TransparentForMouseEvents);
                                                                  return w;
                                                              });
                 },
             .onNodeAccepted = [this](const TreeDragAndDropDetails<TreeTestNode *> &d) {
                 events << "drop";
                 drops << d;
             },
             .onAccept = [this](TreeTestNode *const &) { events << "accept"; }});
        return target;
    }

    QWidget *rowOf(TreeTestNode *n) const { return view->rowWidgetOf(n); }
    // The name a node's row shows.
    QString shownName(TreeTestNode *n) const
    {
        QWidget *r = rowOf(n);
        if (!r)
            return QString();
        for (QLabel *l : r->findChildren<QLabel *>())
            if (l->text() != "▾" && l->text() != "▸")
                return l->text();
        return QString();
    }
    int topOf(TreeTestNode *n) const { return rowOf(n)->mapTo(view->viewport(), QPoint(0, 0)).y(); }
    QPoint centreOf(TreeTestNode *n, double yShare = 0.5) const
    {
        QWidget *r = rowOf(n);
        return r->mapToGlobal(QPoint(r->width() / 2, int(r->height() * yShare)));
    }
    TreeDraggableBase *draggableOf(TreeTestNode *n) const { return rowOf(n)->findChild<TreeDraggableBase *>(); }

    void press(TreeTestNode *n)
    {
        QWidget *w = draggableOf(n);
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    void moveTo(TreeTestNode *source, QPoint global)
    {
        QWidget *w = draggableOf(source);
        QMouseEvent e(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w, &e);
    }
    // The lift as the press came, so the application knows no button is held any more.
    void release(TreeDraggableBase *w, QPoint global) { QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(global)); }
};

TEST_F(TreeViewTest, ExpandingAnimatesAtMostFiftyRowsThenFlattens)
{
    TreeTestNode *big = forest.add("大类");
    for (int i = 0; i < 120; ++i)
        forest.add(QStringLiteral("子类 %1").arg(i), big);
    forest.add("其他");
    build();
    EXPECT_EQ(view->flatList().size(), 2);
    testkit::AnimationClock clock;
    controller->toggleExpansion(big);
    EXPECT_TRUE(view->animatingSet().contains(view->keyOf(big)));
    EXPECT_EQ(view->flatList().size(), 2); // the children are drawn inside the animating row
    EXPECT_EQ(view->subtreeRowCount(view->keyOf(big)), 50);
    // The first tick settles where the animation timer put the start; from there 150 ms of the
    // clock take the row half of its 300 ms.
    clock.step(0);
    const double started = view->rowAnimationValue(view->keyOf(big));
    EXPECT_LT(started, 0.34); // well before halfway
    clock.step(150);
    EXPECT_NEAR(view->rowAnimationValue(view->keyOf(big)) - started, 0.5, 0.01);
    clock.step(200);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->flatList().size() == 122; }, 2000));
    EXPECT_TRUE(view->animatingSet().isEmpty());
    EXPECT_LT(view->builtRowCount(), 30); // only the rows near the visible area are built
}

TEST_F(TreeViewTest, TogglingTwiceReversesTheRunningAnimation)
{
    TreeTestNode *a = forest.add("A");
    forest.add("A1", a);
    build();
    testkit::AnimationClock clock;
    controller->toggleExpansion(a);
    // Counted from the first tick, where the animation timer put the start.
    clock.step(0);
    const double started = view->rowAnimationValue(view->keyOf(a));
    clock.step(120);
    const double part = view->rowAnimationValue(view->keyOf(a));
    EXPECT_NEAR(part - started, 0.4, 0.01);
    controller->toggleExpansion(a);
    clock.step(20);
    EXPECT_LT(view->rowAnimationValue(view->keyOf(a)), part); // runs back from where it was
    EXPECT_TRUE(view->animatingSet().contains(view->keyOf(a)));
    clock.step(300);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->animatingSet().isEmpty(); }, 2000));
    EXPECT_EQ(view->flatList().size(), 1);
}

TEST_F(TreeViewTest, CollapsedNodeKeepsItsExpandedDescendants)
{
    TreeTestNode *a = forest.add("A");
    TreeTestNode *a1 = forest.add("A1", a);
    forest.add("A11", a1);
    build();
    controller->setExpansionState(a, true);
    controller->setExpansionState(a1, true);
    controller->notifyListeners();
    EXPECT_EQ(view->flatList().size(), 1); // a node whose state just changed animates: not descended yet
    ASSERT_TRUE(testkit::waitUntil([&] { return view->flatList().size() == 3; }, 2000));
    controller->collapse(a);
    EXPECT_EQ(view->flatList().size(), 1);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->animatingSet().isEmpty(); }, 2000));
    controller->toggleExpansion(a);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->flatList().size() == 3; }, 2000));
    EXPECT_FALSE(view->animatingSet().contains(view->keyOf(a1))); // shown again without its own animation
}

// The rows are made again at every notification and when the tree is asked to: a node changed in
// place shows its new content.
TEST_F(TreeViewTest, ANodeChangedInPlaceShowsItsNewContent)
{
    TreeTestNode *a = forest.add("饮料");
    TreeTestNode *b = forest.add("零食");
    build();
    ASSERT_EQ(shownName(a), "饮料");
    QPointer<QWidget> before = rowOf(b);
    a->name = "酒水饮料";
    controller->notifyListeners();
    EXPECT_EQ(shownName(a), "酒水饮料");
    EXPECT_NE(rowOf(b), before.data()); // every built row, changed or not
    b->name = "休闲零食";
    view->rebuildRows(); // the caller's own rebuild: the flat list stays, the rows are new
    EXPECT_EQ(shownName(b), "休闲零食");
    EXPECT_EQ(view->flatList().size(), 2);
}

// A row pressed for a drag keeps its widget through a notification, so the press goes on to a
// drag; it shows the change once the pointer lets go.
TEST_F(TreeViewTest, APressedRowKeepsItsPressThroughANotification)
{
    TreeTestNode *a = forest.add("饮料");
    TreeTestNode *b = forest.add("零食");
    build();
    press(a);
    a->name = "酒水饮料";
    b->name = "休闲零食";
    controller->notifyListeners();
    EXPECT_EQ(shownName(a), "饮料");
    EXPECT_EQ(shownName(b), "休闲零食");
    ASSERT_TRUE(testkit::waitUntil([&] { return view->isDragging(); })); // the long press's own timer
    release(draggableOf(a), centreOf(a));
    EXPECT_FALSE(view->isDragging());
    ASSERT_TRUE(testkit::waitUntil([&] { return shownName(a) == "酒水饮料"; }));
    // A short press lets go the same way.
    a->name = "饮料";
    press(a);
    controller->notifyListeners();
    EXPECT_EQ(shownName(a), "酒水饮料");
    release(draggableOf(a), centreOf(a));
    ASSERT_TRUE(testkit::waitUntil([&] { return shownName(a) == "饮料"; }));
    EXPECT_FALSE(view->isDragging());
}

// Each row stands at the height its builder gives it, the rows inside an animating one too.
TEST_F(TreeViewTest, RowsStandAtTheHeightsTheirBuilderGives)
{
    heightOf = [](const TreeEntry<TreeTestNode *> &e) { return e.level == 0 ? 56 : 30; };
    TreeTestNode *a = forest.add("A");
    TreeTestNode *a1 = forest.add("A1", a);
    forest.add("A2", a);
    TreeTestNode *a3 = forest.add("A3", a);
    TreeTestNode *b = forest.add("B");
    build();
    EXPECT_EQ(topOf(b) - topOf(a), 56);
    EXPECT_EQ(view->contentHeight(), 112);
    testkit::AnimationClock clock;
    controller->toggleExpansion(a);
    clock.step(0);
    clock.step(150);
    const double share = view->rowAnimationValue(view->keyOf(a));
    EXPECT_NEAR(view->contentHeight(), 112 + 90 * share, 1.0); // three rows of 30 inside A's
    EXPECT_NEAR(topOf(b) - topOf(a), 56 + 90 * share, 1.0);
    clock.step(200);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->flatList().size() == 5; }, 2000));
    testkit::spin(10);
    EXPECT_EQ(topOf(a1) - topOf(a), 56);
    EXPECT_EQ(topOf(a3) - topOf(a1), 60);
    EXPECT_EQ(topOf(b) - topOf(a3), 30);
    EXPECT_EQ(view->contentHeight(), 202);
}

// The transition, its curve, its duration and the limit of rows in it are the caller's.
TEST_F(TreeViewTest, TheCallersTransitionCurveDurationAndLimit)
{
    TreeTestNode *a = forest.add("A");
    for (int i = 0; i < 5; ++i)
        forest.add(QStringLiteral("A%1").arg(i), a);
    QList<QPointer<TreeRowAnimation>> animations;
    settings.duration = 100;
    settings.curve = QEasingCurve(QEasingCurve::OutQuad);
    settings.maxAnimatingRows = 3;
    settings.transitionBuilder = [&animations](QWidget *content, TreeRowAnimation *animation) {
        animations << animation;
        QWidget *t = defaultTreeTransitionBuilder(content, animation);
        t->setObjectName("callersTransition");
        return t;
    };
    build();
    testkit::AnimationClock clock;
    controller->toggleExpansion(a);
    ASSERT_EQ(animations.size(), 1);
    EXPECT_EQ(view->subtreeRowCount(view->keyOf(a)), 3);
    clock.step(0);
    const double started = animations[0]->controllerValue();
    clock.step(50);
    const double linear = animations[0]->controllerValue();
    EXPECT_NEAR(linear - started, 0.5, 0.01); // half of 100 ms
    EXPECT_DOUBLE_EQ(animations[0]->value(), QEasingCurve(QEasingCurve::OutQuad).valueForProgress(linear));
    auto *transition = view->viewport()->findChild<QWidget *>("callersTransition");
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->height(), int(3 * 48 * animations[0]->value()));
    clock.step(60);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->flatList().size() == 6; }, 2000));
    EXPECT_TRUE(view->animatingSet().isEmpty());
}

// Nodes are the same node when their type's equality says so, whatever their hash.
TEST(TreeViewIdentity, EqualNodesAreOneNodeAndUnequalOnesWithOneHashAreNot)
{
    using treetest::Colliding;
    auto roots = std::make_shared<const QList<Colliding>>(QList<Colliding>{{1}, {2}, {3}});
    TreeController<Colliding> c(roots, [](const Colliding &) { return QList<Colliding>(); },
                                [](const Colliding &) { return std::optional<Colliding>(); });
    AnimatedTreeView<Colliding> view(&c, [](const TreeEntry<Colliding> &e) {
        auto *l = new QLabel(QString::number(e.node.id));
        l->setFixedHeight(48);
        return l;
    });
    view.resize(300, 400);
    view.show();
    ASSERT_EQ(view.flatList().size(), 3);
    QSet<quintptr> keys;
    for (const FlatTreeEntry &e : view.flatList())
        keys.insert(e.key);
    EXPECT_EQ(keys.size(), 3);
    for (int id : {1, 2, 3}) {
        auto *l = qobject_cast<QLabel *>(view.rowWidgetOf(Colliding{id}));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), QString::number(id));
    }
    c.toggleExpansion(Colliding{2}); // another value equal to the second root
    EXPECT_TRUE(view.flatList()[1].isExpanded);
    EXPECT_FALSE(view.flatList()[0].isExpanded);
}

// The scope is the tree around a widget; asking for it outside a tree is a program fault, and a
// drop target shown outside one is too.
TEST_F(TreeViewTest, TheScopeIsTheTreeAroundARow)
{
    TreeTestNode *a = forest.add("A");
    build();
    EXPECT_EQ(TreeViewScope::of(rowOf(a)), view);
    EXPECT_EQ(TreeViewScope::maybeOf(draggableOf(a)), view);
    QStringList faults;
    ProcessState::setFaultHandler([&faults](const QString &what) { faults << what; });
    QWidget lonely;
    EXPECT_EQ(TreeViewScope::maybeOf(&lonely), nullptr);
    EXPECT_TRUE(faults.isEmpty());
    EXPECT_EQ(TreeViewScope::of(&lonely), nullptr);
    EXPECT_EQ(faults.size(), 1);
    TreeDragTarget<TreeTestNode *> outside({.node = a, .builder = [](const auto &) { return new QWidget; }});
    outside.show();
    EXPECT_EQ(faults.size(), 2);
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
}

TEST_F(TreeViewTest, DragOrdersAcceptThenDropOnceAndCollapsesTheDraggedNode)
{
    TreeTestNode *a = forest.add("饮料");
    forest.add("果汁", a);
    TreeTestNode *b = forest.add("零食");
    TreeTestNode *c = forest.add("日用品");
    build();
    controller->setExpansionState(a, true);
    controller->notifyListeners();
    press(a);
    TreeDraggableBase *source = draggableOf(a);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->isDragging(); })); // the long press's own timer
    EXPECT_FALSE(controller->getExpansionState(a)); // picked up: collapsed
    // Over itself: no mark.
    moveTo(a, centreOf(a));
    EXPECT_FALSE(qobject_cast<TreeDragTargetBase *>(rowOf(a))->hasDetails());
    moveTo(a, centreOf(b, 0.1));
    auto *tb = static_cast<TreeDragTarget<TreeTestNode *> *>(qobject_cast<TreeDragTargetBase *>(rowOf(b)));
    ASSERT_TRUE(tb->hasDetails());
    EXPECT_EQ(tb->currentDetails()->mapDropPosition([] { return 0; }, [] { return 1; }, [] { return 2; }), 0);
    moveTo(a, centreOf(c, 0.8));
    EXPECT_FALSE(tb->hasDetails()); // left: the mark is gone
    release(source, centreOf(c, 0.8));
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(events, QStringList({"accept", "drop"}));
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops[0].draggedNode, a);
    EXPECT_EQ(drops[0].targetNode, c);
    EXPECT_EQ(drops[0].mapDropPosition([] { return 0; }, [] { return 1; }, [] { return 2; }), 2);
    testkit::spin(10);
    EXPECT_FALSE(qobject_cast<TreeDragTargetBase *>(rowOf(c))->hasDetails());
    EXPECT_FALSE(controller->getExpansionState(a)); // not expanded again
}

TEST_F(TreeViewTest, ShortPressSelfDropAndDropOutsideCallNothing)
{
    TreeTestNode *a = forest.add("A");
    forest.add("B");
    build();
    press(a);
    testkit::spin(100);
    release(draggableOf(a), centreOf(a));
    testkit::spin(TreeDraggableBase::kLongPressMs);
    EXPECT_FALSE(view->isDragging());
    press(a);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->isDragging(); })); // the long press's own timer
    release(draggableOf(a), centreOf(a));
    EXPECT_TRUE(events.isEmpty());
    press(a);
    testkit::spin(TreeDraggableBase::kLongPressMs + 80);
    release(draggableOf(a), window->mapToGlobal(QPoint(200, 460)));
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(events.isEmpty());
}

// Held for the long press, a press that moved meanwhile picks the row up all the same.
TEST_F(TreeViewTest, APressThatMovesBeforeTheLongPressStillStartsTheDrag)
{
    TreeTestNode *a = forest.add("A");
    TreeTestNode *b = forest.add("B");
    build();
    press(a);
    moveTo(a, centreOf(a) + QPoint(40, 20));
    moveTo(a, centreOf(b));
    EXPECT_FALSE(view->isDragging());
    ASSERT_TRUE(testkit::waitUntil([&] { return view->isDragging(); })); // the long press's own timer
    EXPECT_EQ(std::any_cast<TreeTestNode *>(view->draggedNode()), a);
    release(draggableOf(a), centreOf(a));
    EXPECT_FALSE(view->isDragging());
}

// A reload that removes the dragged row ends the drag: the card and the mark go, and the next
// long press starts a new drag.
TEST_F(TreeViewTest, RowRemovedMidDragEndsTheDragAndTheNextOneStarts)
{
    TreeTestNode *a = forest.add("饮料");
    TreeTestNode *b = forest.add("零食");
    forest.add("日用品");
    build();
    press(a);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->isDragging(); })); // the long press's own timer
    QPointer<QWidget> feedback = view->dragFeedback();
    ASSERT_TRUE(feedback);
    moveTo(a, centreOf(b));
    QPointer<TreeDragTargetBase> tb = qobject_cast<TreeDragTargetBase *>(rowOf(b));
    ASSERT_TRUE(tb->hasDetails());
    QPointer<TreeDraggableBase> source = draggableOf(a);
    forest.roots->removeOne(a);
    controller->notifyListeners();
    ASSERT_TRUE(testkit::waitUntil([&] { return !view->isDragging(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(source.isNull());
    EXPECT_TRUE(feedback.isNull());
    if (tb) { // b's row may have been built again at its new place
        EXPECT_FALSE(tb->hasDetails());
    }
    EXPECT_FALSE(qobject_cast<TreeDragTargetBase *>(rowOf(b))->hasDetails());
    EXPECT_TRUE(events.isEmpty());
    press(b);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->isDragging(); }));
    EXPECT_EQ(std::any_cast<TreeTestNode *>(view->draggedNode()), b);
    release(draggableOf(b), centreOf(b));
    EXPECT_FALSE(view->isDragging());
}

// Rows are built beyond the visible area; a pointer over the bars beside the list is over no row,
// and the card that follows it is shown whole there.
TEST_F(TreeViewTest, ADropBesideTheSeenRowsCallsNothingAndTheCardStaysWhole)
{
    for (int i = 0; i < 40; ++i)
        forest.add(QStringLiteral("分类 %1").arg(i));
    bars = 60;
    build(400);
    TreeTestNode *dragged = forest.roots->at(20);
    const struct {
        const char *name;
        int y; // in the viewport
    } cases[] = {{"just above", -5}, {"just below", view->viewport()->height() + 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        view->verticalScrollBar()->setValue(20 * 48 - 100);
        ASSERT_TRUE(testkit::waitUntil([&] { return rowOf(dragged) != nullptr; }));
        // The card (260 wide) reaches over the scroll bar.
        const QPoint outside = view->viewport()->mapToGlobal(QPoint(view->viewport()->width() - 250, c.y));
        const QList<TreeDragTargetBase *> built = view->viewport()->findChildren<TreeDragTargetBase *>();
        ASSERT_TRUE(std::any_of(built.begin(), built.end(), [&](TreeDragTargetBase *t) {
            return t->isVisibleTo(view->viewport()) && t->rect().contains(t->mapFromGlobal(outside));
        })) << "an unseen row is built under the pointer";
        press(dragged);
        ASSERT_TRUE(testkit::waitUntil([&] { return view->isDragging(); })); // the long press's own timer
        moveTo(dragged, outside);
        for (TreeDragTargetBase *t : view->viewport()->findChildren<TreeDragTargetBase *>())
            EXPECT_FALSE(t->hasDetails());
        QWidget *card = view->dragFeedback();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->mapToGlobal(QPoint(0, 0)), outside);
        // Drawn whole on the window: its near end over the bar, its far end over the scroll bar.
        const QImage shot = window->grab().toImage();
        const QPoint at = window->mapFromGlobal(outside);
        const QPoint ends[] = {at + QPoint(10, 10), at + QPoint(card->width() - 6, card->height() - 10)};
        ASSERT_GT(ends[1].x(), view->viewport()->width());
        for (const QPoint &p : ends)
            EXPECT_EQ(shot.pixelColor(p), QColor(0xE8F7F9)) << p.x() << "," << p.y();
        release(draggableOf(dragged), outside);
        EXPECT_FALSE(view->isDragging());
        EXPECT_TRUE(events.isEmpty());
        testkit::spin(10);
    }
}

TEST_F(TreeViewTest, PointerNearTheBottomScrollsToTheEnd)
{
    for (int i = 0; i < 40; ++i)
        forest.add(QStringLiteral("分类 %1").arg(i));
    build(300);
    TreeTestNode *first = forest.roots->first();
    press(first);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->isDragging(); })); // the long press's own timer
    const QPoint nearBottom = view->viewport()->mapToGlobal(QPoint(200, view->viewport()->height() - 10));
    moveTo(first, nearBottom);
    EXPECT_TRUE(view->isAutoScrolling());
    QScrollBar *bar = view->verticalScrollBar();
    ASSERT_TRUE(testkit::waitUntil([&] { return bar->value() == bar->maximum(); }, 8000));
    release(draggableOf(first), nearBottom);
}

TEST_F(TreeViewTest, PictureOfATreeMidDrag)
{
    const char *names[] = {"饮料", "零食", "粮油", "日用品", "生鲜"};
    for (const char *n : names) {
        TreeTestNode *p = forest.add(QString::fromUtf8(n));
        for (int i = 1; i <= 3; ++i)
            forest.add(QString::fromUtf8(n) + QStringLiteral(" 子类 %1").arg(i), p);
    }
    build();
    controller->setExpansionState(forest.roots->at(1), true);
    controller->setExpansionState(forest.roots->at(3), true);
    controller->notifyListeners();
    TreeTestNode *dragged = forest.roots->at(1)->children.at(0);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->animatingSet().isEmpty() && rowOf(dragged); }, 2000));
    press(dragged);
    ASSERT_TRUE(testkit::waitUntil([&] { return view->isDragging(); })); // the long press's own timer
    moveTo(dragged, centreOf(forest.roots->at(3), 0.45));
    testkit::spin(50);
    const QImage shot = window->grab().toImage();
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(shot, dir + "/tree_mid_drag.png"));
    release(draggableOf(dragged), centreOf(forest.roots->at(3), 0.45));
    EXPECT_EQ(drops.size(), 1);
}

} // namespace
