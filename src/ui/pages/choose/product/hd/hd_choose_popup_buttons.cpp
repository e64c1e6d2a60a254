/*
 * Builds the closing button pair of a line pop-up: two buttons of one fixed size are made from
 * their argument structs and appended to the caller's layout, cancel first and confirm after it.
 */
#include "ui/pages/choose/product/hd/hd_choose_popup_buttons.h"

#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/text/text_set.h"

#include <QBoxLayout>

void chooseAddPopupButtons(QBoxLayout *row, QWidget *parent, const QString &confirmText, std::function<void()> cancel,
                           std::function<void()> confirm, const QString &cancelName,
                           const QString &confirmName)
{
    ICustomButtonArgs ca;
    ca.text = QStringLiteral("取消");
    ca.backgroundColors = {Qt::white};
    ca.borderColor = IColors::c_border_color();
    ca.width = 124;
    ca.height = 48;
    // The callback moves into the button's arguments, so cancel must not be used below this line;
    // confirm is handed over the same way.
    ca.onTap = std::move(cancel);
    auto *cancelButton = new ICustomButton(ca, parent);
    // The caller picks the object names, so each pop-up's buttons can be looked up apart.
    cancelButton->setObjectName(cancelName);
    row->addWidget(cancelButton);
    ICustomButtonArgs oa;
    oa.text = confirmText;
    oa.backgroundColors = {IColors::c_main_default()};
    oa.textStyleSet = TextSet::normal(QString(), {.color = Qt::white});
    oa.width = 124;
    oa.height = 48;
    oa.onTap = std::move(confirm);
    auto *ok = new ICustomButton(oa, parent);
    ok->setObjectName(confirmName);
    row->addWidget(ok);
}
