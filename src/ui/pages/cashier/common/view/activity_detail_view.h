#pragma once
// The strip of reached and next full-reduction steps of the cart ("已享" + "满100减10", "再加20元，
// 可享" + "满100减10"), one row per tip of the cashier. Without tips it takes no room.
#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/view/base/base_page.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CashierLogic;
class QVBoxLayout;

class ActivityDetailView : public BaseStateless<CashierLogic> {
    Q_OBJECT
public:
    // Follows the cashier registered, made with these ports and registered when there is none.
    explicit ActivityDetailView(const CashierPorts &ports, QWidget *parent = nullptr);

    // (lead, rule) of each shown row.
    QList<QPair<QString, QString>> rows() const { return _rows; }
    static QPair<QString, QString> split(const QString &tip);
    void refresh();

private:
    QPointer<CashierLogic> _logic;
    QVBoxLayout *_col;
    QList<QPair<QString, QString>> _rows;
};
