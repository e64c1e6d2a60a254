// Renders a goods page with its pull-to-refresh list (header refreshing) and an anchored menu open
// over it, for a person to look at: <build>/pictures/popups_sample.png
#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/popup/popup_custom_view.h"
#include "ui/component/popup_menu/i_popup_menu.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"

#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include "pictures.h"

namespace {

// Returns a new panel without a parent on each call, since the menu takes it as a builder rather
// than a finished widget; the caller has to give it an owner.
QWidget *menuContent()
{
    auto *box = new PopupPanelBox;
    box->setFixedWidth(160);
    for (const char *name : {"导出记录", "批量编辑", "打印标签", "删除"}) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(17, 12, 17, 12);
        h->addWidget(new ICommonText(TextSet::normal(QString::fromUtf8(name))));
        // Adding to the panel's own layout also makes the row its child, so the panel deletes it.
        box->layout()->addWidget(row);
    }
    return box;
}

TEST(PopupsPicture, MenuOverAPageWithTheRefreshingList)
{
    QWidget window;
    window.resize(1366, 768);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, IColors::c_background());
    window.setPalette(pal);
    auto *col = new QVBoxLayout(&window);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);

    auto *bar = new QWidget;
    bar->setFixedHeight(56);
    bar->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(new ICommonText(TextSet::navigationTitle(QStringLiteral("商品列表"))));
    // The stretch pushes the anchor to the right: it spans x 1214 to 1334, so a 160 wide menu
    // centred on it ends at 1354, still inside the 1366 window.
    row->addStretch(1);
    IPopupMenuController controller;
    auto *more = new IPopupMenu({.child = new ICustomButton({.text = QStringLiteral("更多操作"), .width = 120, .height = 40}),
                                 .offsetDx = 0,
                                 .menuBuilder = menuContent,
                                 .controller = &controller});
    more->setFixedSize(120, 40);
    row->addWidget(more);
    col->addWidget(bar);

    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("商品 %1  可口可乐 330ml 听装").arg(i + 1);
    auto rc = std::make_shared<RefreshController>();
    ICommonRefresherArgs args;
    args.enablePullUp = true;
    args.itemExtent = 56;
    // Reads names by reference, so the list must outlive every paint, and the item count passed
    // below must not exceed its size.
    args.itemBuilder = [&names](QPainter &p, const QRect &r, int i, const QStyleOptionViewItem &) {
        p.fillRect(r, Qt::white);
        p.setFont(TextSet::toTextStyleFromTextSet(TextSet::normal(names[i])).font());
        p.setPen(IColors::c_text_title());
        p.drawText(r.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, names[i]);
        p.setPen(IColors::c_text_red());
        p.drawText(r.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("￥%1.50").arg(i + 2));
        // QRect::bottom() is the last pixel row inside the item, so the line stays within its own
        // 56 and the next row does not paint over it.
        p.fillRect(QRect(r.left() + 16, r.bottom(), r.width() - 16, 1), IColors::c_line());
    };
    auto *list = new ICommonRefresher(rc, true, int(names.size()), std::move(args));
    // Takes the height the bar leaves: 768 - 32 - 56 - 12 = 668, about 12 rows of the 40.
    col->addWidget(list, 1);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // No onRefresh is set and nothing calls refreshCompleted, so the header is still refreshing
    // when the picture is taken.
    rc->requestRefresh(); // the header slides in with its spinner
    // Lets the header finish sliding before the menu opens; the check for 60 below relies on it
    // being fully open.
    testkit::spin(400);
    controller.showMenu();
    ASSERT_TRUE(controller.isShowing());
    testkit::spin(50);
    EXPECT_EQ(list->header()->status(), RefreshStatus::refreshing);
    EXPECT_EQ(list->refresher()->pullOffset(), 60);

    // grab() draws the window with its child widgets, so the menu shows because it lives inside
    // this window.
    const QImage shot = window.grab().toImage();
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(testkit::savePicture(shot, dir + "/popups_sample.png"));
}

} // namespace
