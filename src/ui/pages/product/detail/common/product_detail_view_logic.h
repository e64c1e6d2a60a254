#pragma once
// The goods detail: one goods record read from the cloud, its reload, deletion, the adjustment of
// one stock row and label printing for chosen SKUs. One untagged instance serves the desktop sheet,
// the phone page and the goods editor (which reloads it after saving).
#include "api_center/model/product/product_detail.h"
#include "ui/base/base_controller.h"
#include "ui/pages/product/detail/common/product_detail_models.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>

class ProductListLogic;

class ProductDetailViewLogic : public BaseController {
    Q_OBJECT
public:
    explicit ProductDetailViewLogic(QObject *parent = nullptr);
    ~ProductDetailViewLogic() override;

    // The registered instance, registered new when there is none.
    static ProductDetailViewLogic *obtain();
    // The record shown before the first reply.
    static ProductDetail emptyDetail();

    ProductDetail productDetail;
    QStringList selectedSpecKeys;
    ProductListLogic *productListLogic() const;

    void viewWillAppear() override;

    Q_INVOKABLE void queryProductDetailRaw();
    void queryProductDetailRaw(int64_t id, std::function<void()> callBack = {});
    void receiveProductDetail(ProductDetail detail);

    static QString skuKey(int64_t first, int64_t second, int64_t third, int64_t unitIndex);
    template <typename Row>
    static QString keyOf(const Row &r)
    {
        return skuKey(r.spec_detail1st_id, r.spec_detail2nd_id, r.spec_detail3rd_id, r.unit_index);
    }
    QStringList allSpecKeys() const;
    bool isAllSelected() const { return selectedSpecKeys.size() == allSpecKeys().size(); }
    QList<SpecUnitSkuItem> getSelectedSkuList(const ProductDetail &detail) const;
    void updateSelectedState(const QString &key);
    void updateAllSelectedState(bool selected);
    void handlePrintLabel(std::function<void()> completion = {});
    // The print rows of the chosen keys, built from a copy of the record holding their SKUs only.
    QList<ProductTransItem> selectedPrintRows() const;
    void toDelete(std::function<void(bool)> resultCallback, int64_t id);
    void toModifyStock(const StockListItem &row, double newQty, std::function<void()> successCallback = {});
    QString getBarcodeFromSku(const StockListItem &row) const;
    bool isMultipleUnit() const { return productDetail.unit_list.size() > 1; }
    QString mainUnitName() const;
    void printPreProductDetail();

signals:
    // The screens rebuild from productDetail and selectedSpecKeys.
    void changed();

private:
    ProductTransItem printRowFor(const QString &key, const ProductDetail &copy) const;

    QHash<QString, QString> _skuCodes;
    QPointer<ProductListLogic> _listLogic;
};
