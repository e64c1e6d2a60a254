/*
 * Lets the user choose a poster type and opens the AI web page for it, once as a dialog and once
 * as a full page with a navigation bar. Both hosts show the same grouped buttons and sample
 * picture. The choice lives in selectedPosterType of AiCommonLogic: a tapped button writes it,
 * RebuildLater watches it, and rebuildBody then makes buttons and sample anew from it. The confirm
 * button reads the same value and passes it to _toOpenPosterAIWebView. Without a logic object the
 * hosts still lay themselves out, but offer no types.
 */
#include "ui/pages/home_ai/ai_choose_poster_type_views.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "router/i_build_page.h"
#include "ui/view/router/navigator_view.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/toast/i_toast.h"
#include "ui/pages/home_ai/ai_common_logic.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Modules with a group of their own. A new one needs an entry here, in the loop of _createMenus
// and in groupTitleOf; listed here but not in the loop, its types would appear in no group.
const int kPosterModules[] = {1, 2, 3};

QLabel *posterLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(style);
    return l;
}

} // namespace

// ---- ChoosePosterTitleView ----

QString ChoosePosterTitleView::groupTitleOf(int64_t moduleType)
{
    switch (moduleType) {
    case 1: return QStringLiteral("海报");
    case 2: return QStringLiteral("微信群/朋友圈");
    case 3: return QStringLiteral("小红书");
    default: return QStringLiteral("其他");
    }
}

// Goes through the raw list once per group, so the groups have a fixed order while types keep
// their list order inside them. Module types 3, 1, 7, 1 give a group of two for module 1, one for
// module 3, and one for 7 under the default title.
QList<PosterGroup> ChoosePosterTitleView::_createMenus(const QList<Json> &posterTypes)
{
    QList<PosterGroup> groups;
    // The closing 0 marks the rest group: it takes each type whose module isn't in kPosterModules,
    // and groupTitleOf gives it the default title.
    for (int module : {1, 2, 3, 0}) {
        PosterGroup g;
        g.title = groupTitleOf(module);
        for (const Json &raw : posterTypes) {
            PosterType t = PosterType::fromJson(raw);
            const bool known = std::find(std::begin(kPosterModules), std::end(kPosterModules), t.moduleType) != std::end(kPosterModules);
            if ((module == 0 && !known) || (module != 0 && t.moduleType == module)) {
                t.sectionTitle = g.title;
                g.types.append(t);
            }
        }
        // A group without types is dropped, so no title stands above an empty grid.
        if (!g.types.isEmpty())
            groups.append(g);
    }
    return groups;
}

// Compares by name and module because the buttons carry types parsed afresh from JSON. Two entries
// with the same name in one module would both be marked.
bool ChoosePosterTitleView::isSelected(const PosterType &type, const PosterType &selected)
{
    return type.name == selected.name && type.moduleType == selected.moduleType;
}

// posterType takes precedence: with posterType 4 and intellectKindsId 9 the page gets type 4 and
// no id. If neither is at least 1, a toast is all that happens.
void ChoosePosterTitleView::_toOpenPosterAIWebView(AiCommonLogic *logic, const PosterType &type)
{
    UrlOtherKV kv;
    if (type.posterType >= 1)
        kv = {QStringLiteral("type"), QString::number(type.posterType)};
    else if (type.intellectKindsId >= 1)
        kv = {QStringLiteral("id"), QString::number(type.intellectKindsId)};
    else
        return IToast::showToast(QStringLiteral("暂未开放"));
    if (logic)
        logic->toOpenAIWebView(MenuMark::aiPoster, kv, type.name);
}

// Draws the selection as it is at construction. Nothing in this view watches it, so a later choice
// shows only once the host builds a new view.
ChoosePosterTitleView::ChoosePosterTitleView(AiCommonLogic *logic, double screenWidth, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ChoosePosterTitleView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    if (!logic)
        return;
    // The tap handlers run long after this constructor, so they hold a guarded pointer that turns
    // null if the logic object is destroyed.
    QPointer<AiCommonLogic> lp(logic);
    const PosterType selected = logic->selectedPosterType();
    // The fraction is cut off: a width of 1280 gives 140. The dialog's rebuildBody repeats this
    // factor to size its scroll area.
    const int buttonWidth = int(screenWidth * 0.11);
    for (const PosterGroup &g : _createMenus(logic->posterTypes)) {
        col->addWidget(posterLabel(g.title, QStringLiteral("font-size: 15px; font-weight: 500; color: black;"), this));
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(12);
        // Two columns in every group, so a group of one starts at the left like the others.
        grid->setColumnMinimumWidth(0, int(buttonWidth));
        grid->setColumnMinimumWidth(1, int(buttonWidth));
        // The empty third column takes the spare width, which keeps the buttons to the left.
        grid->setColumnStretch(2, 1);
        for (int i = 0; i < g.types.size(); ++i) {
            const PosterType t = g.types.at(i);
            const bool on = isSelected(t, selected);
            ICustomButtonArgs a;
            a.text = t.name;
            a.textStyleSet = TextSet::normal(QString(), {.color = on ? IColors::c_main_default() : QColor(Qt::black)});
            a.backgroundColors = {on ? IColors::c_main_default(Opa::p10) : QColor(Qt::white)};
            a.borderColor = on ? IColors::c_main_default() : QColor(Qt::white);
            a.width = buttonWidth;
            a.height = ISize::s_button_height;
            // Setting the selection makes the watching host replace this whole view, the tapped
            // button included.
            a.onTap = [lp, t] {
                if (lp)
                    lp->selectedPosterType = t;
            };
            auto *b = new ICustomButton(a, this);
            b->setObjectName(on ? QStringLiteral("posterTypeSelected") : QStringLiteral("posterType"));
            b->setProperty("posterName", t.name);
            b->setProperty("moduleType", qlonglong(t.moduleType));
            _buttons.append(b);
            // Fills row by row: index 3 lands in row 1, column 1.
            grid->addWidget(b, i / 2, i % 2);
        }
        col->addLayout(grid);
    }
    col->addStretch(1);
}

// ---- ShowPosterSimpleImage ----

ShowPosterSimpleImage::ShowPosterSimpleImage(const PosterType &type, QSize box, QWidget *parent) : QWidget(parent), _type(type)
{
    setObjectName(QStringLiteral("ShowPosterSimpleImage"));
    setFixedSize(box);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    IImageArgs args;
    // As high as the box, centred; a wide sample is cut at the box's sides.
    args.size = QSizeF(box);
    args.fit = BoxFit::fitHeight;
    // The prefix test covers https as well; an address with any other beginning goes to
    // IImage::load.
    QWidget *picture = type.simpleUrl.startsWith(QLatin1String("http")) ? IImage::network(type.simpleUrl, args, this)
                                                                         : IImage::load(type.simpleUrl, args, this);
    row->addWidget(picture, 0, Qt::AlignCenter);
}

// ---- HDAiChoosePosterTypeView ----

HDAiChoosePosterTypeView::HDAiChoosePosterTypeView(QWidget *parent) : QWidget(parent), _logic(DI::find<AiCommonLogic>())
{
    setObjectName(QStringLiteral("HDAiChoosePosterTypeView"));
    const QSize screen = dialogWindowSize();
    auto *outer = new QVBoxLayout(this);
    // At a window width of 1000 each side margin is 150.
    outer->setContentsMargins(int(screen.width() * 0.15), 0, int(screen.width() * 0.15), 0);
    outer->setSpacing(0); // the header's line meets the body
    // Together with the stretch added last, this centres header and body vertically.
    outer->addStretch(1);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("posterHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // The id selector confines the style to this widget; a bare declaration would also reach the
    // label inside.
    header->setStyleSheet(QStringLiteral("#posterHeader { background: white; border-top-left-radius: 10px; border-top-right-radius: 10px; "
                                         "border-bottom: 1px solid %1; }")
                              .arg(IColors::c_line().name()));
    header->setFixedHeight(52);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->addWidget(posterLabel(QStringLiteral("选择海报类型"), QStringLiteral("font-size: 18px; font-weight: 500;"), header), 0,
                         Qt::AlignCenter);
    outer->addWidget(header);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("posterBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QStringLiteral("#posterBody { background: white; border-bottom-left-radius: 10px; border-bottom-right-radius: 10px; }"));
    body->setFixedHeight(int(screen.height() * 0.7));
    auto *bodyCol = new QVBoxLayout(body);
    bodyCol->setContentsMargins(16, 16, 16, 16);
    // This container stays while rebuildBody swaps its contents, so the cancel and confirm buttons
    // below it aren't touched by a new choice.
    _bodyRow = new QWidget(body);
    auto *rowLayout = new QHBoxLayout(_bodyRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(16);
    bodyCol->addWidget(_bodyRow, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->setSpacing(16);
    auto *cancel = new ICustomButton({.text = QStringLiteral("取消"),
                                      .backgroundColors = {Qt::white},
                                      .borderColor = QColor(Qt::white),
                                      .width = 120,
                                      .height = 44,
                                      .onTap = [] { IRouter::pop(); }},
                                     body);
    cancel->setObjectName(QStringLiteral("posterCancel"));
    // Lets the confirm handler notice that the dialog is gone before it reaches for _logic.
    QPointer<HDAiChoosePosterTypeView> self(this);
    auto *sure = new ICustomButton({.text = QStringLiteral("确定"),
                                    .textStyleSet = TextSet::normal(QString(), {.color = Qt::white}),
                                    .backgroundColors = {IColors::c_main_default()},
                                    .width = 120,
                                    .height = 44,
                                    .onTap =
                                        [self] {
                                            // The selection is read at the tap, not when the
                                            // button is made, so the latest choice counts.
                                            if (self && self->_logic)
                                                ChoosePosterTitleView::_toOpenPosterAIWebView(self->_logic,
                                                                                              self->_logic->selectedPosterType());
                                        }},
                                   body);
    sure->setObjectName(QStringLiteral("posterSure"));
    buttons->addWidget(cancel);
    buttons->addWidget(sure);
    bodyCol->addLayout(buttons);
    outer->addWidget(body);
    outer->addStretch(1);
    // The watcher serves later changes; the direct call after it does the first build, also when
    // there is no logic object.
    if (_logic)
        new RebuildLater(this, {&_logic->selectedPosterType}, [this] { rebuildBody(); });
    rebuildBody();
}

// Discards the row's contents and builds the titles on the left and the preview on the right from
// the current selection. _titles and _sample move to the new widgets, so a pointer kept from an
// earlier build must not be used afterwards.
void HDAiChoosePosterTypeView::rebuildBody()
{
    // The cast relies on the constructor having given _bodyRow a QHBoxLayout, so this can't run
    // before that.
    auto *row = static_cast<QHBoxLayout *>(_bodyRow->layout());
    // takeAt removes an item from the layout but leaves its widget a child of _bodyRow. The widget
    // is deleted later, not at once, since the rebuild may stem from a button inside it whose
    // handler is still running.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        // After takeAt the item belongs to the caller; deleting it doesn't delete the widget.
        delete item;
    }
    const QSize screen = dialogWindowSize();
    // At a window height of 1000 the body has 700 and these boxes 600, leaving 100 for the body's
    // margins of 32, the 44 high buttons and the spacing.
    const int boxHeight = int(screen.height() * 0.6);
    _titles = new ChoosePosterTitleView(_logic, screen.width(), _bodyRow);
    _titles->setObjectName(QStringLiteral("ChoosePosterTitleView"));
    auto *left = new QScrollArea(_bodyRow);
    left->setFrameShape(QFrame::NoFrame);
    left->setWidgetResizable(true);
    // The scroll area takes ownership of the titles, so removing it in the next rebuild removes
    // them too.
    left->setWidget(_titles);
    left->setFixedHeight(boxHeight);
    // Two button widths, the gap of 12, the title view's side margins of 16 each and 8 to spare:
    // 332 at a width of 1280. A change to the factor or margins there has to be made here too.
    left->setFixedWidth(int(screen.width() * 0.11) * 2 + 12 + 32 + 8);
    left->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }").arg(IColors::c_line().name()));
    row->addWidget(left, 0, Qt::AlignTop);
    auto *right = new QWidget(_bodyRow);
    right->setObjectName(QStringLiteral("posterPreview"));
    IWidgetUtil::fillBackground(right, IColors::c_line());
    right->setFixedHeight(boxHeight);
    auto *grid = new QGridLayout(right);
    _sample = new ShowPosterSimpleImage(_logic ? _logic->selectedPosterType() : PosterType(),
                                        QSize(int(screen.width() * 0.18), int(screen.height() * 0.45)), right);
    grid->addWidget(_sample, 0, 0, Qt::AlignCenter);
    // Shares the grid cell with the sample, so the caption lies in the top right corner without
    // pushing the picture off centre.
    grid->addWidget(posterLabel(QStringLiteral("效果预览"), QStringLiteral("color: #969696; font-size: 13px;"), right), 0, 0,
                    Qt::AlignTop | Qt::AlignRight);
    row->addWidget(right, 1, Qt::AlignTop);
}

// Each call makes a new view, which fetches the logic object itself through DI.
Route *HDAiChoosePosterTypeView::show() { return iShowCommonAlert(new HDAiChoosePosterTypeView()); }

// ---- MobileAiChoosePosterTypePage ----

MobileAiChoosePosterTypePage::MobileAiChoosePosterTypePage(AiCommonLogic *logic, QWidget *parent) : BaseStateful(parent), _logic(logic)
{
    setObjectName(QStringLiteral("MobileAiChoosePosterTypePage"));
    // Needed for the style sheet background, which a QWidget subclass doesn't paint by itself.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MobileAiChoosePosterTypePage { background: %1; }").arg(IColors::c_background().name()));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions bar;
    bar.titleText = QStringLiteral("选择海报类型");
    bar.backgroundColor = IColors::c_background();
    col->addWidget(navigationBar(bar));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    _body = new QWidget;
    _body->setObjectName(QStringLiteral("posterPhoneBody"));
    _body->setAttribute(Qt::WA_StyledBackground);
    _body->setStyleSheet(QStringLiteral("#posterPhoneBody { background: %1; }").arg(IColors::c_background().name()));
    // rebuildBody casts and refills this layout, so it has to exist before the first call below.
    new QVBoxLayout(_body);
    scroll->setWidget(_body);
    col->addWidget(scroll, 1);
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("posterBottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setStyleSheet(QStringLiteral("#posterBottom { background: white; }"));
    // 76 is the button height of 48 plus the margins of 14 above and below; the safe area comes on
    // top.
    bottom->setFixedHeight(int(76 + ISize::bottomSafeAreaHeight(this)));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(16, 14, 16, 14);
    buttons->setSpacing(16);
    auto *cancel = new ICustomButton({.text = QStringLiteral("取消"),
                                      .backgroundColors = {Qt::white},
                                      .borderColor = IColors::c_border_color(),
                                      .height = 48,
                                      .onTap = [] { IRouter::pop(); }},
                                     bottom);
    cancel->setObjectName(QStringLiteral("posterCancel"));
    // The handler needs only the logic object, so that is what it guards, not the page.
    QPointer<AiCommonLogic> lp(_logic);
    auto *sure = new ICustomButton({.text = QStringLiteral("确定"),
                                    .textStyleSet = TextSet::normal(QString(), {.color = Qt::white}),
                                    .backgroundColors = {IColors::c_main_default()},
                                    .height = 48,
                                    .onTap =
                                        [lp] {
                                            if (lp)
                                                ChoosePosterTitleView::_toOpenPosterAIWebView(lp, lp->selectedPosterType());
                                        }},
                                   bottom);
    sure->setObjectName(QStringLiteral("posterSure"));
    // Equal stretch gives both buttons half of the row, in place of the dialog's fixed widths.
    buttons->addWidget(cancel, 1);
    buttons->addWidget(sure, 1);
    col->addWidget(bottom);
    if (_logic)
        new RebuildLater(this, {&_logic->selectedPosterType}, [this] { rebuildBody(); });
    rebuildBody();
}

// Replaces the contents as the dialog does, but stacks sample, caption and titles in one column.
// _body itself stays inside its scroll area.
void MobileAiChoosePosterTypePage::rebuildBody()
{
    auto *col = static_cast<QVBoxLayout *>(_body->layout());
    while (QLayoutItem *item = col->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const QSize screen = dialogWindowSize();
    auto *sampleBox = new QWidget(_body);
    sampleBox->setObjectName(QStringLiteral("posterSampleBox"));
    sampleBox->setAttribute(Qt::WA_StyledBackground);
    sampleBox->setStyleSheet(QStringLiteral("#posterSampleBox { background: white; }"));
    auto *sampleCol = new QVBoxLayout(sampleBox);
    // A window of 400 by 800 gives a sample box of 72 by 360. Without a logic object a default
    // PosterType stands in.
    _sample = new ShowPosterSimpleImage(_logic ? _logic->selectedPosterType() : PosterType(),
                                        QSize(int(screen.width() * 0.18), int(screen.height() * 0.45)), sampleBox);
    sampleCol->addWidget(_sample, 0, Qt::AlignHCenter);
    col->addWidget(sampleBox);
    col->addWidget(posterLabel(QStringLiteral("效果预览"), QStringLiteral("color: #969696; font-size: 13px;"), _body), 0,
                   Qt::AlignHCenter);
    // The titles get no scroll area of their own here; they scroll together with the sample above
    // them.
    _titles = new ChoosePosterTitleView(_logic, screen.width(), _body);
    col->addWidget(_titles);
}
