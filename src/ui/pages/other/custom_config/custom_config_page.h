/*
 * Declares the environment page, a view that builds its cards through private helpers and leaves
 * the state and its storage to CustomConfigLogic.
 */
#pragma once
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/other/custom_config/custom_config_logic.h"

#include "ui/component/cell/i_switcher_cell.h"

#include <QList>

#include <functional>

class QLabel;
class QVBoxLayout;

// The hidden environment page: environment list, debug proxy, diagnostic switches, package identity.
class CustomConfigPage : public BaseStateless<CustomConfigLogic> {
    Q_OBJECT
public:
    explicit CustomConfigPage(const SendArguments &arguments = SendArguments(), QWidget *parent = nullptr);

private:
    QWidget *section(const QString &title, QWidget *card);
    QWidget *environmentCard();
    QWidget *proxyCard();
    QWidget *otherSettingsCard();
    QWidget *infoCard();
    void refreshEnvironmentRows();
    // set receives the controller that is current when the switch changes, so it should not
    // capture one.
    ISwitcherCell *switchCell(const QString &name, const QString &title, bool on,
                              std::function<void(CustomConfigLogic *, bool)> set, QWidget *parent);

    SendArguments _arguments;
    // One environment row's widgets. The pointers do not own them; they belong to the card and
    // live as long as it does.
    struct EnvRow {
        EnvType env;
        QLabel *text;
        QLabel *mark;
    };
    QList<EnvRow> _envRows;
};
