#include "ui/view/helper_center/web_view_runtime_view.h"

#include "common/helper_center/web_view_runtime.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QMessageBox *openBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

TEST(WebViewRuntimeView, TheAlertIsAMessageBoxWhoseRightButtonRunsTheOffer)
{
    WebViewRuntimeView::install();
    const struct {
        bool right;
        int offers;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto &c : cases) {
        int offers = 0;
        WebViewRuntime::showAlert({QStringLiteral("提示"), QStringLiteral("需要安装网页组件"), QStringLiteral("取消"),
                                   QStringLiteral("去安装"), [&offers] { ++offers; }});
        QPointer<QMessageBox> box = openBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));
        EXPECT_EQ(box->text(), QStringLiteral("需要安装网页组件"));
        QPushButton *chosen = nullptr;
        for (QAbstractButton *b : box->buttons())
            if (b->text() == (c.right ? QStringLiteral("去安装") : QStringLiteral("取消")))
                chosen = qobject_cast<QPushButton *>(b);
        ASSERT_NE(chosen, nullptr);
        chosen->click();
        EXPECT_EQ(offers, c.offers);
        // Answered, the box closes and deletes itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
    WebViewRuntime::setPresenter({});
}

} // namespace
