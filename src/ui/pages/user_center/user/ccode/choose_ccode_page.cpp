#include "ui/pages/user_center/user/ccode/choose_ccode_page.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "router/i_router.h"
#include "ui/base/di.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/pages/user_center/user/ccode/choose_ccode_logic.h"
#include "ui/view/base/rebuild_later.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kRowRole = Qt::UserRole + 1; // index into showCCodes; -1 for a header
}

SendArguments ChooseCCodePage::arguments(bool isNeedStore, ITransition transition)
{
    return SendArguments(QStringLiteral("/choose_ccode"), transition, FromWhere::none, QString(), QString(),
                         std::make_shared<ChooseCCodeSendPop>(QString(), isNeedStore));
}

Route *ChooseCCodePage::show(const SendArguments &arguments, std::function<void(const PopArguments &)> onChoose)
{
    ChooseCCodeLogic *logic = DI::find<ChooseCCodeLogic>();
    if (!logic)
        logic = DI::put<ChooseCCodeLogic>();
    logic->onChoose = std::move(onChoose);
    HalfScreenAlertArgs a;
    a.onPopInvokedResult = [](bool didPop, const std::any &) {
        MineLogUtil::log(QStringLiteral("ChooseCCodePage didPop ") + (didPop ? "true" : "false"));
        if (didPop)
            DI::remove<ChooseCCodeLogic>();
    };
    return iShowHalfScreenCommonAlert(arguments, a);
}

ChooseCCodePage::ChooseCCodePage(const SendArguments &arguments, QWidget *parent) : QWidget(parent), _arguments(arguments)
{
    setObjectName(QStringLiteral("ChooseCCodePage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ChooseCCodePage { background: white; }"));
    _logic = DI::find<ChooseCCodeLogic>();
    if (!_logic)
        _logic = DI::put<ChooseCCodeLogic>();

    auto *col = new QVBoxLayout(this);
    auto *title = new QLabel(iTr(QStringLiteral("选择区域代码")));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500;"));
    col->addWidget(title, 0, Qt::AlignHCenter);
    _search = new QLineEdit(_logic->searchText);
    _search->setObjectName(QStringLiteral("ccodeSearch"));
    _search->setPlaceholderText(iTr(QStringLiteral("请输入国家或地区首字母/代码")));
    _search->setStyleSheet(QStringLiteral("QLineEdit { background: #F1F5F9; border: none; border-radius: 18px;"
                                          " padding: 8px 16px; font-size: 15px; }"));
    col->addWidget(_search);
    auto *row = new QHBoxLayout;
    _list = new QListWidget;
    _list->setObjectName(QStringLiteral("ccodeList"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 10px 8px; border-bottom: 1px solid #F1F5F9; }"));
    _empty = new QLabel(iTr(QStringLiteral("空空如也")));
    _empty->setObjectName(QStringLiteral("ccodeEmpty"));
    _empty->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.4);"));
    _empty->setAlignment(Qt::AlignCenter);
    row->addWidget(_list, 1);
    row->addWidget(_empty, 1);
    _index = new QVBoxLayout;
    _index->setSpacing(0);
    row->addLayout(_index);
    col->addLayout(row, 1);

    connect(_search, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (_logic)
            _logic->localSearch(t.trimmed());
    });
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int index = item->data(kRowRole).toInt();
        if (index >= 0)
            chooseRow(index);
    });
    new RebuildLater(this, {&_logic->showCCodes}, [this] { rebuild(); });
    rebuild();
}

void ChooseCCodePage::rebuild()
{
    _list->clear();
    while (QLayoutItem *item = _index->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!_logic)
        return;
    const QList<CCode> &rows = _logic->showCCodes();
    _empty->setVisible(rows.isEmpty());
    _list->setVisible(!rows.isEmpty());
    QMap<QString, QListWidgetItem *> headers;
    for (int i = 0; i < rows.size(); ++i) {
        const CCode &r = rows[i];
        if (r.opensSection) {
            auto *h = new QListWidgetItem(r.tag);
            h->setData(kRowRole, -1);
            h->setFlags(Qt::ItemIsEnabled);
            h->setBackground(QColor(0xF7, 0xF9, 0xFB));
            h->setSizeHint(QSize(0, 40));
            _list->addItem(h);
            headers.insert(r.tag, h);
        }
        const bool current = r.code == QStringLiteral("+") + _logic->curCCode();
        auto *item = new QListWidgetItem(r.name + QStringLiteral("\t") + r.code);
        item->setData(kRowRole, i);
        item->setForeground(current ? IColors::c_main_default() : IColors::c_text_black(Opa::p80));
        item->setData(Qt::UserRole + 2, current);
        _list->addItem(item);
    }
    for (const QString &tag : _logic->indexTags()) {
        auto *b = new QPushButton(tag);
        b->setFlat(true);
        b->setFixedSize(22, 18);
        b->setStyleSheet(QStringLiteral("font-size: 11px; color: #969696;"));
        QListWidgetItem *target = headers.value(tag);
        connect(b, &QPushButton::pressed, this, [this, target] {
            if (target)
                _list->scrollToItem(target, QAbstractItemView::PositionAtTop);
        });
        _index->addWidget(b);
    }
    _index->addStretch();
}

void ChooseCCodePage::chooseRow(int index)
{
    if (!_logic || index < 0 || index >= _logic->showCCodes().size())
        return;
    const ChooseCCodeSendPop *args = _arguments.paramsAs<ChooseCCodeSendPop>();
    const PopArguments result = _logic->choose(_logic->showCCodes()[index], args && args->isNeedStore);
    IRouter::pop(result);
}
