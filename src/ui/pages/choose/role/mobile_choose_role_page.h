/*
 * Holds a role list and its logic for one page; the logic sits in a QPointer, so logic() gives
 * null once that object is destroyed, while refresher() returns a plain untracked pointer.
 */
#pragma once
// "/mobile_choose_role": the phone role chooser; "确定" pops it with a ChooseRoleSendPop.
#include "ui/pages/choose/role/choose_role_logic.h"

#include <QWidget>
#include <QPointer>

class ICommonRefresher;

class MobileChooseRolePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;
    explicit MobileChooseRolePage(const SendArguments &arguments, QWidget *parent = nullptr);

    ChooseRoleLogic *logic() const { return _logic; }
    ICommonRefresher *refresher() const { return _list; }
    void tapRow(int index);
    void sure();

private:
    QPointer<ChooseRoleLogic> _logic;
    ICommonRefresher *_list = nullptr;
};
