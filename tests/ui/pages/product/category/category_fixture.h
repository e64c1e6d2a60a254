#pragma once
// The category manager against the sandbox's demo shop: the chooser fixture's window, the goods
// routes, and helpers to find a category, its row, and to drag one row onto another.
#include "../../choose/chooser_fixture.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/pages/product/category/category_mange_view.h"
#include "ui/pages/product/product_pages.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace categorytest {

inline const std::string kTypeList = "/v1/baseinfo/product/type/query/list";
inline const std::string kTypeCreate = "/v1/baseinfo/product/type/create";
inline const std::string kTypeUpdate = "/v1/baseinfo/product/type/update";
inline const std::string kTypeDelete = "/v1/baseinfo/product/type/delete";
inline const std::string kTypeSort = "/v1/baseinfo/product/type/sort";

class CategoryFixture : public choosertest::ChooserFixture {
protected:
    QList<ICategoryPtr> chosen;

    void SetUp() override
    {
        ChooserFixture::SetUp();
        registerProductPages(StockBillPorts(), {}); // no stock bill's dialog is reached, nothing above the goods is told
    }

    // Opens the side sheet and waits for the first list.
    CategoryMangeView *openSheet(ICategoryPtr current = nullptr, bool showAll = true, bool isShowManage = true)
    {
        const size_t before = count(kTypeList);
        CategoryMangeView::show([this](const ICategoryPtr &c) { chosen << c; }, std::move(current), isShowManage, showAll);
        settle();
        CategoryMangeView *v = top<CategoryMangeView>();
        if (!v)
            return nullptr;
        waitCount(kTypeList, before + 1);
        testkit::waitUntil([v] { return v->logic() && v->logic()->isLoaded(); });
        settle();
        return v;
    }
    CategoryManageLogic *logic() const
    {
        auto *v = top<CategoryMangeView>();
        return v ? v->logic() : nullptr;
    }
    // The first node of that name, depth first.
    ICategory *node(const QString &name) const
    {
        std::function<ICategory *(const ICategory *)> find = [&](const ICategory *n) -> ICategory * {
            for (const ICategoryPtr &c : n->children) {
                if (c->name == name)
                    return c.get();
                if (ICategory *f = find(c.get()))
                    return f;
            }
            return nullptr;
        };
        return logic() ? find(logic()->root.get()) : nullptr;
    }
    static QStringList namesOf(const ICategory *parent)
    {
        QStringList out;
        if (parent)
            for (const ICategoryPtr &c : parent->children)
                out << c->name;
        return out;
    }
    QStringList topNames() const { return logic() ? namesOf(logic()->root.get()) : QStringList(); }
    CategoryTreeRow *row(const QString &name) const
    {
        auto *v = top<CategoryMangeView>();
        return v && v->treeView() ? v->treeView()->rowOf(node(name)) : nullptr;
    }
    // Turns the sheet to managing and waits until it is built so.
    static bool manage(CategoryMangeView *v)
    {
        v->_onTail(QStringLiteral("edit"));
        return testkit::waitUntil([v] { return v->doneButton() != nullptr; }, 3000);
    }
    // Waits until the tree has built a row for the category (after an expansion, say).
    bool waitRow(const QString &name) const
    {
        return testkit::waitUntil([&] { return row(name) != nullptr; }, 3000);
    }
    // A tap; the clock moves on first, so a debounced button takes it.
    void click(QWidget *w)
    {
        ASSERT_NE(w, nullptr);
        advance(2);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        settle();
    }
    // The input of an open multi-field alert's row.
    HDNormalInputCell *alertInput(int rowIndex = 0) const
    {
        auto *a = top<IMultiNormalTextFieldAlert>();
        if (!a || rowIndex >= a->rowViews().size())
            return nullptr;
        return qobject_cast<HDNormalInputCell *>(a->rowViews().at(rowIndex));
    }
    // Replaces the row's text as a person types it (all selected first).
    void typeInAlert(const QString &text, int rowIndex = 0)
    {
        HDNormalInputCell *cell = alertInput(rowIndex);
        ASSERT_NE(cell, nullptr);
        QWidget *editor = cell->field()->editor();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, text);
        settle();
    }

    // Press on the row's name, away from the buttons, and hold past the long press.
    void pickUp(const QString &from, QWidget **handleOut)
    {
        CategoryTreeRow *src = row(from);
        ASSERT_NE(src, nullptr) << from.toStdString();
        QWidget *handle = src->parentWidget();
        while (handle && !qobject_cast<TreeDraggableBase *>(handle))
            handle = handle->parentWidget();
        ASSERT_NE(handle, nullptr);
        const QPoint local(handle->width() / 3, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, local);
        ASSERT_TRUE(testkit::waitUntil([&] { return qobject_cast<TreeDraggableBase *>(handle)->isDragging(); })); // the long press's own timer
        *handleOut = handle;
    }
    // Moves the picked-up row's pointer to global and lets go there.
    void dropAt(QWidget *handle, QPoint global)
    {
        QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(handle, &move);
        settle();
        // The lift as the press came, so the application knows no button is held any more.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(global));
        settle();
    }
    // Press, hold past the long press, move over the target at yShare of its height, release.
    void drag(const QString &from, const QString &to, double yShare)
    {
        QWidget *handle = nullptr;
        ASSERT_NO_FATAL_FAILURE(pickUp(from, &handle));
        CategoryTreeRow *dst = row(to);
        ASSERT_NE(dst, nullptr) << to.toStdString();
        dropAt(handle, dst->mapToGlobal(QPoint(dst->width() / 3, int(dst->height() * yShare))));
    }
    sandbox::Json lastBody(const std::string &path) const
    {
        const auto r = cloud.lastRequest(path);
        return r ? r->json() : sandbox::Json();
    }
};

} // namespace categorytest
