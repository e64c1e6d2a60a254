#pragma once
// One node of a category tree (goods, member and supplier categories). A node owns its children;
// its parent is a back link that never travels. Nodes are told apart by identity, so they live
// behind shared pointers and are never copied.
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"

#include <QList>
#include <QString>
#include <memory>

// The kind of tree a category chooser lists.
enum class CategoryType { productType };
ORVANE_ENUM_NAMES(CategoryType, "productType");

// What the end of a phone category cell shows: oneCheck marks the chosen leaf category.
enum class CellTailStyle { oneCheck };
ORVANE_ENUM_NAMES(CellTailStyle, "oneCheck");

class ICategory;
using ICategoryPtr = std::shared_ptr<ICategory>;

class ICategory {
public:
    ICategory(int64_t id = 0, QString name = {}, int64_t is_sys = 0);
    ~ICategory();
    ICategory(const ICategory &) = delete;
    ICategory &operator=(const ICategory &) = delete;

    // A node whose children (in order) are linked to it.
    static ICategoryPtr create(int64_t id = 0, QString name = {}, int64_t is_sys = 0, const QList<ICategoryPtr> &children = {});
    static ICategoryPtr fromJson(const Json &map);
    Json toJson() const;

    int64_t id = 0;
    QString name;
    int64_t is_sys = 0;
    bool isExpanded = false;
    QList<ICategoryPtr> children;
    ICategory *parent = nullptr;

    // Position in the parent's children (-1 without a parent or when the parent does not hold it).
    int index() const;
    // Makes node a child at index; index counts the children as they stood before the move.
    void insertChild(int index, const ICategoryPtr &node);
    bool isNoChildren() const { return children.isEmpty(); }
};
