#include "ui/pages/user_center/user/corp/choose_corp_page.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_common_alert.h"
#include "ui/pages/user_center/user/corp/choose_corp_logic.h"
#include "ui/pages/user_center/user/corp/hd_choose_industry_view.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

void clearGrid(QGridLayout *grid)
{
    while (QLayoutItem *item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QPushButton *corpCell(const QString &text, bool current)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QStringLiteral("corpCell"));
    b->setFixedSize(320, 76);
    b->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid %1; border-radius: 5px;"
                                    " color: %2; font-size: 16px; }")
                         .arg(current ? IColors::c_main_default().name() : IColors::c_border_color().name(),
                              current ? IColors::c_main_default().name() : QStringLiteral("#000000")));
    return b;
}

} // namespace

ChooseCorpPage::ChooseCorpPage(const SendArguments &arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ChooseCorpPage"));
    IWidgetUtil::fillBackground(this, IColors::c_background());
    ChooseCorpPorts ports;
    ports.showAlert = [](const QString &message) { ICommonAlert::showNotice(message); };
    ports.chooseIndustry = [](const std::optional<Industry> &first) {
        HDChooseIndustryView::show({}, first, FromWhere::createCorporation);
    };
    _logic = DI::put(new ChooseCorpLogic(std::move(ports)));
    _logic->where = arguments.where;

    auto *col = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *back = new QPushButton(QStringLiteral("‹"));
    back->setObjectName(QStringLiteral("back"));
    back->setFlat(true);
    back->setStyleSheet(QStringLiteral("font-size: 28px;"));
    connect(back, &QPushButton::clicked, this, [] { IRouter::pop(); });
    auto *title = new QLabel(iTr(QStringLiteral("选择商户")));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500;"));
    bar->addWidget(back);
    bar->addStretch();
    bar->addWidget(title);
    bar->addStretch();
    bar->addSpacing(40);
    col->addLayout(bar);

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("corpBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#corpBox { background: white; border-radius: 8px; }"));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(20, 20, 20, 20);
    auto *mineTitle = new QLabel(iTr(QStringLiteral("我的商户")));
    mineTitle->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 500;"));
    inner->addWidget(mineTitle);
    _mine = new QGridLayout;
    _mine->setSpacing(10);
    inner->addLayout(_mine);
    inner->addSpacing(20);
    auto *joinTitle = new QLabel(iTr(QStringLiteral("我加入的商户")));
    joinTitle->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 500;"));
    inner->addWidget(joinTitle);
    _joined = new QGridLayout;
    _joined->setSpacing(10);
    inner->addLayout(_joined);
    inner->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(box);
    col->addWidget(scroll, 1);
    col->setContentsMargins(6, 6, 6, 6);
    new RebuildLater(this, {&_logic->corporations}, [this] { rebuild(); });
    rebuild();
}

void ChooseCorpPage::rebuild()
{
    clearGrid(_mine);
    clearGrid(_joined);
    if (!_logic)
        return;
    const int perRow = 3;
    const QList<ChoiceCorporation> mine = _logic->findMineCorporations();
    const QList<ChoiceCorporation> joined = _logic->findJoinCorporations();
    const auto place = [&](QGridLayout *grid, const QList<ChoiceCorporation> &list) {
        for (int i = 0; i < list.size(); ++i) {
            const ChoiceCorporation c = list[i];
            QPushButton *cell = corpCell(c.name, c.corp_id == _logic->curCorp.corp_id);
            QPointer<ChooseCorpLogic> logic = _logic;
            connect(cell, &QPushButton::clicked, this, [logic, c] {
                if (logic)
                    logic->clickToChangeCorporation(c);
            });
            grid->addWidget(cell, i / perRow, i % perRow, Qt::AlignLeft);
        }
        grid->setColumnStretch(perRow, 1);
    };
    if (mine.isEmpty()) {
        if (_logic->loaded()) {
            QPushButton *add = corpCell(QStringLiteral("＋  ") + iTr(QStringLiteral("添加商户")), false);
            add->setObjectName(QStringLiteral("addCorp"));
            QPointer<ChooseCorpLogic> logic = _logic;
            connect(add, &QPushButton::clicked, this, [logic] {
                if (logic)
                    logic->toCreateCorporation();
            });
            _mine->addWidget(add, 0, 0, Qt::AlignLeft);
        }
    } else {
        place(_mine, mine);
    }
    if (joined.isEmpty()) {
        if (_logic->loaded()) {
            auto *empty = new QLabel(iTr(QStringLiteral("暂无加入的商户")));
            empty->setObjectName(QStringLiteral("noJoined"));
            empty->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.4);"));
            _joined->addWidget(empty, 0, 0);
        }
    } else {
        place(_joined, joined);
    }
}
ChooseCorpLogic *ChooseCorpPage::logic() const { return _logic; }
