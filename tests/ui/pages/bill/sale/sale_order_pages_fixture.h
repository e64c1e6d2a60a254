#pragma once
// The sale-order pages offscreen: the controllers' sandbox set-up plus a 1366 x 768 window with a
// main navigator on the real route table, and a folder for pictures.
#include "sale_fixture.h"

#include "router/i_build_page.h"
#include "router/i_router.h"
#include "router/navigator.h"
#include "router/nest_navigator.h"
#include "ui/pages/bill/common/bill_product_item.h"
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
        registerMobileSalePages();
        IBuildPage::registerPage(QStringLiteral("/sale_return"), [](const SendArguments &) { return new HDSaleReturnPage(); });
        window = std::make_unique<QWidget>();
        window->resize(kWindow);
        main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, window.get());
        main->setGeometry(QRect(QPoint(0, 0), kWindow));
        QString error;
        ASSERT_TRUE(main->start(key, &error)) << error.toStdString();
        window->show();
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
        QWidget *w = main && main->topRoute() ? main->topRoute()->widget() : nullptr;
        if (!w)
            return nullptr;
        if (auto *t = qobject_cast<T *>(w))
            return t;
        return w->findChild<T *>();
    }
    void shoot(const QString &name)
    {
        settlePages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(300);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
        QDir().mkpath(dir);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.size(), kWindow);
        EXPECT_TRUE(shot.save(dir + QLatin1Char('/') + name));
    }
};

} // namespace saletest
