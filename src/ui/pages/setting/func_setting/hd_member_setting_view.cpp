/*
 * Edits the points rule and the recharge gift steps held by MemberSettingLogic. Typed text goes to
 * the logic through the fields' change handlers, and the save button asks the logic to save.
 * Changes of the watched values come back through rebuildIfChanged(), which either redraws the
 * pane with rebuild() or, while a field on it has the focus, only updates the red marks so that
 * typing isn't broken off. _shown and _shownLayout record what was last drawn and drive that
 * choice. The scroll area is tied to the logic's scroller once, outside the rebuild.
 */
#include "ui/pages/setting/func_setting/hd_member_setting_view.h"

#include "common/utils/i_number.h"

#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "ui/base/di.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/pages/setting/func_setting/member_setting_logic.h"
#include "ui/pages/shared/auth_checks.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <memory>

namespace {

QString memberAmountText(double v) { return INumber::formatDoubleNumber(2, v); }

// Builds an amount field (two decimals, "￥" in front) or a points field (no decimals, no prefix).
// changed gets the text as it is edited; hidden is the keyboard-hide callback and may be empty, as
// it is for the two points-rule fields.
INumberTextField *memberField(const QString &text, bool amount, bool warn, bool enabled,
                              std::function<void(const QString &)> changed, std::function<void()> hidden, QWidget *parent)
{
    static const auto amountFormat = std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 2});
    static const auto pointsFormat = std::make_shared<const InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 0});
    QWidget *prefix = nullptr;
    if (amount)
        prefix = new ICommonText(TextSet::normal(QStringLiteral("￥")), {}, parent);
    auto *f = new INumberTextField({.text = text,
                                    .hintText = QStringLiteral("0.00"),
                                    .inputFormatter = amount ? amountFormat : pointsFormat,
                                    .cellStatus = enabled ? CellStatus::enable : CellStatus::disable,
                                    .borderColor = warn ? std::optional<QColor>(IColors::c_text_red()) : std::nullopt,
                                    .prefix = prefix,
                                    // The leading area is as wide as the "￥" and the usual inset, not the bare inset.
                                    .prefixWidth = prefix ? std::optional<double>(prefix->sizeHint().width() + 9) : std::nullopt,
                                    .textDidChange = std::move(changed),
                                    .keyboardHideCallback = std::move(hidden)},
                                   parent);
    f->setFixedWidth(160);
    HDMemberSettingView::keepZeroHint(f);
    return f;
}

} // namespace

HDMemberSettingView::HDMemberSettingView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDMemberSettingView"));
    IWidgetUtil::fillBackground(this, Qt::white, 6);
    _logic = DI::put<MemberSettingLogic>();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The points rule and the gift heading stand still; the steps scroll in their own list.
    _body = new QWidget(this);
    _body->setObjectName(QStringLiteral("MemberSettingBody"));
    IWidgetUtil::fillBackground(_body, Qt::white);
    outer->addWidget(_body);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("MemberRuleList"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _rules = new QWidget;
    _rules->setObjectName(QStringLiteral("MemberRuleSteps"));
    IWidgetUtil::fillBackground(_rules, Qt::white);
    _scroll->setWidget(_rules);
    outer->addWidget(_scroll, 1);
    auto *bar = new QWidget(this);
    auto *bl = new QHBoxLayout(bar);
    bl->setContentsMargins(30, 10, 30, 16);
    bl->addStretch(1);
    // The right is read once here, since the bar is not part of rebuild(): opened without it, the
    // pane has no save button and saveButton() returns null.
    if (AuthSetting::memberSetModify()) {
        QPointer<MemberSettingLogic> logic = _logic;
        _save = new ICustomButton({.text = QStringLiteral("保存"), .width = 120, .height = 40, .onTap = [logic] {
                                       if (logic)
                                           logic->save();
                                   }},
                                  bar);
        bl->addWidget(_save);
    }
    outer->addWidget(bar);
    // Goes through rebuildIfChanged(), as typing can change giftSetting or bonusSetting and a
    // plain rebuild() would delete the field being typed in.
    new RebuildLater(this, {&_logic->giftSwitch, &_logic->bonusSwitch, &_logic->giftSetting, &_logic->bonusSetting},
                     [this] { rebuildIfChanged(); });
    // Tied before the first rebuild(), so the range changes caused by laying out the steps reach
    // the scroller.
    followScroller(&_logic->ruleScroller, _scroll);
    rebuild();
}

// The text is wrapped as a JSON string, so Check::checkDoubleValue alone decides what empty or
// unfinished input counts as.
double HDMemberSettingView::amountOf(const QString &text) { return Check::checkDoubleValue(Json(text.trimmed().toStdString())); }

// Joins the JSON of both settings with the two switches. rebuildIfChanged() compares it with
// _shown to skip a redraw when a notice brought nothing new.
QString HDMemberSettingView::signature() const
{
    if (!_logic)
        return QString();
    return QString::fromStdString(_logic->giftSetting().toJson().dump() + _logic->bonusSetting().toJson().dump()) +
           (_logic->giftSwitch() ? "1" : "0") + (_logic->bonusSwitch() ? "1" : "0");
}

// The last two characters are the gift and bonus switches and the rest is the step count: three
// steps with gifts on and points off give "310". Amounts aren't part of it, so typing one leaves
// the string the same.
QString HDMemberSettingView::layoutOf(const MemberSettingLogic &logic)
{
    return QString::number(logic.giftSetting().detail.size()) + (logic.giftSwitch() ? "1" : "0") + (logic.bonusSwitch() ? "1" : "0");
}

void HDMemberSettingView::rebuildIfChanged()
{
    // A field being typed in keeps its own text (the record already holds it) while the rows stay
    // the same; a step added or removed, or a switch turned, is drawn at once.
    QWidget *focus = QApplication::focusWidget();
    // _shown isn't renewed on this path, so it stays at the last full draw. Once the focus is
    // elsewhere, the next notice finds a different signature and rebuilds with the typed amounts.
    if (focus && (_body->isAncestorOf(focus) || _rules->isAncestorOf(focus)) && layoutOf(*_logic) == _shownLayout) {
        showMarks();
        return;
    }
    if (signature() != _shown)
        rebuild();
}

void HDMemberSettingView::showMarks()
{
    const QList<PreStoreGiftItem> detail = _logic->giftSetting().detail;
    for (int i = 0; i < detail.size() && i < _steps.size(); ++i)
        showStepMarks(detail.at(i), _steps[i].recharge, _steps[i].gift, _steps[i].warning);
}

// Changes the standing fields instead of making new ones, which lets rebuildIfChanged() reach it
// during typing. A null field or warning is skipped.
void HDMemberSettingView::showStepMarks(const PreStoreGiftItem &step, INumberTextField *recharge, INumberTextField *gift, QWidget *warning)
{
    auto mark = [](INumberTextField *f, bool warn) {
        if (!f)
            return;
        const std::optional<QColor> border = warn ? std::optional<QColor>(IColors::c_text_red()) : std::nullopt;
        // This can run at each change while typing, so a field whose border is already right is
        // left alone.
        if (f->args().borderColor == border)
            return;
        INumberTextFieldArgs a = f->args();
        a.borderColor = border;
        f->rebuild(std::move(a));
    };
    mark(recharge, step.recharge_amt_warn);
    mark(gift, step.gift_amt_warn);
    if (warning)
        warning->setVisible(step.recharge_amt_warn || step.gift_amt_warn);
}

void HDMemberSettingView::rebuild()
{
    if (!_logic)
        return;
    _shown = signature();
    _shownLayout = layoutOf(*_logic);
    // The layout has to be deleted as well, because Qt won't install a new one while the widget
    // has one. On the first call neither box has a layout and both are passed over.
    for (QWidget *box : {_body, _rules}) {
        if (box->layout()) {
            qDeleteAll(box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
            delete box->layout();
        }
    }
    // These still point at widgets deleted above. The steps are appended again below, and _add is
    // made again only with the right to modify.
    _steps.clear();
    _add = nullptr;
    MemberSettingLogic *logic = _logic;
    const bool modify = AuthSetting::memberSetModify();
    auto *col = new QVBoxLayout(_body);
    col->setContentsMargins(30, 24, 30, 0);
    col->setSpacing(16);

    auto tinted = [](QWidget *w, bool on) {
        w->setAttribute(Qt::WA_StyledBackground);
        w->setStyleSheet(on ? QStringLiteral("background: #EFF9FE; border-radius: 6px;")
                            : QStringLiteral("background: #F5F5F5; border-radius: 6px;"));
    };

    // The tapped value is ignored and the logic's own switch is flipped, so the record decides the
    // new state, not the box.
    _bonusBox = new ICheckCell({.title = QStringLiteral("消费送积分"),
                                .selected = logic->bonusSwitch(),
                                .enable = modify,
                                .onTap = [logic](bool) { logic->selectBouns(!logic->bonusSwitch()); }},
                               _body);
    col->addWidget(_bonusBox);
    auto *points = new QWidget(_body);
    tinted(points, logic->bonusSwitch());
    auto *pl = new QHBoxLayout(points);
    pl->setContentsMargins(16, 12, 16, 12);
    pl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("每消费")), {}, points));
    _pay = memberField(memberAmountText(logic->bonusSetting().pay), true, false, modify,
                       [logic](const QString &t) { logic->setBonusPay(amountOf(t)); }, {}, points);
    pl->addWidget(_pay);
    pl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("      获得")), {}, points));
    const int64_t aware = logic->bonusSetting().aware;
    _aware = memberField(QString::number(aware), false, false, modify,
                         [logic](const QString &t) { logic->setBonusAware(Check::checkIntValue(Json(t.trimmed().toStdString()))); },
                         {}, points);
    pl->addWidget(_aware);
    pl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("积分")), {}, points));
    pl->addStretch(1);
    col->addWidget(points);

    auto *sep = new QWidget(_body);
    sep->setFixedHeight(1);
    sep->setStyleSheet(QStringLiteral("background: #F1F5F9;"));
    col->addWidget(sep);

    auto *giftHead = new QHBoxLayout;
    _giftBox = new ICheckCell({.title = QStringLiteral("充值赠送"),
                               .selected = logic->giftSwitch(),
                               .enable = modify,
                               .onTap = [logic](bool) { logic->selectAtm(!logic->giftSwitch()); }},
                              _body);
    giftHead->addWidget(_giftBox);
    giftHead->addStretch(1);
    if (modify) {
        _add = new ICustomButton({.text = QStringLiteral("添加规则"), .width = 100, .height = 36,
                                  .onTap = [logic] { logic->addAmtRules(); }},
                                 _body);
        giftHead->addWidget(_add);
    }
    col->addLayout(giftHead);

    auto *steps = new QVBoxLayout(_rules);
    steps->setContentsMargins(30, 16, 30, 24);
    steps->setSpacing(16);
    const QList<PreStoreGiftItem> detail = logic->giftSetting().detail;
    for (int i = 0; i < detail.size(); ++i) {
        const PreStoreGiftItem &step = detail.at(i);
        auto *row = new QWidget(_rules);
        tinted(row, logic->giftSwitch());
        auto *rv = new QVBoxLayout(row);
        rv->setContentsMargins(16, 10, 16, 10);
        auto *rl = new QHBoxLayout;
        StepRow shown;
        rl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("充值满")), {}, row));
        // The handlers keep the index, not the step. That holds because adding or removing a step
        // changes layoutOf(), which leads to a rebuild even during typing: with step 1 of three
        // removed, the former step 2 is drawn again with index 1. The check of the gift rules is
        // called from the keyboard-hide callback, not at each edit.
        shown.recharge = memberField(memberAmountText(step.recharge_amt), true, step.recharge_amt_warn, modify,
                                     [logic, i](const QString &t) { logic->setRechargeAmt(i, amountOf(t)); },
                                     [logic] { logic->checkGiftAmtRules(); }, row);
        rl->addWidget(shown.recharge);
        rl->addWidget(new ICommonText(TextSet::normal(QStringLiteral("赠送金额")), {}, row));
        shown.gift = memberField(memberAmountText(step.gift_amt), true, step.gift_amt_warn, modify,
                                 [logic, i](const QString &t) { logic->setGiftAmt(i, amountOf(t)); },
                                 [logic] { logic->checkGiftAmtRules(); }, row);
        rl->addWidget(shown.gift);
        // The first step gets no delete control, so the rows offer no way to remove the last one
        // left.
        if (i > 0 && modify) {
            QWidget *remove = deleteControl([logic, i] { logic->removeAmtRules(i); }, row);
            shown.remove = remove;
            rl->addWidget(remove);
        }
        rl->addStretch(1);
        rv->addLayout(rl);
        // Made for each row even when hidden, so showStepMarks() can turn it on without a rebuild.
        auto *warn = new ICommonText(TextSet::set(QStringLiteral("需大于上个规则的金额"),
                                                  {.color = IColors::c_text_red(), .fontSize = IFontSize::s14}),
                                     {}, row);
        warn->setObjectName(QStringLiteral("stepWarning"));
        warn->setVisible(step.recharge_amt_warn || step.gift_amt_warn);
        shown.warning = warn;
        rv->addWidget(warn);
        _steps << shown;
        steps->addWidget(row);
    }
    steps->addStretch(1);
}

void HDMemberSettingView::keepZeroHint(INumberTextField *field)
{
    // The field writes its hint in its own decimals (none for points); this page shows "0.00".
    INumberTextFieldController *c = field->controller();
    if (!c)
        return;
    c->setHintText(QStringLiteral("0.00"));
    // The hint is set back whenever it changes; with the field as context the connection ends when
    // the field does.
    QObject::connect(&c->hintText, &RxBase::changed, field, [c] { c->setHintText(QStringLiteral("0.00")); });
}

QWidget *HDMemberSettingView::deleteControl(std::function<void()> onTap, QWidget *parent)
{
    auto *remove = new ICustomButton({.icon = IImage::assetSvg(QStringLiteral("icon_delete"), {.iconSize = QSizeF(20, 20)}),
                                      .backgroundColors = {Qt::transparent},
                                      .borderColor = QColor(Qt::transparent),
                                      .width = 32,
                                      .height = 32,
                                      .onTap = std::move(onTap)},
                                     parent);
    remove->setObjectName(QStringLiteral("MemberRuleDelete"));
    return remove;
}

// Links both ways: the bar's range and value are reported to the scroller, and the scroller's move
// requests drive the bar, at once or by animation. An animated step moves the bar, whose
// valueChanged then updates the scroller's offset.
void HDMemberSettingView::followScroller(ScrollController *scroller, QScrollArea *area)
{
    QScrollBar *bar = area->verticalScrollBar();
    // rangeChanged reports only later changes, so the present maximum is handed over here.
    scroller->attach(bar->maximum());
    QPointer<ScrollController> guard(scroller);
    QObject::connect(bar, &QScrollBar::rangeChanged, area, [guard](int, int max) {
        if (guard)
            guard->setMaxScrollExtent(max);
    });
    QObject::connect(bar, &QScrollBar::valueChanged, area, [guard](int v) {
        if (guard)
            guard->setOffset(v);
    });
    auto *anim = new QVariantAnimation(area);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(anim, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &v) { bar->setValue(v.toInt()); });
    // A move to the end (the controller's whole extent) is to the end of the list as it stands once
    // the rows built meanwhile are laid out: the request may come (a timer on a busy machine)
    // before their layout has reached the scroll bar's range, and the end the controller knew is
    // then short of the new last row. The end is followed while the move runs, too.
    auto toEnd = std::make_shared<bool>(false);
    // The handlers share the flag through the shared_ptr. stop() doesn't raise finished, so a
    // broken-off move leaves the flag for the next request to set.
    QObject::connect(anim, &QAbstractAnimation::finished, area, [toEnd] { *toEnd = false; });
    QObject::connect(bar, &QScrollBar::rangeChanged, anim, [anim, toEnd](int, int max) {
        if (*toEnd && anim->state() == QAbstractAnimation::Running)
            anim->setEndValue(max);
    });
    QObject::connect(scroller, &ScrollController::moveRequested, area, [guard, bar, anim, toEnd](double offset, int ms) {
        // The old move is stopped first so that it can't go on pulling the bar. An offset above
        // zero is required because in a list too short to scroll the extent is 0, and a move to 0
        // is a move to the top.
        anim->stop();
        *toEnd = guard && offset > 0 && offset >= guard->maxScrollExtent();
        if (*toEnd) {
            // Each hop of a layout's request up to the scroll area is a posted event of its own.
            for (int hop = 0; hop < 4; ++hop)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        // With a known extent of 300 and a request for 300, rows laid out just now may have raised
        // the maximum to 380, and 380 is the target. A request for 120 stays 120.
        const int target = *toEnd ? bar->maximum() : int(offset);
        if (ms <= 0) {
            *toEnd = false;
            bar->setValue(target);
            return;
        }
        anim->setDuration(ms);
        // Starts where the bar stands, so a move that replaces a running one goes on without a
        // jump.
        anim->setStartValue(bar->value());
        anim->setEndValue(target);
        anim->start();
    });
    // The scroller can outlive the area, so it is told to let go; as the context, it also ends the
    // connection if it goes first.
    QObject::connect(area, &QObject::destroyed, scroller, [scroller] { scroller->detach(); });
}
