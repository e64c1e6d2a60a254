#pragma once
// The goods list and goods detail against the sandbox's demo shop (50 goods): the category
// fixture's window and routes, a recorder in place of the label preview, and helpers to get the
// list controller with its first page and to read what the cloud received.
#include "../category/category_fixture.h"
#include "ui/pages/product/detail/common/product_detail_view_logic.h"
#include "ui/pages/product/tab/common/product_list_logic.h"

#include <QDir>
#include <QImage>
#include "pictures.h"

namespace producttabtest {

inline const std::string kTabGoodsList = "/v1/baseinfo/product/query/list";
inline const std::string kTabDelete = "/v1/baseinfo/product/delete";
inline const std::string kTabDetailRaw = "/v1/baseinfo/product/query/detail/raw";
inline const std::string kTabAdjust = "/v1/bill/stock/adjust/create";
inline const std::string kTabStopById = "/v1/baseinfo/productbatch/stop/by/id";
inline const std::string kTabRecoverById = "/v1/baseinfo/productbatch/recover/by/id";
inline const std::string kTabStopByCondition = "/v1/baseinfo/productbatch/stop/by/condition";
inline const std::string kTabRecoverByCondition = "/v1/baseinfo/productbatch/recover/by/condition";
inline const std::string kTabMoveById = "/v1/baseinfo/productbatch/movetype/by/id";
inline const std::string kTabMoveByCondition = "/v1/baseinfo/productbatch/movetype/by/condition";
inline const std::string kTabGenCodeById = "/v1/baseinfo/productbatch/gencode/by/id";

struct PreviewCall {
    QList<ProductTransItem> rows;
    std::optional<ProductDetail> detail;
};

inline sandbox::Json tabFail(const std::string &msg) { return sandbox::Json{{"code", "A0500"}, {"msg", msg}, {"data", nullptr}}; }

class ProductTabFixture : public categorytest::CategoryFixture {
protected:
    QList<PreviewCall> previews;
    ProductListLogic::Screens::PreviewOpener savedOpener;
    QString pictures;

    void SetUp() override
    {
        CategoryFixture::SetUp();
        savedOpener = ProductListLogic::Screens::previewOpener();
        ProductListLogic::Screens::previewOpener() = [this](const QList<ProductTransItem> &rows, const std::optional<ProductDetail> &d) {
            previews << PreviewCall{rows, d};
        };
        pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(pictures);
    }

    void TearDown() override
    {
        ProductListLogic::Screens::previewOpener() = savedOpener;
        CategoryFixture::TearDown();
    }

    // The list controller as the tab registers it, with its first page loaded.
    ProductListLogic *listLogic()
    {
        const size_t before = count(kTabGoodsList);
        ProductListLogic *l = ProductListLogic::obtain();
        waitCount(kTabGoodsList, before + 1);
        // The sandbox counts the request before the answer reaches the list: wait for the answer.
        EXPECT_TRUE(testkit::waitUntil([l] { return !l->isRefreshing(); }));
        waitIdle(l->refreshController());
        settle();
        return l;
    }
    // A refresh or load-more, waited for.
    void loadAndWait(ProductListLogic *l, bool more)
    {
        const size_t before = count(kTabGoodsList);
        if (more)
            l->loadMore();
        else
            l->onRefresh();
        waitCount(kTabGoodsList, before + 1);
        EXPECT_TRUE(testkit::waitUntil([l] { return !l->isRefreshing(); }));
        waitIdle(l->refreshController());
        testkit::spin(20);
    }
    bool noMore(ProductListLogic *l) const { return l->refreshController()->isNoMoreData(); }
    QString names(const ProductListLogic *l) const
    {
        QStringList out;
        for (const ProductTransItem &r : l->products())
            out << r.name;
        return out.join(QLatin1Char(','));
    }
    void shoot(QWidget *w, const QString &name)
    {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(200);
        const QImage shot = w->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(testkit::savePicture(shot, pictures + QLatin1Char('/') + name));
    }
    // The window at both sizes, stem + "_WxH.png" each; it ends at the usual size.
    void shootSizes(const QString &stem)
    {
        for (const QSize size : {QSize(1920, 1080), kWindow}) {
            window->resize(size);
            main->setGeometry(QRect(QPoint(0, 0), size));
            shoot(window.get(), QStringLiteral("%1_%2x%3.png").arg(stem).arg(size.width()).arg(size.height()));
        }
    }
};

} // namespace producttabtest
