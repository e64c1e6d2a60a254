#pragma once
// The marketing tab's one controller: the activity list by status with its counts, the activity
// shown in the detail with its goods, finishing an activity and opening the activity editor.
// Every page of the tab and the editor share the one untagged instance.
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/marketing/marketing_list.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/product_trans.h"
#include "common/enum/shared_enums.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/i_search_bar.h"
#include "ui/pages/marketing/common/marketing_ports.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A list row: the activity with its header's id, which the list-and-detail base keys rows by.
struct MarketingListItem : Marketing {
    int64_t id = 0;
    MarketingListItem() = default;
    explicit MarketingListItem(const Marketing &m) : Marketing(m), id(m.activity_base.id) {}
};

// One status tab: its label and the status it asks for.
struct MarketingStatusTab {
    QString label;
    int status = 2;
};

class TabMarketingLogic : public BaseListDetailController<MarketingListItem> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit TabMarketingLogic(MarketingPorts ports, QObject *parent = nullptr);

    // The registered instance, registered first when there is none.
    // The registered one, or one made with the marketing ports.
    static TabMarketingLogic *obtain(const MarketingPorts &ports);
    // What the marketing registration was handed; the pages' own steps use it too.
    const MarketingPorts &ports() const { return _ports; }
    static Marketing emptyActivity();

    Rx<int> statusIndex{0};
    Rx<Marketing> marketing;
    Rx<int> status{2};
    Rx<QList<ProductTransItem>> activityProducts;
    Rx<QList<int64_t>> productIds;
    Rx<int> notStartedNum{0};
    Rx<int> onGoingNum{0};
    const int priceDigit;
    // The search bar's text, sent as the fuzzy name.
    QString keyword;
    // The label of the phone page's search bar (its slots are the base's searchBarController).
    QString searchLabelText;

    void initConstant() override;
    void viewWillAppear() override;

    MarketingListRequest _requestBody() const;
    void loadDataListApi(std::optional<int64_t> goToDetailId, const ListTicket &ticket) override;
    void loadDetailApi(int64_t id, std::function<void()> done) override;
    void openPhoneDetail() override;
    void queryProductDetailByIds();
    static ProductTransItem assembleProductTrans(const ProductDetail &detail);

    // The three status tabs with the current counts.
    QList<MarketingStatusTab> statusTabs() const;
    void toChangeType(int status, int index);
    // Typing refreshes once, 300 ms after the last change (IDebounce::debounceValueChange).
    void searchChanged(const QString &text);
    // Submitting refreshes at once (the phone page with the loading overlay).
    void searchSubmitted(const QString &text, bool showLoading = false);

    // No right is checked here: the pages offer only the actions the staff member holds.
    void toFinishActivity(const Marketing &m);
    void finishActivity(const Marketing &m);
    void jumperAddPage();
    void jumperEditPage(Operation operation, const std::optional<Marketing> &item = std::nullopt, int type = 1);
    void jumperCopyPage(const Marketing &m);

    static QString convertWeekDays(const QString &text);

private:
    CancelTokenPtr _goodsToken = std::make_shared<CancelToken>();
    MarketingPorts _ports;
};
