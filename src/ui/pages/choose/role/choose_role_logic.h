#pragma once
// The role chooser's state: the merchant's roles, 100 a page, and the role chosen so far.
#include "router/router_arguments.h"
#include "ui/base/base_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"

#include <memory>

// The role chooser's argument (the role chosen so far) and its result.
class ChooseRoleSendPop : public IParams {
public:
    ChooseRoleSendPop(int64_t id = 0, QString name = QString()) : id(id), name(std::move(name)) {}
    int64_t id = 0;
    QString name;
    Json toJson() const override { return Json{{"id", id}, {"name", name.toStdString()}}; }
    QString typeName() const override { return QStringLiteral("ChooseRoleSendPop"); }
};

class ChooseRoleLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;

    explicit ChooseRoleLogic(const SendArguments &arguments = SendArguments(), QObject *parent = nullptr);

    Rx<QList<Json>> roles;
    Rx<int64_t> chosenRoleId{0};
    int pageNum = 1;
    std::shared_ptr<RefreshController> refreshController = std::make_shared<RefreshController>();

    // On start: a reload with the loading overlay.
    void start();
    void load(bool isReload, bool showLoading = false);
    void loadMore();
    void choose(int64_t roleId) { chosenRoleId = roleId; }
    // What "确定" hands back: the first role with the chosen id, else {0, ""}.
    ChooseRoleSendPop result() const;
    static QString shownName(const Json &role);

private:
    quint64 _serial = 0;
};
