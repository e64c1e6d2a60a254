// Renders an alert and a sheet over a page at the design size, for a person to look at:
// <build>/pictures/alerts_sample.png
#include "common/style/i_colors.h"
#include "animations.h"
#include "dialog_fixture.h"
#include "ui/component/dialog/ai_common_alert_view.h"
#include "ui/component/dialog/i_common_alert_view.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/dialog/i_common_sheet_chooser.h"
#include "ui/component/dialog/i_text_field_alert_view.h"
#include "ui/component/text/i_common_text_view.h"
#include "pictures.h"

#include <QDir>
#include <QVBoxLayout>

namespace {

class AlertsPicture : public DialogFixture {};

// The sheet is opened first and not popped, so it lies under every later dialog. Each of the four
// alerts is shown, laid out, saved and popped before the next one opens; the number entry at the
// end stays up until the fixture destroys the window.
TEST_F(AlertsPicture, AlertAndSheetOverAPage)
{
    // The builder is set for the whole process, so the last line of the test clears it again.
    IAppBar::installPageBarBuilder();
    // The page below: a few rows on the page background.
    QWidget *page = main->topRoute()->widget();
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, IColors::c_background());
    page->setPalette(pal);
    // Direct children are enough, because hiding a widget hides everything inside it.
    for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->hide();
    auto *rows = new QWidget(page);
    // No layout places this widget, so its size is worked out by hand: 1366 - 32 = 1334 wide,
    // which leaves 16 on both sides.
    rows->setGeometry(16, 16, 1366 - 32, 400);
    auto *v = new QVBoxLayout(rows);
    for (const char *t : {"小票打印", "纸张宽度", "打印份数", "自动打印"})
        v->addWidget(new ICommonText(TextSet::normal(QString::fromUtf8(t))));
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    rows->show();

    QList<Chooser> papers = {{QStringLiteral("58"), QStringLiteral("58mm")},
                             {QStringLiteral("80"), QStringLiteral("80mm")},
                             {QStringLiteral("110"), QStringLiteral("110mm")}};
    ICommonSheetChooser::show(papers[1], papers, {}, QStringLiteral("选择纸张宽度"));
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);

    // The common alert over the sheet.
    ICommonAlertView::show({.title = QStringLiteral("提示"),
                            .messageSets = {TextSet::normal(QStringLiteral("切换为 ")),
                                            TextSet::medium(QStringLiteral("58mm"), {.color = IColors::c_main_default()}),
                                            TextSet::normal(QStringLiteral(" 后，已保存的小票模板将按新宽度重新排版，确定切换吗？"))},
                            .rightButtonText = QStringLiteral("确定切换")});
    layout();
    // A failed wait ends the test here, as a picture taken halfway through the entry would be of
    // no use.
    ASSERT_TRUE(testkit::waitTransitionsDone()); // the alert's entry
    testkit::spin(50);
    QImage shot = window->grab().toImage();
    // The grab is in device pixels, so the expected size is scaled by the window's ratio.
    EXPECT_EQ(shot.size(), QSize(1366, 768) * window->devicePixelRatio());
    EXPECT_TRUE(testkit::savePicture(shot, dir + "/alerts_common.png"));
    IRouter::pop();

    // The AI prompt with its figure over the card's corner.
    AICommonAlertView::show(QStringLiteral("AI识别采购单将消耗1次识别额度，识别结果请核对后再保存。"), QStringLiteral("立即识别"), {},
                            QStringLiteral("1次识别额度"));
    layout();
    ASSERT_TRUE(testkit::waitTransitionsDone());
    testkit::spin(50);
    EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + "/alerts_ai.png"));
    IRouter::pop();

    // Both again in the large window.
    window->resize(1920, 1080);
    // The navigator is placed by geometry and not by a layout, so it does not follow the window
    // and must be resized with it.
    main->setGeometry(0, 0, 1920, 1080);
    ICommonAlertView::show({.title = QStringLiteral("提示"),
                            .messageSets = {TextSet::normal(QStringLiteral("确定删除这条记录吗？"))}});
    layout();
    ASSERT_TRUE(testkit::waitTransitionsDone());
    testkit::spin(50);
    EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + "/alerts_common_1920x1080.png"));
    IRouter::pop();
    AICommonAlertView::show(QStringLiteral("AI识别采购单将消耗1次识别额度，识别结果请核对后再保存。"), QStringLiteral("立即识别"), {},
                            QStringLiteral("1次识别额度"));
    layout();
    ASSERT_TRUE(testkit::waitTransitionsDone());
    testkit::spin(50);
    EXPECT_TRUE(testkit::savePicture(window->grab().toImage(), dir + "/alerts_ai_1920x1080.png"));
    IRouter::pop();
    // Back to the fixture's size, again for window and navigator together, so the last picture is
    // at the design size.
    window->resize(kWindow);
    main->setGeometry(QRect(QPoint(0, 0), kWindow));

    // A number entry with the on-screen keypad beside its field.
    Global::instance().isTouchScreen = true;
    ITextFieldAlertView::show(QStringLiteral("请输入打印份数"), {}, QStringLiteral("打印份数"),
                              {.text = QStringLiteral("2"), .textFieldType = QStringLiteral("numberTextField"),
                               .autofocus = true, .rightText = QStringLiteral("份")});
    layout();
    // A fixed, longer spin stands in for the transition wait here, leaving time for the keypad as
    // well as the dialog.
    testkit::spin(300);
    shot = window->grab().toImage();
    EXPECT_TRUE(testkit::savePicture(shot, dir + "/alerts_sample.png"));
    EXPECT_FALSE(Global::instance().overlayEntries.isEmpty()); // the keypad is up
    BasePageBar::setBuilder({});
}

} // namespace
