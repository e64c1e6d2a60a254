// Pictures for a person to look at (<build>/pictures/): the category manager sheet while choosing
// and while managing with a drop mark, and both phone bulk pages with picks.
#include "common/style/i_colors.h"
#include "bulk_fixture.h"

#include <QDir>
#include "pictures.h"

using namespace bulktest;

namespace {

void bulkSavePicture(QWidget *w, const QString &name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../pictures");
    QDir().mkpath(dir);
    ASSERT_TRUE(testkit::savePicture(w->grab(), dir + QLatin1Char('/') + name));
}

} // namespace

TEST_F(BulkFixture, PicturesOfTheManagerSheetInBothModes)
{
    CategoryMangeView *v = openSheet(ICategory::create(1002, QStringLiteral("零食")));
    ASSERT_NE(v, nullptr);
    logic()->treeController->toggleExpansion(node("生鲜"));
    ASSERT_TRUE(waitRow("水果"));
    testkit::spin(350);
    bulkSavePicture(window.get(), QStringLiteral("category_manager_choose.png"));

    ASSERT_TRUE(manage(v));
    ASSERT_TRUE(waitRow("饮料"));
    ASSERT_TRUE(waitRow("烟酒"));
    // Hold 烟酒 over the upper part of 饮料 (an "above" mark), picture, then drop it back on itself.
    CategoryTreeRow *src = row(QStringLiteral("烟酒"));
    ASSERT_NE(src, nullptr);
    QWidget *handle = src->parentWidget();
    while (handle && !qobject_cast<TreeDraggableBase *>(handle))
        handle = handle->parentWidget();
    ASSERT_NE(handle, nullptr);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(handle->width() / 3, handle->height() / 2));
    ASSERT_TRUE(testkit::waitUntil([&] { return qobject_cast<TreeDraggableBase *>(handle)->isDragging(); })); // the long press's own timer
    CategoryTreeRow *dst = row(QStringLiteral("饮料"));
    ASSERT_NE(dst, nullptr);
    const QPoint over = dst->mapToGlobal(QPoint(dst->width() / 3, int(dst->height() * 0.12)));
    QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(over), over, Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(handle, &move);
    settle();
    ASSERT_TRUE(testkit::waitUntil([&] { return row(QStringLiteral("饮料")) && row(QStringLiteral("饮料"))->mark().has_value(); }));
    EXPECT_EQ(*row(QStringLiteral("饮料"))->mark(), TreeDropPosition::above);
    {
        // The mark and the separators show on screen: the accent line along 饮料's top edge, the
        // light line under the row above it.
        CategoryTreeRow *marked = row(QStringLiteral("饮料"));
        const QImage shot = marked->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        EXPECT_EQ(shot.pixelColor(int(marked->width() * 0.6 * dpr), 0), IColors::c_main_default());
        CategoryTreeRow *plain = row(QStringLiteral("零食"));
        ASSERT_NE(plain, nullptr);
        const QImage rowShot = plain->grab().toImage();
        EXPECT_EQ(rowShot.pixelColor(int(plain->width() * 0.6 * dpr), int((plain->height() - 1) * dpr)), IColors::c_line());
    }
    // The raised card follows 60 to the right of the pointer, as wide as the row's content.
    AnimatedTreeViewBase *tree = TreeViewScope::maybeOf(handle);
    ASSERT_NE(tree, nullptr);
    QWidget *feedback = tree->dragFeedback();
    ASSERT_NE(feedback, nullptr);
    QWidget *card = feedback->findChild<QWidget *>(QStringLiteral("categoryDragCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(feedback->mapToGlobal(QPoint(0, 0)), over);
    EXPECT_EQ(card->mapToGlobal(QPoint(0, 0)), over + QPoint(60, 0));
    EXPECT_EQ(card->width(), card->sizeHint().width());
    // The rows may have been built again while the drag went on: read the target afresh.
    const CategoryTreeRow *target = row(QStringLiteral("饮料"));
    ASSERT_NE(target, nullptr);
    EXPECT_LT(card->width(), target->width());
    bulkSavePicture(window.get(), QStringLiteral("category_manager_manage.png"));
    const QPoint back = handle->mapToGlobal(QPoint(handle->width() / 2, handle->height() / 2));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(back));
    settle();
}

TEST_F(BulkFixture, PicturesOfThePhoneBulkPages)
{
    window->resize(390, 844);
    main->setGeometry(0, 0, 390, 844);
    auto *edit = openPage<MobileBulkEditProductPage>(QStringLiteral("/mobile_bulk_edit_product"), kGoodsList);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return edit->logic()->items().size() == 10; }));
    edit->logic()->toggleRow(0);
    edit->logic()->toggleRow(2);
    testkit::spin(300);
    bulkSavePicture(window.get(), QStringLiteral("bulk_edit_product_phone.png"));
    IRouter::pop();
    settle();

    auto *print = openPage<MobileBulkPrintProductPage>(QStringLiteral("/mobile_bulk_print_product"), kSkuList);
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(testkit::waitUntil([&] { return print->logic()->entriesReceived() == 10; }));
    print->logic()->toggleRow(0);
    print->logic()->toggleRow(1);
    testkit::spin(300);
    bulkSavePicture(window.get(), QStringLiteral("bulk_print_product_phone.png"));
    EXPECT_TRUE(print->printButton()->isEnable());
}
