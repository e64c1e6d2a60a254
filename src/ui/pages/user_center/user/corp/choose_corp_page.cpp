#include "ui/pages/user_center/user/corp/choose_corp_page.h"

#include "common/style/i_colors.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_common_alert.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_tap_area.h"
#include "ui/component/i_widgets/i_wrap_layout.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/pages/user_center/user/corp/choose_corp_logic.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QSize kCorpCell(320, 76);

// Takes the first item until none is left; the others move up, so three cells mean three rounds
// and a fourth call that returns null. A layout item does not own its widget, and takeAt hands the
// item to the caller, so both have to be deleted.
void clearSection(QLayout *section)
{
    while (QLayoutItem *item = section->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// A merchant's or the add cell's frame: white, rounded 5, a thin border.
class CorpCellFrame : public ITapArea {
public:
    CorpCellFrame(QColor border, std::function<void()> onTap) : ITapArea(std::move(onTap)), _border(std::move(border))
    {
        setFixedSize(kCorpCell);
    }
    QColor border() const { return _border; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(_border, 1));
        p.setBrush(Qt::white);
        // The one pixel pen is centred on the path, so the path is moved in by half a pixel: in a
        // 320 by 76 cell it measures 319 by 75 and the line covers whole pixels. On the bare
        // rectangle the outer half of the border would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }

private:
    QColor _border;
};

// The cell is returned without a parent; adding it to a section hands it to the widget that holds
// the layout. The current merchant is marked by both text and border colour.
QWidget *corpCell(const QString &name, bool current, std::function<void()> onTap)
{
    const QColor colour = current ? IColors::c_main_default() : IColors::c_black();
    auto *cell = new CorpCellFrame(current ? IColors::c_main_default() : IColors::c_border_color(), std::move(onTap));
    cell->setObjectName(QStringLiteral("corpCell"));
    auto *lay = new QVBoxLayout(cell);
    lay->setContentsMargins(10, 4, 10, 4);
    // With 10 pixels of margin on each side the name has 300 of the 320 pixels, and breaks over at
    // most three lines before it is cut with an ellipsis.
    auto *text = new ICommonText(TextSet::normal(name, {.color = colour}),
                                 {.textAlign = Qt::AlignCenter, .overflow = TextOverflow::ellipsis, .maxLines = 3}, cell);
    text->setObjectName(QStringLiteral("corpName"));
    lay->addWidget(text, 0, Qt::AlignVCenter);
    return cell;
}

QWidget *addCell(std::function<void()> onTap)
{
    auto *cell = new CorpCellFrame(IColors::c_border_color(), std::move(onTap));
    cell->setObjectName(QStringLiteral("addCorp"));
    auto *lay = new QHBoxLayout(cell);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(10);
    auto *square = new QWidget(cell);
    square->setObjectName(QStringLiteral("addCorpSquare"));
    // 56 plus the margins of 10 above and below is 76, exactly the height of the cell; a larger
    // square would not fit.
    square->setFixedSize(56, 56);
    IWidgetUtil::fillBackground(square, IColors::c_background());
    auto *sl = new QVBoxLayout(square);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(IImage::assetSvg(QStringLiteral("icon_add"), {.color = IColors::c_black(), .size = QSizeF(24, 24)}, square), 0,
                  Qt::AlignCenter);
    lay->addWidget(square);
    lay->addWidget(new ICommonText(TextSet::hint(QStringLiteral("添加商户")), {}, cell), 1, Qt::AlignVCenter);
    return cell;
}

QWidget *noJoinedCell()
{
    auto *text = new ICommonText(TextSet::hint(QStringLiteral("暂无加入的商户")),
                                 {.overflow = TextOverflow::ellipsis, .maxLines = 2});
    text->setObjectName(QStringLiteral("noJoined"));
    // As wide as a merchant cell, so the text takes the place of one in the section.
    text->setFixedWidth(kCorpCell.width());
    return text;
}

// Until the list is known the cell keeps its place as a blank area.
void offerOnceLoaded(QWidget *cell, bool loaded)
{
    QSizePolicy policy = cell->sizePolicy();
    // Qt layouts treat a hidden widget as empty, so without this the section would collapse and
    // the page would jump once the answer arrives.
    policy.setRetainSizeWhenHidden(true);
    cell->setSizePolicy(policy);
    // Call this only after the cell is in a layout: showing a widget that has no parent would open
    // it as a window of its own.
    cell->setVisible(loaded);
}

QWidget *sectionTitle(const QString &text, QWidget *parent)
{
    return new ICommonText(TextSet::medium(text, {.fontSize = IFontSize::title}), {}, parent);
}

} // namespace

ChooseCorpPage::ChooseCorpPage(const SendArguments &arguments, QWidget *parent) : BaseStateless<ChooseCorpLogic>(QString(), parent)
{
    setObjectName(QStringLiteral("ChooseCorpPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    ChooseCorpPorts ports;
    ports.showAlert = [](const QString &message) { ICommonAlert::showNotice(message); };
    ports.chooseIndustry = [](const std::optional<Industry> &first) {
        HDChooseIndustryView::show({}, first, FromWhere::createCorporation);
    };
    _logic = DI::put(new ChooseCorpLogic(std::move(ports)));
    // Set after the controller is registered, which is early enough because it is read when a
    // merchant is tapped.
    _logic->where = arguments.where;

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(navigationBar({.backgroundColor = IColors::c_background(), .titleText = QStringLiteral("选择商户")}));

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("corpBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#corpBox { background: white; border-radius: 8px; }"));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(20, 20, 20, 20);
    inner->setSpacing(10);
    inner->addWidget(sectionTitle(QStringLiteral("我的商户"), box));
    // The sections are kept as members because rebuild() empties and refills them, while the
    // titles and the box around them stay.
    _mine = new IWrapLayout(10, 10);
    inner->addLayout(_mine);
    inner->addSpacing(20);
    inner->addWidget(sectionTitle(QStringLiteral("我加入的商户"), box));
    _joined = new IWrapLayout(10, 10);
    inner->addLayout(_joined);
    inner->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(box);
    auto *boxMargin = new QVBoxLayout;
    boxMargin->setContentsMargins(6, 6, 6, 6);
    boxMargin->addWidget(scroll);
    col->addLayout(boxMargin, 1);
    // Only corporations is watched, not loaded. The rebuild deletes the cells at once, so running
    // it directly inside a tap would destroy the cell whose handler is still at work.
    new RebuildLater(this, {&_logic->corporations}, [this] { rebuild(); });
    rebuild();
}

void ChooseCorpPage::_clickToChangeCorporation(const ChoiceCorporation &corp)
{
    if (_logic)
        _logic->clickToChangeCorporation(corp);
}

void ChooseCorpPage::_toCreateCorporation()
{
    if (_logic)
        _logic->toCreateCorporation();
}

void ChooseCorpPage::rebuild()
{
    // Cleared before the controller is checked, so without one the sections end up empty and no
    // old cell is left to tap.
    clearSection(_mine);
    clearSection(_joined);
    if (!_logic)
        return;
    QPointer<ChooseCorpPage> self(this);
    // Captures by reference, which is fine only because it is used within this call. The tap
    // handlers outlive the call and the two lists, so each holds its own copy of the merchant and
    // a guarded pointer to the page.
    const auto place = [&](QLayout *section, const QList<ChoiceCorporation> &list) {
        for (const ChoiceCorporation &c : list)
            section->addWidget(corpCell(c.name, c.corp_id == _logic->curCorp.corp_id, [self, c] {
                if (self)
                    self->_clickToChangeCorporation(c);
            }));
    };
    const QList<ChoiceCorporation> mine = _logic->findMineCorporations();
    const QList<ChoiceCorporation> joined = _logic->findJoinCorporations();
    // The add cell stands in for missing own merchants only; with one or more of them, just the
    // merchants are shown.
    if (mine.isEmpty()) {
        QWidget *add = addCell([self] {
            if (self)
                self->_toCreateCorporation();
        });
        _mine->addWidget(add);
        // After addWidget, so the cell already has a parent when it is shown.
        offerOnceLoaded(add, _logic->loaded());
    } else {
        place(_mine, mine);
    }
    if (joined.isEmpty()) {
        QWidget *empty = noJoinedCell();
        _joined->addWidget(empty);
        offerOnceLoaded(empty, _logic->loaded());
    } else {
        place(_joined, joined);
    }
}
ChooseCorpLogic *ChooseCorpPage::logic() const { return _logic; }
