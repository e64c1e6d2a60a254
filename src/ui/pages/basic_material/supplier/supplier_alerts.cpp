// The real alerts behind the supplier controller's edit and delete.
#include "ui/view/router/navigator_view.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/pages/basic_material/supplier/supplier_alerts.h"
#include "ui/pages/basic_material/supplier/supplier_list_logic.h"
#include "common/i18n/i18n_text.h"

#include <QPointer>

namespace {

// Pops only while the alert is still the top route. A save may be answered late, when the user has
// dismissed the alert or something else lies above it, and a plain pop would then close the wrong
// route.
void closeSupplierAlert(const QPointer<Route> &route)
{
    if (!route)
        return;
    if (Navigator *nav = route->navigator())
        if (nav->topRoute() == route)
            nav->pop();
}

void showSupplierEdit(const SupplierEditForm &form,
                      std::function<void(const QString &, const QString &, std::function<void()>)> onSure)
{
    auto name = std::make_shared<NormalAlertFactor>();
    name->title = iTr(QStringLiteral("供应商名称"));
    name->value = form.name;
    name->hint = iTr(QStringLiteral("请输入供应商名称, 限20个字"));
    name->tag = QStringLiteral("cell1");
    name->cellStyle = CellStyle::bold;
    auto phone = std::make_shared<NormalAlertFactor>();
    phone->title = iTr(QStringLiteral("电话"));
    phone->value = form.phone;
    phone->hint = iTr(QStringLiteral("请输入电话"));
    phone->tag = QStringLiteral("cell2");
    // A grey cell goes with the "****" text; submitEdit ignores what this cell returns and sends
    // the stored phone instead.
    phone->cellStyle = form.phoneEditable ? CellStyle::bold : CellStyle::grey;
    // The button callback is built before show returns the route, so both share this holder, which
    // is filled afterwards.
    auto route = std::make_shared<QPointer<Route>>();
    IMultiNormalTextFieldAlertArgs args;
    args.rightButtonText = iTr(form.rightButtonText);
    // The alert stays open on a tap, so an empty name or a failed save keeps the typed text. It
    // closes when onSure's receiver calls the close function.
    args.rightTapAutoDismiss = false;
    args.rightOnTap = [onSure, route](const QList<NormalAlertValue> &values) {
        // Values are read by position, so the order {name, phone} given to show must stay.
        const QString n = values.size() > 0 ? values[0].value : QString();
        const QString p = values.size() > 1 ? values[1].value : QString();
        QPointer<Route> r = *route;
        onSure(n, p, [r] { closeSupplierAlert(r); });
    };
    *route = IMultiNormalTextFieldAlert::show({name, phone}, iTr(form.title), args);
}

void showSupplierConfirm(const QString &title, const QString &message, std::function<void()> onSure)
{
    ICommonAlertViewArgs args;
    args.title = title;
    args.message = message;
    args.rightOnTap = std::move(onSure);
    ICommonAlertView::show(args);
}

} // namespace

SupplierAlertPorts supplierAlertPorts() { return SupplierAlertPorts{showSupplierEdit, showSupplierConfirm}; }
