#pragma once
// The bulk pages by route against the sandbox's demo shop, with a stand-in camera scanner on
// "/scan_code" that answers the code set in scannedCode.
#include "../category/category_fixture.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/bar/i_filter_bar.h"
#include "ui/component/i_widgets/i_check_box.h"

#include <QLabel>
#include "ui/pages/product/bulk_operation/mobile_bulk_edit_product_page.h"
#include "ui/pages/product/bulk_operation/mobile_bulk_print_product_page.h"
#include "ui/pages/product/bulk_operation/mobile_choose_category_drop_view.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"

#include <QTimer>

namespace bulktest {

inline const std::string kGoodsList = "/v1/baseinfo/product/query/list";
inline const std::string kSkuList = "/v1/baseinfo/product/query/skulist";
inline const std::string kGenCode = "/v1/baseinfo/productbatch/gencode/by/skuid";
inline const std::string kStopById = "/v1/baseinfo/productbatch/stop/by/id";

// The scanner page of the tests: pops at once with the code, as the camera scanner does.
class BulkScanStubPage : public QWidget {
public:
    explicit BulkScanStubPage(QString code)
    {
        QTimer::singleShot(30, this, [code] { IRouter::pop(PopArguments::make(std::make_shared<IScanCodePop>(code))); });
    }
};

class BulkFixture : public categorytest::CategoryFixture {
protected:
    // Opens the page, picks the "饮料" category with its name taken away (as a cloud category without
    // a name would come), and gives what the bar's category item then reads.
    template <typename Page>
    QString categoryItemForANamelessCategory(const QString &route, const std::string &list)
    {
        auto *page = openPage<Page>(route, list);
        if (!page || !testkit::waitUntil([&] { return Route::of(page)->widget()->pos() == QPoint(0, 0); }))
            return QStringLiteral("(no page)");
        page->filterBar()->tapCell(0);
        settle();
        auto *drop = top<MobileChooseCategoryDropView>();
        if (!drop || !testkit::waitUntil([&] { return drop->isLoaded(); }))
            return QStringLiteral("(no drop-down)");
        for (int i = 0; i < drop->entries().size(); ++i)
            if (drop->entries()[i]->name == QStringLiteral("饮料")) {
                drop->entries()[i]->name.clear();
                drop->choose(i);
                break;
            }
        settle();
        return page->filterBar()->filters().first().name;
    }
    QString scannedCode = QStringLiteral("6952601815900");
    std::optional<PopArguments> popped;

    void SetUp() override
    {
        CategoryFixture::SetUp();
        IScanCodeDispatcher::setOpenDelayForTest(0.01);
        IBuildPage::registerPage(QStringLiteral("/scan_code"), [this](const SendArguments &) { return new BulkScanStubPage(scannedCode); });
    }

    void TearDown() override
    {
        IScanCodeDispatcher::setOpenDelayForTest(IScanCodeDispatcher::kOpenDelaySeconds);
        CategoryFixture::TearDown();
    }

    // Opens a bulk page as the goods list does (present, no payload) and waits for page 1.
    template <typename Page>
    Page *openPage(const QString &route, const std::string &listPath, IParamsPtr params = IParams::empty(),
                   FromWhere where = FromWhere::none)
    {
        const size_t before = count(listPath);
        IRouter::jumpToNextPage(SendArguments(route, ITransition::present, where, QString(), QString(), params), NestNavID::appMain,
                                [this](const PopArguments &p) { popped = p; });
        settle();
        if (!waitCount(listPath, before + 1))
            return nullptr;
        settle();
        return top<Page>();
    }
};

} // namespace bulktest
