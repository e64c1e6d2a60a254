/*
 * Fills a bare widget with white; it starts no timer and leads nowhere by itself.
 */
#include "ui/pages/other/system_init/system_init_page.h"
#include "ui/component/i_widgets/i_widget_util.h"

SystemInitPage::SystemInitPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SystemInitPage"));
    IWidgetUtil::fillBackground(this, Qt::white);
}
