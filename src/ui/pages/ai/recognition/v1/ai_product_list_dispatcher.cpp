/*
 * Holds the lines of the goods confirmation page, produces the texts their cells show and swaps a
 * line for other goods or another attribute set. A replacement runs through a debounce and then a
 * page, or a detail query and a chooser, so its answer comes later. For that reason each line has
 * a serial in a list parallel to the rows, and every late step looks the serial up again instead
 * of trusting an index. A finished swap changes the row in place and emits rowsChanged, on which
 * the view rebuilds.
 */
#include "ui/pages/ai/recognition/v1/ai_product_list_dispatcher.h"

#include "api_center/api/product_api.h"
#include "api_center/model/product/product_trans.h"
#include "common/i18n/i18n_text.h"
#include "common/utils/i_number.h"
#include "common/utils/i_debounce.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/ports.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"

#include <QPointer>

AIProductListDispatcher::AIProductListDispatcher(AIBillPorts ports, AIRecognitionV1Ports pickers, QObject *parent)
    : QObject(parent), _ports(std::move(ports)), _pickers(std::move(pickers))
{
    // The two replacement roads call these ports without a null check, so they are required here
    // at construction.
    Ports::require("AIProductListDispatcher", {ORVANE_PORT(_ports, openPage), ORVANE_PORT(_pickers, showSpecChooser)});
}

// Everything is cleared first, so arguments of another type leave an empty list and a count of 0.
// The serial counter is not reset: an answer still under way for an earlier list finds no line and
// is dropped. Rows and serials must always grow together. No signal is emitted, so the caller
// reads the result itself.
void AIProductListDispatcher::setArguments(const SendArguments &arguments)
{
    rows.clear();
    _serials.clear();
    matchedCount = 0;
    const auto *send = arguments.paramsAs<AIProductListSendPop>();
    if (!send)
        return;
    for (const AIProductModel &p : send->products) {
        rows.append(aiCopyProduct(p));
        _serials.append(_nextSerial++);
        if (p.has_product)
            ++matchedCount;
    }
}

QString AIProductListDispatcher::matchedText() const
{
    return QStringLiteral("识别成功") + QStringLiteral("：") + QString::number(matchedCount);
}

QString AIProductListDispatcher::totalText() const
{
    return iTrDynamic(QStringLiteral("共%s个商品"), {QString::number(rows.size())});
}

// For name 苹果, attributes 红, quantity 2 and unit 箱 the text is "关键字：苹果 红 2箱". Quantity and unit
// stand together without a space.
QString AIProductListDispatcher::keywordText(const AIProductModel &row)
{
    if (!row.user_text || row.user_text->product_name.isEmpty())
        return QString();
    const UserText &u = *row.user_text;
    return QStringLiteral("关键字") + QStringLiteral("：") + u.product_name + QLatin1Char(' ') + u.spec_name + QLatin1Char(' ') + u.qty +
           u.unit_name;
}

QStringList AIProductListDispatcher::specTags(const AIProductModel &row)
{
    // Empty parts are skipped, so "红//大" gives two tags and an empty string gives none.
    return row.spec_detail_names.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString AIProductListDispatcher::qtyText(const AIProductModel &row)
{
    return INumber::formatDoubleInvalidDigits(6, row.qty) + row.unit_name;
}

// Similar goods win over attribute sets when both flags are set. replace() tests the flags in the
// same order, so the text shown matches the road taken; change both together.
QString AIProductListDispatcher::replaceText(const AIProductModel &row)
{
    if (row.multiple_product)
        return QStringLiteral("有多个类似商品");
    if (row.multiple_spec)
        return QStringLiteral("有多个规格商品");
    return QString();
}

QStringList AIProductListDispatcher::pictures(const AIProductModel &row)
{
    QStringList out;
    for (const QString &p : {row.picture1, row.picture2, row.picture3, row.picture4, row.picture5})
        if (!p.isEmpty())
            out << p;
    return out;
}

void AIProductListDispatcher::replace(int index)
{
    MineLogUtil::log(QStringLiteral("点击更换"));
    // The index is turned into a serial at the tap, before the debounce delay. An index out of
    // range becomes -1, which is never found because serials start at 1.
    const int serial = index >= 0 && index < _serials.size() ? _serials[index] : -1;
    QPointer<AIProductListDispatcher> self(this);
    IDebounce::debounce([self, serial] {
        const int at = self ? self->_indexOf(serial) : -1;
        if (at < 0)
            return;
        if (self->rows[at].multiple_product)
            self->_replaceProduct(at);
        else if (self->rows[at].multiple_spec)
            self->_chooseSpec(at);
    });
}

void AIProductListDispatcher::_replaceProduct(int index)
{
    const int serial = _serials[index];
    QPointer<AIProductListDispatcher> self(this);
    _ports.openPage(SendArguments(QStringLiteral("/ai_replace_product"), ITransition::present, FromWhere::none, QString(), QString(),
                                  std::make_shared<AIReplaceProductSendPop>(rows[index])),
                    [self, serial](const PopArguments &result) {
                        // Nothing changes when the dispatcher is gone, the page was closed without
                        // a choice, the result has another type or the line no longer exists.
                        if (!self || result.isEmpty)
                            return;
                        const auto *pop = result.paramsAs<AIReplaceProductSendPop>();
                        const int at = self->_indexOf(serial);
                        if (!pop || at < 0)
                            return;
                        // The whole line is exchanged, flags included, so the new goods decide
                        // whether it can be replaced again. The serial stays with the position.
                        self->rows[at] = pop->product;
                        emit self->rowsChanged();
                        IToast::showToast(QStringLiteral("更换成功"));
                    });
}

void AIProductListDispatcher::_chooseSpec(int index)
{
    const int serial = _serials[index];
    IToast::showLoading();
    QPointer<AIProductListDispatcher> self(this);
    ProductApi::queryProductDetailRaw(
        this, rows[index].product_id,
        [self, serial](BackCode, const QString &, const Json &detail) {
            // The loading sign goes first, before the check on the dispatcher; otherwise it would
            // stay on screen after the page was closed during the query.
            LoadingManager::dismiss();
            if (!self)
                return;
            self->_pickers.showSpecChooser(detail, [self, serial](const SpecUnitSkuItem &sku) {
                // The chooser may stay open for long, so the dispatcher and the line are both
                // looked up once more when a choice arrives.
                const int at = self ? self->_indexOf(serial) : -1;
                if (at < 0)
                    return;
                MineLogUtil::log(QString::fromStdString(sku.toJson().dump()));
                AIProductModel &row = self->rows[at];
                // An attribute set without a picture keeps the line's former first picture.
                // Quantity, unit and flags are left as they were, so another set can be chosen
                // later.
                if (!sku.picture.isEmpty())
                    row.picture1 = sku.picture;
                row.sku_number = sku.sku_number;
                row.product_sku_id = sku.product_sku_id;
                row.spec_detail_names = aiJoinedSpecNames(sku);
                emit self->rowsChanged();
                IToast::showToast(QStringLiteral("更换成功"));
            });
        },
        [](BackCode, const QString &msg) {
            LoadingManager::dismiss();
            IToast::showToast(msg);
        });
}
