/*
 * Loads the shop's payee accounts into observable fields and creates controllers, each under a tag
 * of its own. Every viewWillAppear sends a query; the success callback builds the rows and the
 * cash id in locals, publishes both and then calls onLoaded. Picking a row only changes
 * currentAcct, which starts as the all-accounts entry.
 */
#include "ui/pages/choose/acct/choose_acct_logic.h"

#include "api_center/api/acct_api.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/component/toast/i_toast.h"

ChooseAcctLogic::ChooseAcctLogic() : allAcct(allAccountsEntry()), currentAcct(allAccountsEntry()) {}

Acct ChooseAcctLogic::allAccountsEntry()
{
    Acct a;
    a.account_id = 0;
    a.account_name = QStringLiteral("全部账户");
    a.account_type = 0;
    a.amt = 0;
    a.id = 0;
    return a;
}

void ChooseAcctLogic::viewWillAppear() { _loadAcct(); }

void ChooseAcctLogic::onSelect(const Acct &acct) { currentAcct = acct; }

void ChooseAcctLogic::_loadAcct()
{
    const Json corp = UserStorage::getBaseCorpInfo();
    const int64_t shopId = Check::checkIntValue(corp.is_object() && corp.contains("corp_id") ? corp["corp_id"] : Json());
    AcctApi::queryPayeeAccts(
        this, shopId,
        [this](BackCode, const QString &msg) {
            // A failed load leaves accts and cashAcctId as the previous load set them;
            // onLoaded(false) is the only signal to the owner.
            IToast::showToast(msg);
            if (onLoaded)
                onLoaded(false);
        },
        [this](BackCode, const QString &, const Json &result) {
            const Json list = Check::checkListValue(result.is_object() && result.contains("list") ? result["list"] : Json());
            MineLogUtil::log(QStringLiteral("accts accts accts ") + QString::fromStdString(list.dump()));
            QList<Acct> rows;
            if (isShowAll())
                rows << allAcct;
            // Starting from the present id means a reply without an account of that name keeps the
            // earlier cash account.
            int64_t cash = cashAcctId();
            for (const Json &row : list) {
                if (!row.is_object())
                    continue;
                const Acct a = Acct::fromJson(row);
                if (a.account_name == QStringLiteral("现金"))
                    cash = a.account_id; // the last one named so wins
                rows << a;
            }
            accts = rows;
            cashAcctId = cash;
            if (onLoaded)
                onLoaded(true);
        });
}

ChooseAcctLogic *ChooseAcctLogicHelper::chooseAcct(bool isShowAll)
{
    QString tag = IDateTime::currentStrDateTime();
    // Two calls within one clock tick still get controllers of their own.
    for (int n = 1; DI::isRegistered<ChooseAcctLogic>(tag); ++n)
        tag = IDateTime::currentStrDateTime() + QLatin1Char('#') + QString::number(n);
    ChooseAcctLogic *logic = DI::put<ChooseAcctLogic>(tag);
    // The flag is read when the reply is handled, not when the query is sent, so it must be set
    // before the reply arrives.
    if (logic)
        logic->isShowAll = isShowAll;
    return logic;
}
