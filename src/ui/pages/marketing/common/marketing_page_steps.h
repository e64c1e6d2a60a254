#pragma once
// The steps both layouts' marketing pages take alike: the detail's actions, and the editor's
// set-up, title and the start of its page.
#include "api_center/model/marketing/marketing.h"
#include "router/router_arguments.h"

#include <QString>
#include <QStringList>

class MarketingEditLogic;
class QLabel;
class QVBoxLayout;
class QWidget;
struct NavigationBarOptions;
class TabMarketingLogic;

// The action buttons of a detail for the user's rights: "结束", "编辑" or "复制".
QStringList marketingDetailActions(const Marketing &m);
// Runs the detail action of that text on the activity.
void marketingRunDetailAction(TabMarketingLogic *logic, const Marketing &m, const QString &text);

// Sets the editor up from its argument record, as both editor pages do.
void marketingEditSetUp(MarketingEditLogic *logic, const SendArguments &arguments);
// "创建", "编辑" or "复制" before the activity's title.
QString marketingEditTitle(const MarketingEditLogic *logic);

// The start of an editor page: the page on its background, the editor's controller found or
// registered and set up from the arguments, the page's column (in col), and the navigation bar
// with the title (in title) whose lead icon leaves the editor, for the page to finish and add.
MarketingEditLogic *marketingEditPageStart(MarketingEditLogic *logic, QWidget *page, const QString &name, const QString &background,
                                           const SendArguments &arguments, QVBoxLayout *&col, QLabel *&title,
                                           NavigationBarOptions &nav);
