/*
 * Turns a recognised table into editable rows, writes corrections back into productCommon and
 * sends that to be matched with goods. _initConstant takes over the argument and calls initData,
 * which finds the columns by their titles and fills rows. Edits go through editCell and
 * updateCommonProduct, which keep rows and productCommon in step, because productCommon is what
 * next submits. The answer carries a task id; AITaskPoll follows that task and opens the goods
 * list with its result, even if this dispatcher is gone by then.
 */
#include "ui/pages/ai/recognition/ai_result_v2_dispatcher.h"

#include "api_center/api/ai_bill_api.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_task_poll.h"

#include <QPointer>

namespace {

// Ties the words looked for in a column title to the key under which columns stores that column.
struct ResultV2Rule {
    QStringList needles;
    const char *key;
};

// The order matters: initData gives a title to the first rule with a matching word and tries no
// further rule.
const QList<ResultV2Rule> &resultV2Rules()
{
    static const QList<ResultV2Rule> rules = {
        {{QStringLiteral("商品名称"), QStringLiteral("产品名称"), QStringLiteral("产品"), QStringLiteral("名称"), QStringLiteral("品名"),
          QStringLiteral("商品全名"), QStringLiteral("商品"), QStringLiteral("存货名称"), QStringLiteral("名称及规格")},
         "name"},
        {{QStringLiteral("单位")}, "unit"},
        {{QStringLiteral("数量")}, "qty"},
        {{QStringLiteral("单价"), QStringLiteral("价格")}, "price"},
        {{QStringLiteral("金额")}, "amount"},
    };
    return rules;
}

} // namespace

AIResultV2Dispatcher::AIResultV2Dispatcher(AIBillPorts ports, QObject *parent) : QObject(parent), _ports(std::move(ports))
{
    // showProgress is called by AITaskPoll and not in this class, but the poll works with a copy
    // of these ports.
    Ports::require("AIResultV2Dispatcher",
                   {ORVANE_PORT(_ports, openPage), ORVANE_PORT(_ports, showProgress), ORVANE_PORT(_ports, schedule)});
    productCommon.result_type = 1;
    productCommon.type = 2;
    productCommon.need_bundle_info = true;
}

void AIResultV2Dispatcher::_initConstant(const SendArguments &arguments)
{
    where = arguments.where;
    const auto *send = arguments.paramsAs<AIRecognitionResultV2Send>();
    // Without the expected argument the constructor's defaults stay and initData is not run.
    if (!send)
        return;
    productCommon = send->productCommon;
    if (send->company) {
        const Company &c = *send->company;
        // A system company (is_sys 1) does not displace a company that the recognition found. Any
        // other company does, and so does a system one when company_id is 0.
        if (c.is_sys == 1 && productCommon.company_id != 0) {
            keepRecognisedCompany = true;
        } else {
            productCommon.company_id = c.id;
            productCommon.company_name = c.name;
            productCommon.company_is_sys = c.is_sys;
            keepRecognisedCompany = false;
        }
    }
    initData();
}

void AIResultV2Dispatcher::initData()
{
    // Both are emptied first, so a repeated call neither keeps old columns nor doubles the rows.
    columns.clear();
    rows.clear();
    // Without a table the rows come from product_detail_list and columns stays empty.
    // needUpdatePrc is then true and the trusted column "PRC".
    if (productCommon.body.isEmpty()) {
        rows = productCommon.product_detail_list;
        return;
    }
    for (int i = 0; i < productCommon.head.size(); ++i) {
        const QString &title = productCommon.head.at(i);
        for (const ResultV2Rule &rule : resultV2Rules()) {
            bool hit = false;
            // A title needs only to contain the word: "单价(元)" is a price column. Titles that match
            // no rule get no entry.
            for (const QString &n : rule.needles)
                if (title.contains(n)) {
                    hit = true;
                    break;
                }
            if (hit) {
                columns[QString::fromLatin1(rule.key)] = i; // a later column of the same kind wins
                break;
            }
        }
    }
    // A cell beyond the end of a short row reads as absent.
    auto cell = [this](const QList<QString> &row, const char *key) -> std::optional<QString> {
        auto it = columns.find(QString::fromLatin1(key));
        if (it == columns.end() || it->second >= row.size())
            return std::nullopt;
        return row.at(it->second);
    };
    for (const QList<QString> &row : productCommon.body) {
        // One row is appended for each body row, so an index into rows is also an index into body.
        // updateCommonProduct relies on this.
        AIProductFormModel m;
        m.product_name = cell(row, "name").value_or(QString());
        // An absent cell stays nullopt here, which keeps it apart from a cell that was read as
        // empty; the name alone falls back to an empty string.
        m.qty = cell(row, "qty");
        m.unit_name = cell(row, "unit");
        m.price = cell(row, "price");
        m.amount = cell(row, "amount");
        rows.append(m);
    }
}

void AIResultV2Dispatcher::updateCommonProduct(int index, const AIProductFormModel &row)
{
    if (index < 0 || index >= rows.size())
        return;
    // rows is changed first, then the source it was built from: body if there is a table, else
    // product_detail_list.
    rows[index] = row;
    if (!productCommon.body.isEmpty()) {
        if (index >= productCommon.body.size())
            return;
        QList<QString> &cells = productCommon.body[index];
        auto put = [this, &cells](const char *key, const QString &value) {
            auto it = columns.find(QString::fromLatin1(key));
            // A value without a column, or beyond the end of a short row, is kept in rows alone;
            // the table is not widened for it.
            if (it != columns.end() && it->second < cells.size())
                cells[it->second] = value;
        };
        // Table cells are plain strings, so an absent price, quantity or amount is written as
        // "0.0", while the row in rows keeps it absent.
        const QString zero = QStringLiteral("0.0");
        put("name", row.product_name.value_or(QString()));
        put("price", row.price.value_or(zero));
        put("qty", row.qty.value_or(zero));
        put("amount", row.amount.value_or(zero));
        put("unit", row.unit_name.value_or(QString()));
    } else if (index < productCommon.product_detail_list.size()) {
        productCommon.product_detail_list[index] = row;
    }
}

void AIResultV2Dispatcher::editCell(int index, TouchRowWhere kind, const QString &text)
{
    if (index < 0 || index >= rows.size())
        return;
    // Works on a copy, so the row and its source are both changed in updateCommonProduct and
    // cannot drift apart.
    AIProductFormModel row = rows.at(index);
    switch (kind) {
    case TouchRowWhere::name: row.product_name = text; break;
    case TouchRowWhere::qty: row.qty = text; break;
    case TouchRowWhere::unit: row.unit_name = text; break;
    case TouchRowWhere::pirce: row.price = text; break;
    case TouchRowWhere::amount: row.amount = text; break;
    }
    updateCommonProduct(index, row);
}

bool AIResultV2Dispatcher::isNoContainsPrice() const { return columns.find(QStringLiteral("price")) == columns.end(); }

bool AIResultV2Dispatcher::isNoContainsAmount() const { return columns.find(QStringLiteral("amount")) == columns.end(); }

// True when the table gave neither price nor amount. Titles 品名, 数量, 金额 give name 0, qty 1, amount
// 2, so the result is false.
bool AIResultV2Dispatcher::needUpdatePrc() const { return isNoContainsPrice() && isNoContainsAmount(); }

void AIResultV2Dispatcher::next()
{
    // The debounced call can run after the page has closed, hence the QPointer.
    QPointer<AIResultV2Dispatcher> self(this);
    IDebounce::debounce([self] {
        if (self)
            self->_queryText2product();
    }, QStringLiteral("AIResultV2Dispatcher.next"));
}

void AIResultV2Dispatcher::_queryText2product()
{
    IToast::showLoading();
    productCommon.type = 2;
    AIBillApi::queryMatchProducts(
        this,
        [](BackCode, const QString &msg) {
            LoadingManager::dismiss();
            IToast::showToast(msg);
        },
        productCommon,
        [this](BackCode, const QString &, const Json &result) {
            LoadingManager::dismiss();
            const int64_t taskId = Check::checkIntValue(result.is_object() && result.contains("task_id") ? result["task_id"] : Json());
            // What the list is opened with is taken now: the poll outlives the page.
            _queryTaskStatus([ports = _ports, send = _listSend()](const Json &list) { _openProductList(ports, send, list); }, taskId,
                             0);
        });
}

void AIResultV2Dispatcher::_queryTaskStatus(std::function<void(const Json &list)> callback, int64_t taskId, double percent)
{
    // The same 0.25 seconds serves as the pause between two queries and as the delay before the
    // finished list is handed on.
    AITaskPoll::start(_ports, AITaskPollOptions{kPollSeconds, kPollSeconds}, std::move(callback), taskId, percent);
}

// Collects by value what the goods list needs, so that the poll's callback does not touch the
// dispatcher. The company is built anew from productCommon and so carries the id and name that
// _initConstant settled on.
AIResultV2Dispatcher::ListSend AIResultV2Dispatcher::_listSend() const
{
    ListSend send;
    Company c;
    c.id = productCommon.company_id;
    c.type = productCommon.type;
    c.name = productCommon.company_name;
    c.disc = 1;
    c.prc_field = 1;
    send.company = c;
    send.needUpdatePrc = needUpdatePrc();
    // An amount column takes precedence: "AMT" is chosen even if there is a price column as well.
    send.trust_column = isNoContainsAmount() ? QStringLiteral("PRC") : QStringLiteral("AMT");
    send.where = where;
    return send;
}

// Static, because the poll may call it after the dispatcher is destroyed; everything it needs
// comes in as arguments.
void AIResultV2Dispatcher::_openProductList(const AIBillPorts &ports, const ListSend &with, const Json &list)
{
    auto send = std::make_shared<AIProductListV2SendPop>();
    for (const Json &row : list)
        send->products.append(AIProductModel::fromJson(row));
    // With no goods in the answer a toast is shown and no page opens.
    if (send->products.isEmpty()) {
        IToast::showToast(QStringLiteral("未识别到商品"));
        return;
    }
    send->company = with.company;
    send->needUpdatePrc = with.needUpdatePrc;
    send->trust_column = with.trust_column;
    ports.openPage(SendArguments(QStringLiteral("/ai_product_list_v2"), ITransition::present, with.where, QString(), QString(), send),
                   [](const PopArguments &) {});
}
