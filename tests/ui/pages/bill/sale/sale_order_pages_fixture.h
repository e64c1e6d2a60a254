#pragma once
// The sale-order pages offscreen: the controllers' sandbox set-up plus a 1366 x 768 window with a
// main navigator on the real route table, and a folder for pictures.
#include "sale_fixture.h"

#include "../../page_window.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/pages/shared/bill_product_item.h"
#include "ui/pages/bill/sale/hd/hd_sale_return_page.h"
#include "ui/pages/bill/sale/mobile/mobile_sale_pages.h"

#include <QDir>
#include <QTest>
#include <memory>

namespace saletest {

class SaleOrderPagesFixture : public SaleOrdersFixture {
protected:
    static constexpr QSize kWindow{1366, 768};
    std::unique_ptr<QWidget> window;
    Navigator *main = nullptr;

    void TearDown() override
    {
        window.reset();
        settlePages();
        SaleOrdersFixture::TearDown();
    }

    // The window with the navigator started on key.
    void openWindow(const QString &key)
    {
        registerMobileSalePages(ports);
        IBuildPage::registerPage(QStringLiteral("/sale_return"), [](const SendArguments &) { return new HDSaleReturnPage(); });
        QString error;
        main = pagetest::openPageWindow(window, key, kWindow, &error);
        ASSERT_NE(main, nullptr) << error.toStdString();
        settlePages();
    }

    static void settlePages()
    {
        testkit::spin(5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename T>
    T *top() const
    {
        return pagetest::topPage<T>(main);
    }
    void shoot(const QString &name) { pagetest::shootWindow(window.get(), name, kWindow); }
};

} // namespace saletest
