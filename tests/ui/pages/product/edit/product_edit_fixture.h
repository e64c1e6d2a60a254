#pragma once
// The goods editor against the sandbox's demo shop: the chooser fixture's window and cloud, the
// goods routes, a code check that knows the demo barcodes, the merchant's attributes, and
// helpers to make an editor controller and to read what the cloud received.
#include "../../choose/chooser_fixture.h"
#include "api_center/model/product/product_detail.h"
#include "ui/pages/product/edit/common/intelligent_search_product_logic.h"
#include "ui/pages/product/edit/common/product_add_edit_logic.h"
#include "ui/pages/product/edit/common/product_save_helper.h"
#include "ui/pages/product/product_pages.h"

#include <QDir>
#include <QImage>
#include "pictures.h"

namespace productedittest {

inline const std::string kEditUnitList = "/v1/baseinfo/unit/query/list";
inline const std::string kEditUnitCreate = "/v1/baseinfo/unit/create";
inline const std::string kEditTypeList = "/v1/baseinfo/product/type/query/list";
inline const std::string kEditTypeCreate = "/v1/baseinfo/product/type/create";
inline const std::string kEditSpecList = "/v1/baseinfo/spec/query/list";
inline const std::string kEditSpecCreate = "/v1/baseinfo/spec/detail/create";
inline const std::string kEditHouseList = "/v1/corporation/warehouse/list/all";
inline const std::string kEditCodeCheck = "/v1/baseinfo/product/check/code";
inline const std::string kEditLibrary = "/v1/goods/query";
inline const std::string kEditCreate = "/v1/baseinfo/product/create";
inline const std::string kEditUpdate = "/v1/baseinfo/product/update";
inline const std::string kEditGenCode = "/v1/baseinfo/product/gencode/get";
inline const std::string kEditGenCodes = "/v1/baseinfo/product/gencode/batch/get";
inline const std::string kEditMatch = "/v1/intelligent/product/search";
inline const std::string kEditDetailRaw = "/v1/baseinfo/product/query/detail/raw";
inline const std::string kEditProductSetting = "/v1/system/setting/product/update";

// The merchant's attributes: 颜色 (红色, 蓝色) and 尺码 (S, M, L).
inline sandbox::Json editSpecList()
{
    using sandbox::Json;
    auto value = [](int64_t id, const char *name) { return Json{{"has_bill", 0}, {"has_product", 0}, {"id", id}, {"name", name}, {"pinyin", ""}, {"details", Json::array()}}; };
    return Json{{"total", 2},
                {"list", Json::array({Json{{"has_bill", 0}, {"has_product", 1}, {"id", 401}, {"name", "颜色"}, {"pinyin", "yanse"},
                                           {"details", Json::array({value(4011, "红色"), value(4012, "蓝色")})}},
                                      Json{{"has_bill", 0}, {"has_product", 1}, {"id", 402}, {"name", "尺码"}, {"pinyin", "chima"},
                                           {"details", Json::array({value(4021, "S"), value(4022, "M"), value(4023, "L")})}}})}};
}

class ProductEditFixture : public choosertest::ChooserFixture {
protected:
    QString pictures;
    int goodsSaved = 0; // the editor's notice of saved goods

    void SetUp() override
    {
        ChooserFixture::SetUp();
        registerProductPages(StockBillPorts(), {}); // no stock bill's dialog is reached, nothing above the goods is told
        pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(pictures);
        // A code is taken when a demo goods item carries it.
        cloud.setHandler(kEditCodeCheck, [this](const sandbox::RecordedRequest &r) {
            const sandbox::Json body = r.json();
            const sandbox::Json found = demo.answer("/v1/baseinfo/product/query/by/code", sandbox::Json{{"code", body.value("code", "")}});
            const bool exist = found.is_object() && found.value("code", "") == "00000";
            return sandbox::SandboxCloud::ok(sandbox::Json{{"exist", exist}});
        });
        cloud.setData(kEditSpecList, editSpecList());
        setIndustry(QStringLiteral("商超便利"));
    }

    void setIndustry(const QString &industry)
    {
        Json corp = UserStorage::getBaseCorpInfo();
        corp["industry"] = industry.toStdString();
        UserStorage::saveBaseCorpInfo(corp);
        UserStorage::saveFullCorpInfo(Json{{"industry", industry.toStdString()}});
    }

    // An editor controller as a screen registers it; waits for the start-up loads.
    ProductAddEditLogic *makeLogic(Operation op = Operation::add, const QString &tag = ProductAddEditLogic::kAddTag)
    {
        const size_t houses = count(kEditHouseList), units = count(kEditUnitList), specs = count(kEditSpecList);
        auto *made = new ProductAddEditLogic({[this] { ++goodsSaved; }});
        made->operation = op;
        ProductAddEditLogic *l = DI::put<ProductAddEditLogic>(made, tag);
        if (l != made)
            delete made;
        waitCount(kEditHouseList, houses + 1);
        waitCount(kEditUnitList, units + 1);
        waitCount(kEditSpecList, specs + 1);
        testkit::spin(60);
        return l;
    }

    // The demo goods record as the detail query gives it.
    sandbox::Json demoGoods(int64_t id) { return demo.answer("/v1/baseinfo/product/query/detail/raw", sandbox::Json{{"id", id}})["data"]; }

    // A tap well after the last one, so debounced buttons take it.
    void tap(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        advance(2);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }

    sandbox::Json lastBody(const std::string &path) const
    {
        const auto r = cloud.lastRequest(path);
        return r ? r->json() : sandbox::Json();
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

} // namespace productedittest
