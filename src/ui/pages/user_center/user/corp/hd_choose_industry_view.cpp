#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"

#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "ui/component/button/i_close_cross.h"
#include "ui/view/router/navigator_view.h"
#include "storage/user_storage.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One industry of the grid: its picture cut to a circle (the name's first character while there
// is none), the ring, the check mark of the chosen one, and the name under it.
class IndustryCell : public QPushButton {
public:
    IndustryCell(const Industry &industry, bool chosen, QWidget *parent = nullptr)
        : QPushButton(parent), _name(iTr(industry.name)), _chosen(chosen)
    {
        setObjectName(QStringLiteral("industryCell"));
        setProperty("chosen", chosen);
        setText(_name);
        setFixedSize(104, 128);
        setCursor(Qt::PointingHandCursor);
        if (!industry.industry_pic_path.isEmpty()) {
            _picture = IImage::network(industry.industry_pic_path, {.size = QSizeF(kSide, kSide)}, this);
            _picture->setGeometry(pictureRect());
            _picture->setMask(QRegion(_picture->rect(), QRegion::Ellipse));
            _picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }

protected:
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
            f.setPixelSize(30);
            f.setWeight(QFont::Medium);
            p.setFont(f);
            p.setPen(_chosen ? main : QColor(0x8A, 0x96, 0xA3));
            p.drawText(circle, Qt::AlignCenter, _name.left(1));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(_chosen ? main : IColors::c_border_color(Opa::p60), 2));
        p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        if (_chosen) {
            const QRectF mark(circle.right() - 22, circle.bottom() - 22, 22, 22);
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(main);
            p.drawEllipse(mark);
            p.drawPolyline(QPolygonF({mark.center() + QPointF(-5, 0), mark.center() + QPointF(-1.5, 3.5),
                                      mark.center() + QPointF(5, -3.5)}));
        }
        QFont nf = font();
        nf.setPixelSize(14);
        p.setFont(nf);
        p.setPen(_chosen ? main : QColor(0, 0, 0, 204));
        const QRectF nameBox(0, circle.bottom() + 6, width(), 40);
        const QString shown = QFontMetrics(nf).elidedText(_name, Qt::ElideRight, int(nameBox.width()) * 2 - 8);
        p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, shown);
    }

private:
    static constexpr int kSide = 80;
    QRect pictureRect() const { return QRect((width() - kSide) / 2, 0, kSide, kSide); }
    QString _name;
    bool _chosen;
    IImageView *_picture = nullptr;
};

} // namespace

IndustryGridView::IndustryGridView(ChooseIndustryLogic *logic, QWidget *parent) : QWidget(parent), _logic(logic)
{
    setObjectName(QStringLiteral("IndustryGridView"));
    auto *col = new QVBoxLayout(this);
    auto *title = new QLabel(iTr(QStringLiteral("欢迎老板")));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500;"));
    auto *line = new QLabel(iTr(QStringLiteral("请选择行业，方便我们为您提供专属功能")));
    line->setStyleSheet(QStringLiteral("color: #969696;"));
    col->addWidget(title, 0, Qt::AlignHCenter);
    col->addWidget(line, 0, Qt::AlignHCenter);
    _grid = new QGridLayout;
    _grid->setSpacing(16);
    col->addLayout(_grid);
    col->addStretch();
    // The cell tapped is among those built again.
    new RebuildLater(this, {&logic->industries, &logic->chosenIndustry}, [this] { rebuild(); });
    rebuild();
}

void IndustryGridView::rebuild()
{
    while (QLayoutItem *item = _grid->takeAt(0)) {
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
        _grid->addWidget(cell, i / 6, i % 6, Qt::AlignCenter);
    }
}

HDChooseIndustryView::HDChooseIndustryView(CallBack callBack, std::optional<Industry> industry, FromWhere fromWhere,
                                           QWidget *parent)
    : QWidget(parent), _callBack(std::move(callBack)), _from(fromWhere)
{
    setObjectName(QStringLiteral("HDChooseIndustryView"));
    _logic = DI::put<ChooseIndustryLogic>();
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
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    if (_from != FromWhere::hdHomeUpdateIndustry) {
        auto *close = new ICloseCrossButton<QPushButton>;
        close->setObjectName(QStringLiteral("close"));
        close->setFlat(true);
        connect(close, &QPushButton::clicked, this, [this] {
            IKeyboard::hide();
            this->close();
        });
        bar->addWidget(close);
    }
    col->addLayout(bar);
    col->addWidget(new IndustryGridView(_logic, card), 1);
    auto *sure = new QPushButton(iTr(QStringLiteral("确定")));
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
    if (chosen.id <= 0) {
        IToast::showToast(iTr(QStringLiteral("请先选择行业")));
        return;
    }
    if (_from == FromWhere::createCorporation) {
        // The dialog stays: the login that follows replaces the whole stack.
        IToast::showToast(iTr(QStringLiteral("正在创建商户")));
        _logic->createCorporation();
        return;
    }
    if (_from == FromWhere::demoLogin) {
        const Corporation record = _logic->requestRecord();
        CallBack cb = _callBack;
        close();
        if (cb)
            cb(chosen, record);
        return;
    }
    IToastLoadingArgs a;
    a.message = iTr(QStringLiteral("正在更新行业信息"));
    IToast::showLoading(a);
    _logic->updateIndustry(CallContext::guard(this, [this, chosen](const Corporation &record) {
        CallBack cb = _callBack;
        close();
        if (cb)
            cb(chosen, record);
    }));
}

ChooseIndustryLogic *HDChooseIndustryView::logic() const { return _logic; }
