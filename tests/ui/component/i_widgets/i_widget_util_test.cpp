/*
 * Checks fillBackground by picture: a page filled by it must look pixel for pixel like the same
 * page coloured through a style sheet, and its children must end up with the same palettes. Sample
 * builds the page and takes the picture, so two samples differ only in how the background was
 * given. The later tests compare a refilled page with one filled once, and a filled dialog content
 * with a styled one shown by a Navigator.
 */
#include "ui/component/i_widgets/i_widget_util.h"

#include "router/i_build_page.h"
#include "router/nest_navigator.h"
#include "ui/view/router/navigator_view.h"

#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Paints itself dark without a palette, which would be handed down to the page.
class DarkWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0x203040)); }
};

// Every colour of every role and group, whether set or inherited.
QList<QRgb> colours(const QPalette &pal)
{
    // Groups are the outer loop and roles the inner, so the entry for group g and role r stands at
    // g * NColorRoles + r, which helps to read a failed comparison.
    QList<QRgb> out;
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            out << pal.color(QPalette::ColorGroup(g), QPalette::ColorRole(r)).rgba();
    return out;
}

// A page of common controls inside a dark window, so a see-through colour shows too.
struct Sample {
    // The order of the members matters, as page's initialiser uses the window. The window owns the
    // page and, through the layout, the children, so the raw pointers last as long as the Sample.
    std::unique_ptr<QWidget> window = std::make_unique<DarkWindow>();
    QWidget *page = new QWidget(window.get());
    QList<QWidget *> children;
    Sample()
    {
        window->resize(420, 260);
        page->setObjectName(QStringLiteral("samplePage"));
        page->setGeometry(10, 10, 400, 240);
        auto *g = new QGridLayout(page);
        auto *scroll = new QScrollArea;
        scroll->setWidget(new QLabel(QStringLiteral("in scroll")));
        auto *filled = new QWidget;
        // This child paints its palette's window colour over its whole area, so a colour handed
        // down by the page would show in the picture as well.
        filled->setAutoFillBackground(true);
        auto *combo = new QComboBox;
        combo->addItem(QStringLiteral("combo"));
        auto *list = new QListWidget;
        list->addItem(QStringLiteral("row"));
        children = {new QPushButton(QStringLiteral("button")), new QLineEdit(QStringLiteral("edit")),
                    new QLabel(QStringLiteral("label")), new QCheckBox(QStringLiteral("check")), combo, scroll, filled, list};
        for (int i = 0; i < children.size(); ++i)
            g->addWidget(children[i], i / 2, i % 2);
    }
    QImage shoot()
    {
        window->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(1);
        // The window is grabbed, not the page, so a see-through fill is mixed with the dark
        // ground, and RGB32 leaves only the visible colour to compare.
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST(IWidgetUtilFill, PaintsAsTheBackgroundSheetWithoutHandingTheColourDown)
{
    struct Row {
        QColor color;
        int radius;
    };
    // The page is 400 x 240: a radius over 120 has no room and the corners stay square.
    const Row rows[] = {{Qt::white, 0},          {QColor(0xE4F0F5), 0}, {QColor(0xF4F7F9), 0},
                        {QColor(0, 0, 0, 102), 0}, {QColor(255, 255, 255, 0), 0}, {Qt::white, 8},
                        {QColor(0xF1F9FE), 3},   {Qt::white, 10},       {QColor(0, 0, 0, 102), 12},
                        {Qt::white, 130}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.color.name(QColor::HexArgb).toStdString() + " radius " + std::to_string(row.radius));
        Sample sheet;
        sheet.page->setAttribute(Qt::WA_StyledBackground);
        // The id selector keeps the rule off the children. The colour is written with its alpha:
        // black at 102 must become #66000000 and not solid black.
        sheet.page->setStyleSheet(QStringLiteral("#samplePage { background: %1;%2 }")
                                      .arg(row.color.name(QColor::HexArgb),
                                           row.radius ? QStringLiteral(" border-radius: %1px;").arg(row.radius) : QString()));
        Sample fill;
        IWidgetUtil::fillBackground(fill.page, row.color, row.radius);
        EXPECT_TRUE(IWidgetUtil::hasBackgroundFill(fill.page));
        // The query answers for fills made by fillBackground and not for a sheet's background.
        EXPECT_FALSE(IWidgetUtil::hasBackgroundFill(sheet.page));
        EXPECT_EQ(fill.shoot(), sheet.shoot());
        for (int i = 0; i < fill.children.size(); ++i)
            EXPECT_EQ(colours(fill.children[i]->palette()), colours(sheet.children[i]->palette())) << i;
    }
}

TEST(IWidgetUtilFill, ALaterCallRepaintsInTheNewColour)
{
    Sample twice;
    IWidgetUtil::fillBackground(twice.page, Qt::red, 8);
    // Painted once in red with round corners, so the second call has something to replace; it
    // passes no radius, and the corners must turn square again.
    twice.shoot();
    IWidgetUtil::fillBackground(twice.page, QColor(0xE4F0F5));
    Sample once;
    IWidgetUtil::fillBackground(once.page, QColor(0xE4F0F5));
    EXPECT_EQ(twice.shoot(), once.shoot());
    // Equal counts of child objects show that the second call left no extra helper on the page.
    EXPECT_EQ(twice.page->children().size(), once.page->children().size());
}

// A dialog's content that paints its own background keeps it, as a content with its own sheet does,
// rather than the white the dialog gives a bare content.
TEST(IWidgetUtilFill, DialogContentKeepsItsFill)
{
    const QSize size(500, 400);
    // Indexed by withSheet: 0 holds the filled content, 1 the styled one.
    QImage pictures[2];
    for (int withSheet = 0; withSheet < 2; ++withSheet) {
        QWidget window;
        window.resize(size);
        auto *main = new Navigator(NestNavigator::getNestNavigator(), &IBuildPage::getOnGenerateRoute, &window);
        main->setGeometry(QRect(QPoint(0, 0), size));
        QString error;
        ASSERT_TRUE(main->start(QStringLiteral("/"), &error)) << error.toStdString();
        window.show();
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("dialogContent"));
        content->setFixedSize(240, 160);
        auto *v = new QVBoxLayout(content);
        v->addWidget(new QLabel(QStringLiteral("text")));
        auto *inner = new QWidget;
        inner->setFixedHeight(40);
        v->addWidget(inner);
        if (withSheet) {
            content->setAttribute(Qt::WA_StyledBackground);
            content->setStyleSheet(QStringLiteral("#dialogContent { background: #E4F0F5; }"));
        } else {
            IWidgetUtil::fillBackground(content, QColor(0xE4F0F5));
        }
        main->showDialog(content, {});
        // The 60 ms beyond the transition let the dialog come to rest before the picture is taken.
        testkit::spin(IBuildPage::kTransitionMs + 60);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        testkit::spin(1);
        pictures[withSheet] = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        main->pop();
        testkit::spin(IBuildPage::kTransitionMs + 60);
        // Objects left to deleteLater by the closing are destroyed here, before the window itself
        // goes out of scope.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

} // namespace
