#include "ui/pages/other/system_init/system_init_page.h"

SystemInitPage::SystemInitPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SystemInitPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SystemInitPage { background: white; }"));
}
