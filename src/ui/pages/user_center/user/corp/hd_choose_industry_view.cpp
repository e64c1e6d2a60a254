/*
 * Draws the industry grid and the dialog card around it, and carries out the confirming tap. The
 * grid reads the list and the choice from a ChooseIndustryLogic; a tapped cell writes the choice
 * back, and that change has the cells built anew. The dialog uses the logic already registered or
 * registers one itself, so the choice can outlive a single view. On confirming, the mode given at
 * opening decides between creating a merchant, handing the choice straight back, and sending the
 * change before handing it back.
 */
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/view/router/navigator_view.h"
#include "storage/user_storage.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "ui/pages/user_center/user/corp/choose_industry_logic.h"
#include "common/i18n/i18n_text.h"
#include "ui/pages/user_center/user/login_register/common/login_center.h"
#include "ui/view/base/rebuild_later.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <algorithm>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One industry of the grid: its picture cut to a circle (the name's first character while there
// is none), the ring, the check mark of the chosen one, and the name under it.
class IndustryCell : public QPushButton {
public:
    // The name and the chosen state are fixed here; a new choice is shown by a new cell, not by
    // updating this one.
    IndustryCell(const Industry &industry, bool chosen, QWidget *parent = nullptr)
        : QPushButton(parent), _name(iTr(industry.name)), _chosen(chosen)
    {
        setObjectName(QStringLiteral("industryCell"));
        setProperty("chosen", chosen);
        setText(_name);
        setCursor(Qt::PointingHandCursor);
        // As wide as its column; the circle follows the width below 80.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Lets a column shrink below the circle's full size, so that six of them still fit a
        // narrow window.
        setMinimumWidth(1);
        if (!industry.industry_pic_path.isEmpty()) {
            _picture = IImage::network(industry.industry_pic_path, {.size = QSizeF(kMaxSide, kMaxSide)}, this);
            // The picture covers the button's upper part, so it must let presses through for the
            // click to reach the button.
            _picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        placePicture();
    }

    QSize sizeHint() const override { return QSize(kMaxSide + 24, heightForWidth(kMaxSide + 24)); }
    QSize minimumSizeHint() const override { return QSize(1, heightForWidth(1)); }
    bool hasHeightForWidth() const override { return true; }
    // Circle, gap and name box stacked: a width of 60 gives 60 + 6 + 40 = 106, and a width of 80
    // or more stays at 126.
    int heightForWidth(int w) const override { return std::min(kMaxSide, w) + kNameGap + kNameHeight; }
    int side() const { return std::min(kMaxSide, width()); }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        // The picture is a child placed by hand, outside any layout, so its geometry and mask have
        // to follow each new size here.
        QPushButton::resizeEvent(e);
        placePicture();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = pictureRect();
        const QColor main = IColors::c_main_default();
        if (!_picture) {
            p.setPen(Qt::NoPen);
            p.setBrush(_chosen ? QColor(0xE8, 0xF8, 0xFA) : QColor(0xF2, 0xF5, 0xF8));
            p.drawEllipse(circle);
            QFont f = font();
            // Three eighths of the circle: 30 pixels at 80. The lower bound matters at widths of 1
            // or 2, where the division gives 0, which is no valid pixel size.
            f.setPixelSize(std::max(1, side() * 3 / 8));
            f.setWeight(QFont::Medium);
            p.setFont(f);
            p.setPen(_chosen ? main : QColor(0x8A, 0x96, 0xA3));
            p.drawText(circle, Qt::AlignCenter, _name.left(1));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(_chosen ? main : IColors::c_border_color(Opa::p60), 2));
        // A pen 2 wide reaches 1 to each side of its path, so the inset of 1 keeps the stroke
        // inside the circle's box.
        p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        if (_chosen) {
            // The mark sits in the lower right corner of the circle's box. At 80 the factor gives
            // just the cap of 22; at 40 it gives 11.
            const double m = std::min(22.0, circle.width() * 0.275);
            const QRectF mark(circle.right() - m, circle.bottom() - m, m, m);
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(main);
            p.drawEllipse(mark);
            // The tick's offsets are drawn for a mark of 22 and scaled with it: at 11 the factor
            // is 0.5 and the left end lies 2.5 from the centre instead of 5.
            const double k = m / 22.0;
            p.drawPolyline(QPolygonF({mark.center() + QPointF(-5, 0) * k, mark.center() + QPointF(-1.5, 3.5) * k,
                                      mark.center() + QPointF(5, -3.5) * k}));
        }
        QFont nf = font();
        nf.setPixelSize(14);
        p.setFont(nf);
        p.setPen(_chosen ? main : QColor(0, 0, 0, 204));
        const QRectF nameBox(0, circle.bottom() + kNameGap, width(), kNameHeight);
        paintTwoLines(p, nameBox, _name);
    }

private:
    static constexpr int kMaxSide = 80;
    static constexpr int kNameGap = 6;
    static constexpr int kNameHeight = 40;
    // Centred across and flush with the top: a cell 120 wide has its 80 circle starting at x = 20.
    // Painting and picture placement both use this, so they stay aligned.
    QRect pictureRect() const { return QRect((width() - side()) / 2, 0, side(), side()); }
    void placePicture()
    {
        if (!_picture)
            return;
        _picture->setGeometry(pictureRect());
        // The mask is in the picture's own coordinates and does not grow with it, so it is cut
        // again after the geometry is set.
        _picture->setMask(QRegion(_picture->rect(), QRegion::Ellipse));
    }
    // Centred on at most two lines, the second cut with an ellipsis.
    static void paintTwoLines(QPainter &p, const QRectF &box, const QString &text)
    {
        const QFontMetricsF fm(p.font());
        QStringList lines;
        QTextLayout layout(text, p.font());
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width has to be set before textLength is read, since it is what decides where
            // the line breaks.
            line.setLineWidth(box.width());
            if (lines.size() == 1) {
                // Takes all the text from the second line's start, not just what fits on it; only
                // then does elidedText see the overflow and add the ellipsis.
                lines << fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width());
                break;
            }
            lines << text.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        double y = box.top();
        for (const QString &l : lines) {
            p.drawText(QRectF(box.left(), y, box.width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, l);
            y += fm.lineSpacing();
        }
    }
    QString _name;
    bool _chosen;
    IImageView *_picture = nullptr;
};

} // namespace

IndustryGridView::IndustryGridView(ChooseIndustryLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("IndustryGridView"));
    auto *col = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("欢迎老板"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500;"));
    auto *line = new QLabel(QStringLiteral("请选择行业，方便我们为您提供专属功能"));
    line->setStyleSheet(QStringLiteral("color: #969696;"));
    col->addWidget(title, 0, Qt::AlignHCenter);
    col->addWidget(line, 0, Qt::AlignHCenter);
    // Six equal columns; rows beyond the panel scroll under the title.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("industryScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("industryBody"));
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *bodyCol = new QVBoxLayout(body);
    bodyCol->setContentsMargins(0, 12, 0, 0);
    _grid = new QGridLayout;
    _grid->setHorizontalSpacing(8);
    _grid->setVerticalSpacing(16);
    // The same stretch for every column, so a list of fewer than six industries does not spread
    // its cells over the whole width.
    for (int c = 0; c < kColumns; ++c)
        _grid->setColumnStretch(c, 1);
    bodyCol->addLayout(_grid);
    // Takes up the spare height, so a few rows stay together at the top.
    bodyCol->addStretch();
    scroll->setWidget(body);
    col->addWidget(scroll, 1);
    // The cell tapped is among those built again.
    new RebuildLater(this, {&logic->industries, &logic->chosenIndustry}, [this] { rebuild(); });
    // A logic found already registered may hold a list by now, so the grid is filled at once and
    // not only on the next change.
    rebuild();
}

// Throws all cells away and builds them from the logic's present state. The cells are deleted on
// the spot, so this must not run inside a cell's own clicked signal; a choice therefore reaches it
// through RebuildLater.
void IndustryGridView::rebuild()
{
    while (QLayoutItem *item = _grid->takeAt(0)) {
        // takeAt only detaches the item; the cell still belongs to the scrolled body and the item
        // to nobody, so both are deleted by hand.
        delete item->widget();
        delete item;
    }
    if (!_logic)
        return;
    const QList<Industry> &list = _logic->industries();
    for (int i = 0; i < list.size(); ++i) {
        const Industry industry = list[i];
        const bool chosen = _logic->isChosen(industry);
        auto *cell = new IndustryCell(industry, chosen);
        QPointer<ChooseIndustryLogic> logic = _logic;
        connect(cell, &QPushButton::clicked, this, [logic, industry] {
            if (logic)
                logic->choose(industry);
        });
        // Filled row by row: with six columns, index 7 lands in row 1, column 1.
        _grid->addWidget(cell, i / kColumns, i % kColumns);
    }
}

HDChooseIndustryView::HDChooseIndustryView(CallBack callBack, std::optional<Industry> industry, FromWhere fromWhere,
                                           QWidget *parent)
    : BaseStateless<ChooseIndustryLogic>(QString(), parent), _callBack(std::move(callBack)), _from(fromWhere)
{
    setObjectName(QStringLiteral("HDChooseIndustryView"));
    _logic = DI::isRegistered<ChooseIndustryLogic>()
                 ? DI::find<ChooseIndustryLogic>()
                 : DI::put<ChooseIndustryLogic>(new ChooseIndustryLogic(IRouter::topSendArguments()));
    // Set after the registration, so an industry handed in wins over the one sent with the route
    // or left from an earlier choice. Without one, that earlier choice stays.
    if (industry)
        _logic->chosenIndustry = *industry;

    auto *outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("industryCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#industryCard { background: white; border-radius: 8px; }"));
    card->setFixedSize(720, 520);
    outer->addWidget(card, 0, Qt::AlignCenter);
    auto *col = new QVBoxLayout(card);
    NavigationBarArgs bar;
    bar.appBarStyle = AppBarStyle::onlyNavBar;
    bar.backgroundColor = IColors::c_white();
    bar.leadIconStyle = LeadIconStyle::none;
    // The first-run prompt is left only by a successful change.
    if (_from != FromWhere::hdHomeUpdateIndustry)
        bar.tails = {NavBarItem{QStringLiteral("close"), static_cast<QWidget *>(IImage::mineClose(IColors::c_text_black(), QSizeF(18, 18)))}};
    bar.tailCallback = [this](const QString &tag) {
        if (tag != QLatin1String("close"))
            return;
        IKeyboard::hide();
        close();
    };
    col->addWidget(IAppBar::navigationBar({}, bar, card));
    col->addWidget(new IndustryGridView(_logic, card), 1);
    auto *sure = new QPushButton(QStringLiteral("确定"));
    sure->setObjectName(QStringLiteral("sure"));
    sure->setFixedSize(120, 40);
    sure->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; font-size: 16px; }")
                            .arg(IColors::c_main_default().name()));
    connect(sure, &QPushButton::clicked, this, &HDChooseIndustryView::_onClickSure);
    col->addWidget(sure, 0, Qt::AlignRight);
}

Route *HDChooseIndustryView::show(CallBack callBack, std::optional<Industry> industry, FromWhere fromWhere)
{
    CommonAlertArgs args;
    // A tap beside the card must not close it; that leaves the close mark, where the mode has one,
    // and the confirming button.
    args.barrierDismissible = false;
    return iShowCommonAlert(new HDChooseIndustryView(std::move(callBack), industry, fromWhere), args);
}

void HDChooseIndustryView::close()
{
    if (Route *route = Route::of(this))
        if (Navigator *nav = route->navigator())
            if (nav->topRoute() == route)
                nav->pop();
}

void HDChooseIndustryView::_onClickSure()
{
    if (!_logic)
        return;
    const Industry chosen = _logic->chosenIndustry();
    // An id of 0 or less counts as nothing chosen, and the dialog stays open for another try.
    if (chosen.id <= 0) {
        IToast::showToast(QStringLiteral("请先选择行业"));
        return;
    }
    if (_from == FromWhere::createCorporation) {
        // The dialog stays: the login that follows replaces the whole stack.
        IToast::showToast(QStringLiteral("正在创建商户"));
        _logic->createCorporation();
        return;
    }
    if (_from == FromWhere::demoLogin) {
        const Corporation record = _logic->requestRecord();
        // Copied out first, as closing may destroy the dialog and its _callBack with it. Nothing
        // after close() touches a member. No request is sent in this mode; the caller gets the
        // record directly.
        CallBack cb = _callBack;
        close();
        if (cb)
            cb(chosen, record);
        return;
    }
    IToastLoadingArgs a;
    a.message = QStringLiteral("正在更新行业信息");
    IToast::showLoading(a);
    // The dialog closes only once the change is accepted. On a failure updateIndustry shows the
    // message and does not call this, so the user can confirm again. The industry is captured by
    // value, so a tap made while waiting does not alter what is reported.
    _logic->updateIndustry(CallContext::guard(this, [this, chosen](const Corporation &record) {
        CallBack cb = _callBack;
        close();
        if (cb)
            cb(chosen, record);
    }));
}

ChooseIndustryLogic *HDChooseIndustryView::logic() const { return _logic; }
