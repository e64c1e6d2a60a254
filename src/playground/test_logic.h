#pragma once
// The controllers of the playground pages (no widgets here, so they are tried without a window).
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <QStringList>
#include <functional>
#include <optional>

// One observable count; builders bound to an update id rebuild when the controller says so.
class TestLogic : public BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;
    Rx<int> count{0};
    void updateCount(int value) { count = value; }
    // Tells the builders bound to one of ids to rebuild.
    void update(const QStringList &ids)
    {
        for (const QString &id : ids)
            emit updated(id);
    }

signals:
    void updated(const QString &id);
};

// The link between TestEPage and its child view.
class TestChildController {
public:
    std::function<void(const QString &)> fatherCallChild; // set by the child
    std::function<void(const QString &)> childCallFather; // set by the parent
    std::optional<QString> name;                          // set by the child
    std::function<QString(int)> indexName;                // set by the child
};

class TestRouter1Logic : public BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;
    // The remark of the last result router 1 received ("" before any).
    Rx<QString> lastRemark;
};

class TestRouter2Logic : public BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;
    // The remark the page was opened with.
    Rx<QString> openedWith;
};

class TestRouter4Logic : public BaseController {
    Q_OBJECT
public:
    using BaseController::BaseController;
    Rx<QString> openedWith;
};
