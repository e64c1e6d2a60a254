// The category node: reading the cloud's loose JSON, writing it back, and moving nodes in a tree
// without leaving a stale parent link.
#include "ui/pages/shared/i_category.h"

#include <gtest/gtest.h>

namespace {

// fromJson must give a usable node for whatever types the cloud sends, and set the parent link of
// each child it creates.
TEST(ICategoryNode, ReadsLooseValues)
{
    // An id of 12.7 is cut to 12, unreadable text gives 0, and a numeric name turns into text.
    // Children count only when they come as an array, and entries that are not objects are
    // dropped: [{2}, 3, {4}] leaves two. Node 5 belongs to node 4 and is not counted.
    const struct {
        const char *json;
        int64_t id;
        const char *name;
        int64_t isSys;
        int children;
    } cases[] = {
        {R"({"id":12,"name":"饮料","is_sys":0})", 12, "饮料", 0, 0},
        {R"({"id":"12","name":"饮料"})", 12, "饮料", 0, 0},
        {R"({"id":12.7,"is_sys":"1"})", 12, "", 1, 0},
        {R"({"id":"x","name":7})", 0, "7", 0, 0},
        {R"({"id":1,"children":null})", 1, "", 0, 0},
        {R"({"id":1,"children":{"id":2}})", 1, "", 0, 0},
        {R"({"id":1,"children":[{"id":2},3,{"id":4,"children":[{"id":5}]}]})", 1, "", 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const ICategoryPtr n = ICategory::fromJson(Json::parse(c.json));
        EXPECT_EQ(n->id, c.id);
        EXPECT_EQ(n->name, QString::fromUtf8(c.name));
        EXPECT_EQ(n->is_sys, c.isSys);
        EXPECT_EQ(n->children.size(), c.children);
        EXPECT_EQ(n->parent, nullptr);
        EXPECT_FALSE(n->isExpanded);
        for (const ICategoryPtr &k : n->children)
            EXPECT_EQ(k->parent, n.get());
        // A node without children writes no "children" key at all, not an empty array.
        EXPECT_EQ(n->toJson().contains("children"), c.children > 0);
    }
    const ICategoryPtr deep = ICategory::fromJson(Json::parse(R"({"id":1,"children":[{"id":4,"children":[{"id":5}]}]})"));
    EXPECT_EQ(deep->children.first()->children.first()->parent, deep->children.first().get());
    // Comparing the dumped text fixes the order of the keys as well as their values, down to the
    // third level.
    EXPECT_EQ(deep->toJson().dump(), R"({"id":1,"name":"","is_sys":0,"children":[{"id":4,"name":"","is_sys":0,"children":[{"id":5,"name":"","is_sys":0}]}]})");
}

// insertChild is also the move operation: a node that already has a parent is taken out of the old
// place first, so it never sits in two lists.
TEST(ICategoryNode, InsertChildMovesWithinAndBetweenParents)
{
    const ICategoryPtr a = ICategory::create(1, QStringLiteral("a"));
    const ICategoryPtr b = ICategory::create(2, QStringLiteral("b"));
    const ICategoryPtr x = ICategory::create(10), y = ICategory::create(11), z = ICategory::create(12);
    a->insertChild(0, x);
    a->insertChild(1, y);
    a->insertChild(2, z);
    const auto ids = [](const ICategoryPtr &n) {
        QList<int64_t> out;
        for (const ICategoryPtr &k : n->children)
            out << k->id;
        return out;
    };
    EXPECT_EQ(ids(a), (QList<int64_t>{10, 11, 12}));
    EXPECT_EQ(z->index(), 2);
    // Index 3 refers to the list 10, 11, 12 with x still in it. Once x is taken out only two nodes
    // remain, so it lands at position 2.
    a->insertChild(3, x); // to the end, counted before the move
    EXPECT_EQ(ids(a), (QList<int64_t>{11, 12, 10}));
    a->insertChild(0, x);
    EXPECT_EQ(ids(a), (QList<int64_t>{10, 11, 12}));
    // Inserting under b has to do three things at once: drop y from a, add it to b and point its
    // parent link at b.
    b->insertChild(0, y);
    EXPECT_EQ(ids(a), (QList<int64_t>{10, 12}));
    EXPECT_EQ(ids(b), (QList<int64_t>{11}));
    EXPECT_EQ(y->parent, b.get());
    EXPECT_EQ(y->index(), 0);
    // A node that was never inserted has no list to be found in and reports -1.
    EXPECT_EQ(ICategory::create(3)->index(), -1);
}

// The inner block holds the parent's last owner, while the outer pointer keeps the child alive.
// The link must read null afterwards, because index() goes by it and would otherwise follow a
// destroyed node.
TEST(ICategoryNode, ChildOutlivingItsParentHasNoParent)
{
    ICategoryPtr child;
    {
        const ICategoryPtr parent = ICategory::create(1, {}, 0, {ICategory::create(2)});
        child = parent->children.first();
        EXPECT_EQ(child->parent, parent.get());
    }
    EXPECT_EQ(child->parent, nullptr);
    EXPECT_EQ(child->index(), -1);
}

} // namespace
