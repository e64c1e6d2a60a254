/*
 * Feeds a paged, searchable member list and carries out what its views ask for. Every refresh,
 * whether from opening, typing, submitting or returning from the editor, goes through onRefresh,
 * and loadData turns the cloud's answer into rows and reports them with the ticket it was given.
 * The views write the search text into match, which requestBody reads when a request is built, so
 * match has to be set before the refresh.
 */
#include "ui/pages/choose/member/choose_member_logic.h"

#include "api_center/api/company_api.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "router/i_router.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/pages/shared/member_edit_send.h"

#include <QPointer>

void ChooseMemberLogic::initConstant() { onRefresh(); }

CompanyListRequest ChooseMemberLogic::requestBody() const
{
    CompanyListRequest r;
    r.page_num = pageNum;
    r.page_size = kPageSize;
    r.keyword = match();
    r.hide_stopped = 1;
    r.hide_sys = 1;
    r.order_type = 5;
    return r;
}

void ChooseMemberLogic::loadData(const ListTicket &ticket)
{
    CompanyApi::getCompanyList(
        this, CompanyType::customer, requestBody(),
        [this, ticket](BackCode, const QString &, const Json &result) {
            QList<Company> rows;
            const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
            // Entries that are not objects are skipped, so a malformed row costs only itself and
            // not the page.
            for (const Json &row : list)
                if (row.is_object())
                    rows << Company::fromJson(row);
            const int total = int(Check::checkIntValue(result.is_object() && result.contains("total") ? result["total"] : Json()));
            // Only a refresh starts the list anew; prepending on later pages would repeat the
            // entry in the middle.
            if (ticket.isRefresh && isContainWhole)
                rows.prepend(wholeEntry());
            // "全部" is no member: while it heads the list the end comes at total + 1 rows, on
            // every later page too, so the last member is never dropped.
            const bool hasWhole = isContainWhole && (ticket.isRefresh || (!items().isEmpty() && items().first().id == 0));
            // With a total of 23 and the extra entry, the pages bring 11, 10 and 3 rows, 24 in
            // all. Later pages recognise the entry by id 0 in the first row.
            loadSuc(ticket, rows, total, hasWhole ? 1 : 0);
        },
        [this, ticket](BackCode, const QString &msg) { loadFail(ticket, msg); });
}

void ChooseMemberLogic::searchChanged(const QString &text)
{
    match = text;
    // The delayed call can outlive the controller, hence the guarded pointer and the isClosed
    // check.
    QPointer<ChooseMemberLogic> self(this);
    IDebounce::debounceValueChange([self] {
        if (self && !self->isClosed())
            self->onRefresh();
    });
}

void ChooseMemberLogic::searchSubmitted(const QString &text)
{
    // A submitted search refreshes at once instead of waiting for the debounce.
    match = text;
    onRefresh();
}

void ChooseMemberLogic::hotkeyCallBack(Hotkey hotkey)
{
    if (hotkey == Hotkey::f3 && focusSearch)
        focusSearch();
    else if (hotkey == Hotkey::esc && closeView)
        closeView();
}

bool ChooseMemberLogic::showsAddButton() const { return isNeedAdd && AuthMember::add(); }

void ChooseMemberLogic::jumperAddPage()
{
    QPointer<ChooseMemberLogic> self(this);
    IRouter::jumpToNextPage(SendArguments(QStringLiteral("/hd_member_edit"), ITransition::push, FromWhere::none, QString(),
                                          QString(), MemberEditSendPop::addNew()),
                            NestNavID::appMain, [self](const PopArguments &) {
                                if (self && !self->isClosed())
                                    self->onRefresh();
                            });
}

void ChooseMemberLogic::pick(const Company &c)
{
    if (onPick)
        onPick(c);
}

Company ChooseMemberLogic::wholeEntry()
{
    Company c;
    c.id = 0;
    c.type = 1;
    c.name = QStringLiteral("全部");
    c.is_sys = 1;
    c.disc = 1.0;
    c.prc_field = 1;
    c.status = 0;
    return c;
}

void ChooseMemberLogic::viewWillDisappear()
{
    MineLogUtil::log(QStringLiteral("=========生命周期：HDChooseMemberLogic super.onClose"));
    MineLogUtil::log(QStringLiteral("=========生命周期：HDChooseMemberLogic viewWillDisappear"));
}
