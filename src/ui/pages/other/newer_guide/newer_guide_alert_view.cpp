/*
 * Fills a sheet with the tasks the guide helper holds at construction and leads each tap to a
 * static handler. The cells catch mouse events themselves and pass on their task type. Closing,
 * skipping and starting a guide all take the sheet away with IRouter::pop, so the handlers expect
 * the sheet to be the top route. A tap on a task that has no guide here leaves it open.
 */
#include "ui/pages/other/newer_guide/newer_guide_alert_view.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/other/newer_guide/guide_figure.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One task; the whole cell is the button.
class GuideSheetCell : public QWidget {
public:
    // The type is copied into _type because the release handler needs it long after the task
    // reference has gone.
    GuideSheetCell(const BeginnerTask &task, QWidget *parent) : QWidget(parent), _type(task.type)
    {
        setObjectName(QStringLiteral("guideSheetTask_") + QString::number(task.type));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        auto *texts = new QVBoxLayout;
        texts->addWidget(new ICommonText(TextSet::medium(task.name, {.color = IColors::c_text_black()}), {}, this));
        texts->addWidget(new ICommonText(TextSet::normal(task.desc, {.color = IColors::c_text_black(Opa::p60), .fontSize = IFontSize::s13}),
                                         {}, this));
        row->addLayout(texts, 1);
        // finish_status picks both the word and its colour; the cell itself stays tappable in
        // either state.
        row->addWidget(new ICommonText(TextSet::normal(task.finish_status ? QStringLiteral("已体验") : QStringLiteral("去了解"),
                                                       {.color = task.finish_status ? IColors::c_text_black(Opa::p40)
                                                                                    : IColors::c_main_default()}),
                                       {}, this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without NoPen the painter's default black pen would outline the cell.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF5, 0xF7, 0xFA));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // Accepting the press makes this cell the receiver of the matching release, even when the
    // pointer has moved off it by then.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Letting go outside the cell cancels the tap: in a cell 300 wide, a release at x = 310
        // does nothing.
        if (rect().contains(e->position().toPoint()))
            NewerGuideAlertView::onTaskTap(_type);
    }

private:
    int64_t _type;
};

} // namespace

NewerGuideAlertView::NewerGuideAlertView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NewerGuideAlertView"));
    // Sent from the constructor, so each sheet made counts as one view.
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::appNewUserTutorialView);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 20);
    col->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->addWidget(newerguide::assistantFigure(QSize(48, 44), this));
    header->addWidget(new ICommonText(TextSet::medium(QStringLiteral("我是Ninar，你的AI生意助理"), {.color = IColors::c_text_black()}), {}, this), 1);
    // Closing only pops the sheet. The tasks stay as they are, unlike with the skip button below,
    // which marks them finished.
    auto *close = new ICustomButton({.text = QStringLiteral("关闭"),
                                     .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_black(Opa::p60)}),
                                     .backgroundColors = {QColor(Qt::transparent)}, .borderColor = QColor(Qt::transparent),
                                     .onTap = [] { IRouter::pop(); }},
                                    this);
    close->setObjectName(QStringLiteral("guideSheetClose"));
    header->addWidget(close);
    col->addLayout(header);
    // The list is read once; a task that changes while the sheet is open keeps its old cell.
    for (const BeginnerTask &task : IGuideHelper().tasks())
        col->addWidget(new GuideSheetCell(task, this));
    auto *skip = new ICustomButton({.text = QStringLiteral("跳过引导"),
                                    .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_black(Opa::p60)}),
                                    .backgroundColors = {QColor(Qt::transparent)}, .borderColor = QColor(Qt::transparent),
                                    .onTap = [] { NewerGuideAlertView::onSkip(); }},
                                   this);
    skip->setObjectName(QStringLiteral("guideSheetSkip"));
    col->addWidget(skip, 0, Qt::AlignHCenter);
}

void NewerGuideAlertView::paintEvent(QPaintEvent *)
{
    // The sheet paints its own background, which also fills the gaps and rounded corners around
    // the cells.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

void NewerGuideAlertView::onTaskTap(int64_t type)
{
    const GuideType guide = guideOfTaskType(type);
    // Only these two guides start from this sheet. For product or none the tap ends here, before
    // the pop, so the sheet stays up.
    if (guide != GuideType::marketing && guide != GuideType::cashier)
        return;
    // The sheet goes before the guide starts; a pop made afterwards could take away something the
    // guide had just opened.
    IRouter::pop();
    IGuideHelper().startGuide(guide);
    // After the check above, a guide that is not marketing can only be cashier.
    GrowingIOCenter::sendBuryPoint(guide == GuideType::marketing ? GrowingIOEvent::appAiTutorialClick
                                                                 : GrowingIOEvent::appSalesOrderTutorialClick);
}

void NewerGuideAlertView::onSkip()
{
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::appCloseTutorialClick);
    // Finishes the same two guides that onTaskTap can start and leaves product out. The callback
    // ignores the result, and the pop below does not depend on it.
    IGuideHelper().finishBeginnerTasks({GuideType::marketing, GuideType::cashier}, true, [](BackCode) {});
    IRouter::pop();
}
