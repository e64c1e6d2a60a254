/*
 * Lays out the alert for correcting one recognised row and ties its three fields to a working copy
 * held in an AIModifyInfoState. Each field starts with the text of that state and writes back
 * through its setters on every change, so the copy is current before a button is tapped.
 * Confirming checks the copy and hands it to the confirm action; cancelling runs the cancel action
 * and passes no data. The static show() supplies both actions, and they hide the keyboard and
 * close the alert.
 */
#include "ui/pages/ai/recognition/v1/ai_modify_info_alert_view.h"

#include "common/utils/i_keyboard.h"
#include "router/i_router.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/ai/recognition/v1/ai_v1_widgets.h"
#include "ui/pages/shared/ai_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const QString kModifyCaptionStyle = QStringLiteral("font-size: 14px; color: rgba(0,0,0,153);");

// The field arrives without a parent and belongs to the new wrapper from here on, so it is deleted
// together with it. The caller may keep the pointer for access but must not delete it.
QWidget *modifyCaptioned(const QString &caption, QWidget *field, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    col->addWidget(aiv1::label(caption, QString(), kModifyCaptionStyle, w));
    field->setParent(w);
    col->addWidget(field);
    return w;
}

// The same store function serves change and submit. A submit after typing stores the same text
// again, which is harmless because the setters simply overwrite.
INormalTextFieldArgs modifyTextArgs(const QString &text, bool focused, std::function<void(const QString &)> store)
{
    INormalTextFieldArgs a;
    a.text = text;
    a.hintText = QStringLiteral("请输入");
    a.maxLength = AIModifyInfoState::kMaxTextLength;
    a.showClear = false;
    a.autofocus = focused;
    a.cursorColor = AIHelper::mainColor();
    a.textDidChange = store;
    a.textSubmitted = store;
    return a;
}

} // namespace

// The state is built first because the field texts below are read from it. At most one field gets
// autofocus, the one matching the touched cell: a touch on the quantity opens the alert with the
// cursor there.
AIModifyInfoAlertView::AIModifyInfoAlertView(const AIPictureModel &row, TouchRowWhere touched, std::function<void()> cancel,
                                             Confirmed confirm, QWidget *parent)
    : ICommonAlertPage(parent), _state(row, touched), _cancel(std::move(cancel)), _confirm(std::move(confirm))
{
    setObjectName(QStringLiteral("AIModifyInfoAlertView"));
    auto *box = new aiv1::RoundBox(Qt::white, 12, aiv1::RoundBox::Corners::all);
    box->setObjectName(QStringLiteral("aiModifyBox"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(14);
    QLabel *title = aiv1::label(QStringLiteral("修改商品信息"), QStringLiteral("aiModifyTitle"), QStringLiteral("font-size: 17px; font-weight: 600;"), box);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);

    _name = new INormalTextField(modifyTextArgs(_state.nameText(), touched == TouchRowWhere::name, [this](const QString &t) { _state.setName(t); }));
    _name->setObjectName(QStringLiteral("aiModifyName"));
    col->addWidget(modifyCaptioned(QStringLiteral("商品"), _name, box));

    auto *line = new QHBoxLayout();
    line->setSpacing(12);
    INumberTextFieldArgs q;
    q.text = _state.qtyText();
    q.hintText = QStringLiteral("请输入");
    q.inputFormatter = AIModifyInfoState::qtyFormatter();
    q.autofocus = touched == TouchRowWhere::qty;
    q.cursorColor = AIHelper::mainColor();
    q.textDidChange = [this](const QString &t) { _state.setQty(t); };
    // The quantity editor is handed over by the field itself, so _qtyEditor stays null until the
    // field has created its controller.
    q.didCreateController = [this](ITextController *editor) { _qtyEditor = editor; };
    _qty = new INumberTextField(q);
    _qty->setObjectName(QStringLiteral("aiModifyQty"));
    line->addWidget(modifyCaptioned(QStringLiteral("数量"), _qty, box), 1);
    _unit = new INormalTextField(modifyTextArgs(_state.unitText(), touched == TouchRowWhere::unit, [this](const QString &t) { _state.setUnit(t); }));
    _unit->setObjectName(QStringLiteral("aiModifyUnit"));
    line->addWidget(modifyCaptioned(QStringLiteral("单位"), _unit, box), 1);
    col->addLayout(line);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    buttons->addWidget(aiv1::button(QStringLiteral("取消"), QStringLiteral("aiModifyCancel"), aiv1::ButtonLook::whiteLine, [this] { tapCancel(); },
                                    true, box));
    buttons->addWidget(aiv1::button(QStringLiteral("确定"), QStringLiteral("aiModifyConfirm"), aiv1::ButtonLook::gradient, [this] { tapConfirm(); },
                                    true, box));
    col->addLayout(buttons);
    // The box stands in the vertical centre, 25 from the left and right edges.
    setCard(box);
    // A QWidget holds only one layout, and a second one is not installed while the first exists.
    // Deleting a layout leaves its widgets alive, so the box can be placed again in the new one.
    delete layout();
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    page->addStretch(1);
    page->addWidget(box);
    page->addStretch(1);
}

void AIModifyInfoAlertView::show(const AIPictureModel &row, Confirmed callback, TouchRowWhere touched)
{
    auto cancel = [] {
        IKeyboard::hide();
        IRouter::pop();
    };
    // The callback gets the corrected row while the alert is still open; the pop follows. An empty
    // callback is allowed and the alert still closes.
    auto confirm = [callback = std::move(callback)](const AIPictureModel &copy) {
        if (callback)
            callback(copy);
        IKeyboard::hide();
        IRouter::pop();
    };
    CommonAlertArgs a;
    a.barrierDismissible = false;
    iShowCommonAlert(new AIModifyInfoAlertView(row, touched, cancel, confirm), a);
}

void AIModifyInfoAlertView::tapCancel()
{
    if (_cancel)
        _cancel();
}

void AIModifyInfoAlertView::tapConfirm()
{
    // A refused check has already shown its toast. The alert stays open with the typed texts
    // intact, so the user can add the name and tap again.
    if (!_state.canConfirm())
        return;
    // The action closes the alert, and this view with it: keep what it needs.
    const AIPictureModel copy = _state.copy;
    Confirmed confirm = _confirm;
    if (confirm)
        confirm(copy);
}

void AIModifyInfoAlertView::mousePressEvent(QMouseEvent *e)
{
    // A tap beside the box only hides the keyboard.
    IKeyboard::hide();
    // Hiding the keyboard leaves the cursor in the field, so the focus is taken away separately.
    if (QWidget *f = focusWidget())
        f->clearFocus();
    ICommonAlertPage::mousePressEvent(e);
}
