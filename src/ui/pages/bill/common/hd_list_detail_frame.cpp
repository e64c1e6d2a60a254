/*
 * Builds the two-panel page in steps that the page itself strings together. hdListDetailFrame
 * styles the page and makes the left panel, hdListDetailRight adds the right one to the same
 * struct, and hdDetailBody fills the right column with a stack. The panels are only made here:
 * placing them in the row, with their widths or stretches, is left to the caller. From then on
 * HDDetailBody is driven by two independent calls, setContent to exchange what is shown and
 * setLoading to choose between the two stack pages.
 */
#include "ui/pages/bill/common/hd_list_detail_frame.h"

#include "common/style/i_colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

// The style rule selects by object name, so the white background stays on the panel and does not
// spread to its children; name must therefore be usable as a style sheet id. extraStyle goes
// inside the same braces and has to be complete declarations.
HDWhiteColumn hdWhiteColumn(QWidget *parent, const QString &name, const QString &extraStyle)
{
    HDWhiteColumn w;
    w.panel = new QWidget(parent);
    w.panel->setObjectName(name);
    w.panel->setAttribute(Qt::WA_StyledBackground);
    w.panel->setStyleSheet(QStringLiteral("#%1 { background: white;%2 }").arg(name, extraStyle));
    w.col = new QVBoxLayout(w.panel);
    w.col->setContentsMargins(0, 0, 0, 0);
    w.col->setSpacing(0);
    return w;
}

// Leaves right and rightCol null until hdListDetailRight has run on the returned struct.
HDListDetailFrame hdListDetailFrame(QWidget *page, const QString &name, const QString &panels)
{
    HDListDetailFrame f;
    page->setObjectName(name);
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#%1 { background: #E4F0F5; }").arg(name));
    f.row = new QHBoxLayout(page);
    f.row->setContentsMargins(0, 0, 0, 0);
    f.row->setSpacing(8);

    const HDWhiteColumn left = hdWhiteColumn(page, panels + QStringLiteral("Left"));
    f.left = left.panel;
    f.leftCol = left.col;
    f.searchRow = new QHBoxLayout();
    f.searchRow->setContentsMargins(12, 10, 12, 10);
    return f;
}

void hdListDetailRight(HDListDetailFrame &f, QWidget *page, const QString &panels, const QString &rightStyle)
{
    const HDWhiteColumn right = hdWhiteColumn(page, panels + QStringLiteral("Right"), rightStyle);
    f.right = right.panel;
    f.rightCol = right.col;
}

// The order of the addWidget calls fixes the page numbers: the loading view is 0 and the content
// 1, which setLoading, isLoading and setContent rely on. A new stack shows its first page, so the
// body starts out loading, with body and bottom still null.
HDDetailBody hdDetailBody(QWidget *right, QVBoxLayout *rightCol, const std::function<QWidget *(QWidget *stack)> &loading)
{
    HDDetailBody b;
    b.stack = new QStackedWidget(right);
    b.loading = loading(b.stack);
    b.stack->addWidget(b.loading);
    auto *content = new QWidget(b.stack);
    auto *contentCol = new QVBoxLayout(content);
    contentCol->setContentsMargins(0, 0, 0, 0);
    contentCol->setSpacing(0);
    b.scroll = new QScrollArea(content);
    b.scroll->setWidgetResizable(true);
    b.scroll->setFrameShape(QFrame::NoFrame);
    // The stretch gives the scroll area all spare height, so the line and the bottom bar stay at
    // the panel's lower edge.
    contentCol->addWidget(b.scroll, 1);
    auto *line = new QWidget(content);
    line->setFixedHeight(1);
    // Without auto fill the palette's window colour would not be painted.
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

void HDDetailBody::setLoading(bool on) { stack->setCurrentIndex(on ? 0 : 1); }

bool HDDetailBody::isLoading() const { return stack->currentIndex() == 0; }

// Does not turn the page: after a load the caller still has to call setLoading(false).
void HDDetailBody::setContent(QWidget *content, const std::function<QWidget *(QWidget *parent)> &makeBottom)
{
    scroll->setWidget(content); // the old content goes with the scroll area's old widget
    body = content;
    if (bottom) {
        bottomHost->removeWidget(bottom);
        bottom->hide();
        // Deleted later, not at once, so a button of the old bar can itself trigger the exchange;
        // hidden meanwhile so that it does not show beside the new bar.
        bottom->deleteLater();
    }
    bottom = makeBottom(stack->widget(1));
    bottomHost->addWidget(bottom);
}
