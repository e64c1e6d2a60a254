#include "ui/view/helper_center/web_view_runtime_view.h"

#include "common/helper_center/web_view_runtime.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void WebViewRuntimeView::install()
{
    WebViewRuntime::setPresenter([](const WebViewRuntime::AlertSpec &alert) {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        auto *box = new QMessageBox(QMessageBox::Warning, alert.title, alert.message, QMessageBox::NoButton,
                                    QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->addButton(alert.leftText, QMessageBox::RejectRole);
        QPushButton *right = box->addButton(alert.rightText, QMessageBox::AcceptRole);
        auto onRight = alert.onRight;
        QObject::connect(box, &QMessageBox::buttonClicked, box, [right, onRight](QAbstractButton *b) {
            if (b == right && onRight)
                onRight();
        });
        box->open();
    });
}
