#pragma once
// The activity editor's controller: one time-limited discount or full-reduction activity with its
// rules and goods, created, updated, copied into a new one, or only edited and handed back.
// The goods lines live in the marketing goods chooser; entry i of the activity's goods is line i.
#include "api_center/model/bill/sale_item.h"
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/product/product_detail.h"
#include "common/enum/shared_enums.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/pages/marketing/common/marketing_ports.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <QPointer>

class ChooseProductLogic;
class TabMarketingLogic;

class MarketingEditLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kMaxRules = 10;

    explicit MarketingEditLogic(MarketingPorts ports, QObject *parent = nullptr);
    // What the marketing registration was handed; the editor pages' own steps use it too.
    const MarketingPorts &ports() const { return _ports; }

    static Marketing newActivity();

    Operation operation = Operation::add;
    TabMarketingLogic *tabLogic = nullptr;
    Rx<Marketing> marketing;
    const QStringList weekNames;
    Rx<bool> isSubmitting{false};
    Rx<QList<SaleItem>> loadedItems;
    QList<int64_t> ownProductIds;

    void initConstant() override;
    ChooseProductLogic *chooser() const;
    // The chooser's confirmed goods lines, as the form shows them.
    QList<SaleItem> chosenItems() const;

    void initMarketingData(int type);
    void initDateTime();
    void queryActivityDetail(int64_t id, std::optional<Operation> operation = std::nullopt);
    void handleCopyData();
    void queryProductDetailByIds();
    static SaleItem assembleProductTrans(const ProductDetail &detail);

    QString activityTitle() const;
    bool isDisc() const { return marketing().activity_base.type == 1; }
    bool isFullDisc() const { return marketing().activity_base.type == 2; }
    QList<int> getWeekDays() const;
    QString getWeeksText(const QList<int> &days) const;

    void toChangeName(const QString &name);
    // A cleared field gives 0.0, which saving accepts (only a discount never typed is refused).
    void toChangeDisc(std::optional<double> disc);
    void toChooseDate(const QString &end, const QString &start);
    void toChooseTime(const QString &end, const QString &start);
    void toChangeRepeatType(int repeatType);
    void toChangeWeekDays(const QString &days);
    void toChangeCustomerScope(int scope);
    void toChangeRule(int index, std::optional<double> fullAmt, std::optional<double> reduceAmt);

    void addRule();
    void removeRule(int index);
    void validateRule();
    // The form numbers the rules (seq = position + 1) each time it lays them out.
    void numberRules();

    void toChooseProduct();
    void deleteProduct(int index);

    void toSave();
    bool _validate();
    Marketing toSubmitData();
    void createMarketing();
    void updateMarketing();
    void sendBuryPoint();

    // The activity's goods entries rebuilt from the lines, entry by entry keyed by goods and SKU;
    // an entry that matches keeps its saved unit and price.

private:
    QPointer<ChooseProductLogic> _chooser;
    MarketingPorts _ports;
};
