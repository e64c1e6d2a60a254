#pragma once
// The AI scale mode of a goods chooser: the recogniser names PLU codes, this lists the matching
// weighed goods (or what the clerk searched), and feeds the clerk's choice back.
#include "api_center/model/product/product_trans.h"
#include "common/enum/shared_enums.h"
#include "ui/base/base_controller.h"
#include "ui/base/base_list_controller.h"
#include "ui/base/refresh_controller.h"
#include "ui/base/rx.h"
#include "ui/component/bar/i_search_bar.h"

#include <QPointer>

class AiFreshDispatcher;

class ChooseAiBalanceProductLogic : public BaseController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    static constexpr int kMaxCodes = 5;

    explicit ChooseAiBalanceProductLogic(BillType billType = BillType::none, QObject *parent = nullptr);

    BillType billType;
    int pageNum = 1;
    QString searchText;
    bool isAiRecognize = true;
    QList<QString> recognizedCodes;
    Rx<QList<ProductTransItem>> products;
    Rx<double> weight{0};
    Rx<bool> isShowAiBalance{false};
    Rx<bool> isConfirmProduct{false};
    Rx<bool> isShowTip{true};
    Rx<bool> isOpenAiFresh{false};
    Rx<bool> isUnitKg{false};
    Rx<QString> unitLabel{QStringLiteral("kg")};
    QPointer<AiFreshDispatcher> aiFreshDispatcher;
    std::shared_ptr<IRefreshController> refreshController = RefreshController::make();
    ScrollController scrollController;
    ISearchBarController searchBarController;

    void initConstant() override;
    // The tip, switch and unit from the stored settings.
    void initSet();
    void recognizeAiProduct(bool showLoading = false);
    void searchAiProduct(const QList<QString> &codes);
    void manualRefresh();
    void onRefresh(bool showLoading = false);
    void loadMore();
    double getProductQty(const QString &unitName) const;
    void updateProductPlu(const ProductTransItem &product);
    void hideAiBalance(bool confirmProduct = false);
    void closeTip(bool neverTip = false);
    // The controller of the chooser of billType, registered under the bill type's name; made
    // and registered by its first user.
    static ChooseAiBalanceProductLogic *of(BillType billType);

    // The tip the clerk asked not to see again today or ever.
    static bool tipHiddenBy(const QString &stored, const QString &today);

    // Removed from the container with its chooser.
    void viewWillDisappear() override;

private:
    void _loadProducts(bool isRefresh, bool showLoading);
    void _endLoad(bool isRefresh);
    void _sendFeedback(const ProductTransItem &product, const QString &pluCode);
    ListTickets _tickets;
};
