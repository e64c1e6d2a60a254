/*
 * Decides what a user may do with an activity, runs the chosen action, and prepares the editor
 * page. The action texts are also the keys: marketingRunDetailAction compares against the exact
 * strings marketingDetailActions gives out, so both must change together. For the editor,
 * marketingEditPageStart fills the controller from the arguments first and builds the title
 * afterwards, because the title is read from the controller's operation and activity type.
 */
#include "ui/pages/marketing/common/marketing_page_steps.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "ui/view/base/base_page.h"
#include "ui/base/di.h"
#include "ui/pages/marketing/common/marketing_edit_logic.h"
#include "ui/pages/shared/marketing_edit_send.h"
#include "ui/pages/marketing/common/marketing_ports.h"
#include "ui/pages/marketing/common/marketing_widgets.h"
#include "ui/pages/marketing/common/tab_marketing_logic.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/shared/auth_checks.h"

#include <QLabel>
#include <QVBoxLayout>

QStringList marketingDetailActions(const Marketing &m)
{
    QStringList out;
    // Status 3 is ended: such an activity can be copied but not ended or edited, and a copy asks
    // for the add right, since it makes a new activity.
    const bool ended = m.activity_base.status == 3;
    if (!ended && AuthMarketing::end())
        out << QStringLiteral("结束");
    if (!ended && AuthMarketing::modify())
        out << QStringLiteral("编辑");
    if (ended && AuthMarketing::add())
        out << QStringLiteral("复制");
    return out;
}

void marketingRunDetailAction(TabMarketingLogic *logic, const Marketing &m, const QString &text)
{
    if (!logic)
        return;
    if (text == QStringLiteral("结束"))
        logic->toFinishActivity(m);
    else if (text == QStringLiteral("编辑"))
        logic->jumperEditPage(Operation::modify, m);
    else if (text == QStringLiteral("复制"))
        logic->jumperCopyPage(m);
}

void marketingEditSetUp(MarketingEditLogic *logic, const SendArguments &arguments)
{
    const MarketingEditSend *send = arguments.paramsAs<MarketingEditSend>();
    // Arguments of another type, or none, fall back to a default record, so the switch below needs
    // no null check.
    const MarketingEditSend none;
    const MarketingEditSend &s = send ? *send : none;
    switch (s.operation) {
    case Operation::add:
        // The blank activity of the asked type comes first; a handed-over activity then replaces
        // it, and its goods details are queried from it.
        logic->initMarketingData(int(s.type));
        if (s.marketing) {
            logic->marketing.set(*s.marketing);
            logic->queryProductDetailByIds();
        }
        break;
    case Operation::modify:
        logic->queryActivityDetail(s.id);
        break;
    case Operation::copy:
        // logic->operation still holds its old value here, so the query is told about the copy by
        // argument.
        logic->queryActivityDetail(s.id, Operation::copy);
        break;
    case Operation::onlyEditNoSave:
        if (s.marketing)
            logic->marketing.set(*s.marketing);
        logic->queryProductDetailByIds();
        break;
    default:
        break;
    }
    // Set after the switch, so the operation of the arguments is the one that stays, and
    // marketingEditTitle reads it.
    logic->operation = s.operation;
    MineLogUtil::log(QStringLiteral("argsargsargsargs 11--1-1-1-1") + QString::fromStdString(arguments.toJson().dump()));
}

QString marketingEditTitle(const MarketingEditLogic *logic)
{
    QString prefix = QStringLiteral("复制");
    if (logic->operation == Operation::add)
        prefix = QStringLiteral("创建");
    else if (logic->operation == Operation::modify || logic->operation == Operation::onlyEditNoSave)
        prefix = QStringLiteral("编辑");
    const QString title = logic->marketing().activity_base.type == 1 ? QStringLiteral("限时折扣") : QStringLiteral("满减活动");
    return iTr(prefix + title);
}

MarketingEditLogic *marketingEditPageStart(MarketingEditLogic *logic, QWidget *page, const QString &name, const QString &background,
                                           const SendArguments &arguments, QVBoxLayout *&col, QLabel *&title,
                                           NavigationBarOptions &nav)
{
    page->setObjectName(name);
    page->setAttribute(Qt::WA_StyledBackground);
    // The selector is the object name set above, which keeps the background off the child widgets;
    // a plain QWidget paints it because of WA_StyledBackground.
    page->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(name, background));
    marketingEditSetUp(logic, arguments);
    col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    title = marketingLabel(marketingEditTitle(logic), 18, nullptr, IColors::c_text_title(), true);
    title->setAlignment(Qt::AlignCenter);
    nav.title = title;
    // The callback holds its own copy of the pop port, not the controller.
    nav.leadCallback = [pop = logic->ports().pop](const QString &) { pop(std::nullopt); };
    return logic;
}
