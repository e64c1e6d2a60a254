/*
 * Lays out a greeting, a centred column of task cells and a skip button, and handles the taps made
 * in them. The constructor builds the fixed parts once and leaves one layout, _cells, which
 * rebuildTasks empties and fills from the guide helper's tasks. A cell's button carries only the
 * task's type to the static onTaskTap. The two static handlers use no view state: they act through
 * the guide helper, the tab logic and the usage events.
 */
#include "ui/pages/other/newer_guide/hd_newer_guide_entry_view.h"

#include "common/style/i_colors.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/mainstay/common_tab_logic.h"
#include "ui/pages/other/app_popup/app_popup_center.h"
#include "ui/pages/other/growing_io/growing_io_center.h"
#include "ui/pages/other/newer_guide/guide_figure.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// One card: name and description on the left, a button on the right. It keeps no task after
// construction, so a changed finish_status shows only once rebuildTasks has made a new cell.
class GuideEntryCell : public QWidget {
public:
    explicit GuideEntryCell(const BeginnerTask &task, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("guideTask_") + QString::number(task.type));
        setFixedWidth(HDNewerGuideEntryView::kColumnWidth);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(20, 16, 20, 16);
        row->setSpacing(16);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(6);
        texts->addWidget(new ICommonText(TextSet::medium(task.name, {.color = IColors::c_text_black(), .fontSize = IFontSize::s16}),
                                         {.textAlign = Qt::AlignLeft}, this));
        texts->addWidget(new ICommonText(TextSet::normal(task.desc, {.color = IColors::c_text_black(Opa::p60), .fontSize = IFontSize::s14}),
                                         {.textAlign = Qt::AlignLeft}, this));
        // Stretch 1 gives the texts the spare width. Of 480, the margins (20 + 20), the spacing
        // (16) and the button (88) leave them 336.
        row->addLayout(texts, 1);
        // The callback outlives the task reference, so it captures a copy of the type and not the
        // task.
        const int64_t type = task.type;
        ICustomButtonArgs a{.text = task.finish_status ? QStringLiteral("已体验") : QStringLiteral("去了解"), .width = 88, .height = 34,
                            .onTap = [type] { HDNewerGuideEntryView::onTaskTap(type); }};
        // finish_status changes the label and the look, not the action: a finished task can still
        // be tapped to start its guide again.
        if (task.finish_status) {
            a.textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_black(Opa::p60), .fontSize = IFontSize::s14});
            a.backgroundColors = {IColors::c_white()};
            a.borderColor = IColors::c_border_color();
        } else {
            a.textStyleSet = TextSet::medium(QString(), {.color = IColors::c_white(), .fontSize = IFontSize::s14});
        }
        auto *button = new ICustomButton(a, this);
        button->setObjectName(QStringLiteral("guideTaskButton"));
        row->addWidget(button, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A 1 wide pen is centred on the path. Half a pixel inwards, a 480 wide card has its side
        // lines on 0 to 1 and 479 to 480; on the bare rect, half of each line would be cut off.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.fillPath(path, Qt::white);
        p.setPen(QPen(IColors::c_border_color(), 1));
        p.drawPath(path);
    }
};

} // namespace

HDNewerGuideEntryView::HDNewerGuideEntryView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDNewerGuideEntryView"));
    IWidgetUtil::fillBackground(this, QColor(0xF5F7FA));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(40, 40, 40, 30);
    outer->setSpacing(24);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addStretch(1);
    header->addWidget(newerguide::assistantFigure(QSize(96, 88), this));
    header->addWidget(new ICommonText(TextSet::medium(QStringLiteral("我是Ninar，你的AI生意助理"),
                                                      {.color = IColors::c_text_black(), .fontSize = IFontSize::s22}),
                                      {.textAlign = Qt::AlignLeft}, this),
                      0, Qt::AlignVCenter);
    header->addStretch(1);
    outer->addLayout(header);
    // The layout gets its place between header and skip button here, so later rebuilds change its
    // contents without touching the rest of the page. It must exist before rebuildTasks runs at
    // the end of the constructor.
    _cells = new QVBoxLayout;
    _cells->setSpacing(14);
    auto *column = new QHBoxLayout;
    column->addStretch(1);
    column->addLayout(_cells);
    column->addStretch(1);
    outer->addLayout(column);
    outer->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto *skip = new ICustomButton({.text = QStringLiteral("跳过引导 >>"),
                                    .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_text_black(Opa::p60), .fontSize = IFontSize::s14}),
                                    .backgroundColors = {QColor(Qt::transparent)}, .borderColor = QColor(Qt::transparent),
                                    .height = 32, .onTap = [] { HDNewerGuideEntryView::onSkip(); }},
                                   this);
    skip->setObjectName(QStringLiteral("guideSkip"));
    bottom->addWidget(skip);
    outer->addLayout(bottom);
    rebuildTasks();
}

void HDNewerGuideEntryView::rebuildTasks()
{
    // Clearing comes first, or every call would add a second set of cells below the old one.
    IWidgetUtil::clearLayout(_cells);
    for (const BeginnerTask &task : IGuideHelper().tasks())
        _cells->addWidget(new GuideEntryCell(task, this));
}

void HDNewerGuideEntryView::onTaskTap(int64_t type)
{
    // A type without a guide gives none, which is still handed to startGuide but sends no event.
    const GuideType guide = guideOfTaskType(type);
    IGuideHelper().startGuide(guide);
    switch (guide) {
    case GuideType::marketing: GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padAiTutorialClick); break;
    case GuideType::cashier: GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padSalesOrderTutorialClick); break;
    case GuideType::product: GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padCreateItemTutorialClick); break;
    case GuideType::none: break;
    }
}

void HDNewerGuideEntryView::onSkip()
{
    // The jump to the AI tab depends on a registered CommonTabLogic; hiding the guide, finishing
    // the tasks and sending the event happen with or without it.
    if (auto *tab = DI::find<CommonTabLogic>()) {
        IMenu item;
        item.mark = MenuMark::ai;
        tab->sendTabBarOutsideOnTap(item);
    }
    IGuideHelper().hideAiBeginner();
    // Skipping finishes all three guides at once, whichever of them were already done.
    IGuideHelper().finishBeginnerTasks({GuideType::marketing, GuideType::cashier, GuideType::product});
    GrowingIOCenter::sendBuryPoint(GrowingIOEvent::padCloseTutorialClick);
}
