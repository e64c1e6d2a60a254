/*
 * Lays out an alert card with an optional title, one control per factor and a cancel and confirm
 * button. The constructor first seeds a result list parallel to the rows; the controls' callbacks
 * then overwrite entries of it by index, and the confirm button passes a copy to the caller. Input
 * rows also write into the shared factor records, while picker rows change just the results.
 * Nothing is checked before the values are handed over.
 */
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"

#include "common/style/i_colors.h"
#include "router/i_router.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Starting from an explicit array makes an empty list come out as [] and not as null.
Json checkersJson(const QList<FilterChecker> &list)
{
    Json a = Json::array();
    for (const FilterChecker &c : list)
        a.push_back(c.toJson());
    return a;
}

// Bold leaves the switch and shares the final return, so it gives enable, as would a value outside
// the listed cases.
CellStatus statusOf(CellStyle style)
{
    switch (style) {
    case CellStyle::grey: return CellStatus::disable;
    case CellStyle::normal: return CellStatus::normal;
    case CellStyle::bold: break;
    }
    return CellStatus::enable;
}

} // namespace

Json NormalAlertFactor::toJson() const
{
    return Json{{"title", title.toStdString()},
                {"position", enumName(position).toStdString()},
                {"value", value.toStdString()},
                {"hint", hint.toStdString()},
                {"factorType", enumName(factorType).toStdString()},
                {"tag", tag.toStdString()},
                {"defFactors", checkersJson(defFactors)},
                {"factors", checkersJson(factors)},
                {"id", id},
                {"cellStyle", enumName(cellStyle).toStdString()}};
}

Json NormalAlertValue::toJson() const
{
    return Json{{"id", id}, {"value", value.toStdString()}, {"tag", tag.toStdString()}};
}

IMultiNormalTextFieldAlert::IMultiNormalTextFieldAlert(QList<NormalAlertFactorPtr> rows, QString title,
                                                       IMultiNormalTextFieldAlertArgs args, QWidget *parent)
    : ICommonAlertPage(parent), _rows(std::move(rows)), _args(std::move(args))
{
    setObjectName(QStringLiteral("IMultiNormalTextFieldAlert"));
    // Seeded before any control exists, so that the callbacks below find an entry at their index.
    // A picker takes the id of its first default; an input row, or a picker without defaults,
    // starts with id 0.
    for (const NormalAlertFactorPtr &f : _rows) {
        const bool select = f->factorType == FactorType::select;
        _results.append(NormalAlertValue{select && !f->defFactors.isEmpty() ? f->defFactors.first().id : 0, f->value,
                                         f->tag});
    }
    QVBoxLayout *col = _card->column();
    col->setSpacing(0);
    if (!title.isEmpty()) {
        col->addWidget(new ICommonText(TextSet::navigationTitle(title, {.color = IColors::c_text_black()}),
                                       {.textAlign = Qt::AlignHCenter}, _card));
    }
    for (int i = 0; i < _rows.size(); ++i) {
        const NormalAlertFactorPtr factor = _rows[i];
        // A factor object listed twice writes into the result of its first position.
        const int at = int(_rows.indexOf(factor));
        // 5 above the first row, 16 between rows; three rows get 5, 16 and 16.
        col->addSpacing(i == 0 ? 5 : 16);
        QWidget *view = nullptr;
        if (factor->factorType == FactorType::input) {
            view = new HDNormalInputCell({.title = factor->title, .titlePosition = factor->position,
                                          .showRedStar = false, .text = factor->value, .hintText = factor->hint,
                                          .keyboardType = Qt::ImhNone, .maxLength = kMaxLength,
                                          .autofocus = _args.autofocus, .enterWrap = false,
                                          .cellStatus = statusOf(factor->cellStyle),
                                          .textDidChange = [this, at, factor](const QString &t) {
                                              // Both copies are kept in step: _results feeds the
                                              // confirm button, factor->value is the caller's own
                                              // record. Since the record changes while typing,
                                              // cancelling doesn't undo the edit there.
                                              _results[at].value = t;
                                              factor->value = t;
                                          }},
                                         _card);
        } else {
            view = new ISelectiveCell(factor->defFactors,
                                      {.title = factor->title, .titlePosition = MarkPosition::top, .showRedStar = false,
                                       .checkers = factor->factors, .multiChoice = false,
                                       .onTapSelect = [this, at](const QList<FilterChecker> &chosen) {
                                           // An empty choice keeps the previous id and value. This
                                           // also guards the first() calls below, which need a
                                           // non-empty list.
                                           if (chosen.isEmpty())
                                               return;
                                           _results[at].id = chosen.first().id;
                                           _results[at].value = chosen.first().text;
                                       },
                                       .maxShowCount = 5, .valueAlign = Qt::AlignLeft, .cellStyle = factor->cellStyle,
                                       .popPosition = MarkPosition::bottom,
                                       .borderColor = IColors::c_black(Opa::p20)},
                                      _card);
        }
        col->addWidget(view);
        _rowViews << view;
    }
    col->addSpacing(ICommonAlertCard::kButtonsGap);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    _left = alertLeftButton(QStringLiteral("取消"), [] {
        FrameworkHooks::callHideKeyboard();
        IRouter::pop();
    }, _card);
    _right = alertRightButton(_args.rightButtonText.value_or(QStringLiteral("确定")), [this] {
        // Results and callback are copied before the pop, because the pop closes the page that
        // owns both. The callback runs after the pop, so a dialog it opens isn't the one being
        // popped. With rightTapAutoDismiss false the alert stays open and the callback's side has
        // to close it.
        const QList<NormalAlertValue> results = _results;
        const auto onTap = _args.rightOnTap;
        if (_args.rightTapAutoDismiss) {
            FrameworkHooks::callHideKeyboard();
            IRouter::pop();
        }
        if (onTap)
            onTap(results);
    }, _card);
    buttons->addWidget(_left, 1);
    buttons->addWidget(_right, 1);
    col->addLayout(buttons);
}

Route *IMultiNormalTextFieldAlert::show(const QList<NormalAlertFactorPtr> &rows, const QString &title,
                                        IMultiNormalTextFieldAlertArgs args)
{
    // Must be copied out before args is moved into the view on the next line.
    DialogClosed closed = args.onClosed;
    auto *view = new IMultiNormalTextFieldAlert(rows, title, std::move(args));
    // An outside tap then hides the keyboard without closing the alert, which leaves the buttons
    // to do it.
    return iShowCommonAlert(view, {.barrierDismissible = false, .onClosed = std::move(closed)});
}
