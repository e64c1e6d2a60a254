#include "ui/pages/bill/common/hd_list_detail_frame.h"

#include "common/style/i_colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

HDListDetailFrame hdListDetailFrame(QWidget *page, const QString &name, const QString &panels)
{
    HDListDetailFrame f;
    page->setObjectName(name);
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#%1 { background: #E4F0F5; }").arg(name));
    f.row = new QHBoxLayout(page);
    f.row->setContentsMargins(0, 0, 0, 0);
    f.row->setSpacing(8);

    const QString leftName = panels + QStringLiteral("Left");
    f.left = new QWidget(page);
    f.left->setObjectName(leftName);
    f.left->setAttribute(Qt::WA_StyledBackground);
    f.left->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(leftName));
    f.leftCol = new QVBoxLayout(f.left);
    f.leftCol->setContentsMargins(0, 0, 0, 0);
    f.leftCol->setSpacing(0);
    f.searchRow = new QHBoxLayout();
    f.searchRow->setContentsMargins(12, 10, 12, 10);
    return f;
}

void hdListDetailRight(HDListDetailFrame &f, QWidget *page, const QString &panels, const QString &rightStyle)
{
    const QString rightName = panels + QStringLiteral("Right");
    f.right = new QWidget(page);
    f.right->setObjectName(rightName);
    f.right->setAttribute(Qt::WA_StyledBackground);
    f.right->setStyleSheet(QStringLiteral("#%1 { background: white;%2 }").arg(rightName, rightStyle));
    f.rightCol = new QVBoxLayout(f.right);
    f.rightCol->setContentsMargins(0, 0, 0, 0);
    f.rightCol->setSpacing(0);
}

HDDetailBody hdDetailBody(QWidget *right, QVBoxLayout *rightCol, const std::function<QWidget *(QWidget *stack)> &loading)
{
    HDDetailBody b;
    b.stack = new QStackedWidget(right);
    b.stack->addWidget(loading(b.stack));
    auto *content = new QWidget(b.stack);
    auto *contentCol = new QVBoxLayout(content);
    contentCol->setContentsMargins(0, 0, 0, 0);
    contentCol->setSpacing(0);
    b.scroll = new QScrollArea(content);
    b.scroll->setWidgetResizable(true);
    b.scroll->setFrameShape(QFrame::NoFrame);
    contentCol->addWidget(b.scroll, 1);
    auto *line = new QWidget(content);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette lp = line->palette();
    lp.setColor(QPalette::Window, IColors::c_line());
    line->setPalette(lp);
    contentCol->addWidget(line);
    b.bottomHost = new QVBoxLayout();
    contentCol->addLayout(b.bottomHost);
    b.stack->addWidget(content);
    rightCol->addWidget(b.stack, 1);
    return b;
}
