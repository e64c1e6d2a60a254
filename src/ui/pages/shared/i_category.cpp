/*
 * Builds, moves and serializes the nodes of a category tree while keeping two links in step: the
 * owning pointer in the parent's children and the plain pointer back to the parent. create and
 * insertChild both take a node out of its old parent's list before linking it to the new one.
 * fromJson builds through create, children first.
 */
#include "ui/pages/shared/i_category.h"

#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

ICategory::ICategory(int64_t id_, QString name_, int64_t isSys) : id(id_), name(std::move(name_)), is_sys(isSys) {}

ICategory::~ICategory()
{
    // Children that outlive this node (held elsewhere) must not point at it.
    for (const ICategoryPtr &c : children)
        if (c && c->parent == this)
            c->parent = nullptr;
}

// Skips null children. A node given twice ends up in the list once: the second pass finds it under
// the new parent, removes it and appends it again.
ICategoryPtr ICategory::create(int64_t id, QString name, int64_t is_sys, const QList<ICategoryPtr> &children)
{
    auto node = std::make_shared<ICategory>(id, std::move(name), is_sys);
    for (const ICategoryPtr &c : children) {
        if (!c)
            continue;
        if (c->parent && c->index() >= 0)
            c->parent->children.removeAt(c->index());
        c->parent = node.get();
        node->children.append(c);
    }
    return node;
}

ICategoryPtr ICategory::fromJson(const Json &map)
{
    if (!map.is_object())
        return create();
    QList<ICategoryPtr> kids;
    if (const auto it = map.find("children"); it != map.end())
        for (const Json &child : Check::checkListValue(*it))
            if (child.is_object())
                kids.push_back(fromJson(child));
    const auto field = [&](const char *key) { return map.contains(key) ? map[key] : Json(); };
    return create(Check::checkIntValue(field("id")), Check::checkStringValue(field("name")),
                  Check::checkIntValue(field("is_sys")), kids);
}

// isExpanded isn't written, and "children" is left out when there are none.
Json ICategory::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["name"] = name.toStdString();
    j["is_sys"] = is_sys;
    if (!children.isEmpty()) {
        Json list = Json::array();
        for (const ICategoryPtr &c : children)
            list.push_back(c->toJson());
        j["children"] = list;
    }
    return j;
}

int ICategory::index() const
{
    if (!parent)
        return -1;
    for (int i = 0; i < parent->children.size(); ++i)
        if (parent->children.at(i).get() == this)
            return i;
    return -1;
}

void ICategory::insertChild(int at, const ICategoryPtr &node)
{
    if (!node)
        return;
    const int current = node->index();
    MineLogUtil::log(QStringLiteral("node.index----") + QString::number(current));
    // Taking the node out shifts its later siblings down by one. Moving A in [A, B, C] to 2 lowers
    // at to 1, and inserting into [B, C] gives [B, A, C].
    if (node->parent == this && current >= 0 && current < at)
        --at;
    const ICategoryPtr keep = node; // the old parent's list may hold the last reference
    if (ICategory *old = node->parent) {
        if (current >= 0)
            old->children.removeAt(current);
    }
    node->parent = this;
    children.insert(qBound(0, at, int(children.size())), keep);
}
