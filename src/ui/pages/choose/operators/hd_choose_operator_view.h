#pragma once
// "/hd_choose_operator": the staff list; a tapped row goes to the controller's pick callback and
// the page closes.
#include "ui/pages/choose/operators/choose_operator_logic.h"

#include <QPointer>
#include <QWidget>

class ICommonRefresher;

class HDChooseOperatorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;
    explicit HDChooseOperatorView(QWidget *parent = nullptr);

    ChooseOperatorLogic *logic() const { return _logic; }
    ICommonRefresher *refresher() const { return _list; }
    void tapRow(int index);

private:
    QPointer<ChooseOperatorLogic> _logic;
    ICommonRefresher *_list = nullptr;
};
