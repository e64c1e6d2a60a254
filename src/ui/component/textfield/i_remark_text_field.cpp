/*
 * Builds a titled multi-line note box with a live character counter and keeps it in step with its
 * owner. User edits go from the editor to the provider, whose change signal rebuilds the counter,
 * and then to the owner's callback. Owner updates come in through rebuild, which leaves the text
 * alone while the user is typing. Focus changes restore and save the keyboard's input mode, so the
 * save on leaving prepares the next entry.
 */
#include "ui/component/textfield/i_remark_text_field.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_field_box.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

IRemarkTextField::IRemarkTextField(IRemarkTextFieldArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args)), _focusNode(new IFocusNode(this)),
      _provider(new IRemarkTextFieldProvider(this))
{
    auto *outer = new QVBoxLayout(this);
    const int margin = qRound(_args.horizontalMargin);
    outer->setContentsMargins(margin, 0, margin, 0);
    _panel = new QWidget(this);
    // The panel may be 70 to 120 high. The editor is the stretching item below the title row, so
    // it absorbs whatever height the panel gets.
    _panel->setMinimumHeight(70);
    _panel->setMaximumHeight(120);
    outer->addWidget(_panel);

    auto *v = new QVBoxLayout(_panel);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto *title = new ICommonText(TextSet::normal(_args.title));
    title->setFixedWidth(100);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    // A lasting holder for the counter: the label inside is replaced on each change, while its
    // place in the title row stays.
    _counterSlot = new QWidget;
    auto *cs = new QHBoxLayout(_counterSlot);
    cs->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(_counterSlot);
    v->addLayout(titleRow);

    _edit = new IGrowingTextEdit(_panel);
    _edit->fillsHeight = true;
    _edit->setMaxLength(_args.maxLength);
    _edit->setMaxLines(_args.maxLines);
    _edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _edit->setMinimumHeight(20);
    // Lifts any upper bound on the editor's height, leaving its size to the layout together with
    // the expanding policy.
    _edit->setMaximumHeight(QWIDGETSIZE_MAX);
    _edit->setViewportMargins(0, 2, 0, 2);
    const TextStyle st = TextSet::toTextStyleFromTextSet(TextSet::enable(), WhatSet::enable);
    _edit->setFont(st.font());
    QPalette pal = _edit->palette();
    pal.setColor(QPalette::Text, st.color);
    pal.setColor(QPalette::PlaceholderText, TextSet::toTextStyleFromTextSet(TextSet::hint(), WhatSet::hint).color);
    pal.setColor(QPalette::Base, IColors::c_white());
    _edit->setPalette(pal);
    _edit->setPlaceholderText(_args.hintText);
    v->addWidget(_edit, 1);

    // Creation: the text, the counter and the focus listener.
    _edit->setValue(_args.text);
    // The provider is not connected yet, so this only stores the count; the explicit
    // _layoutWordsCounter call at the end draws the first label. QString::size counts UTF-16
    // units, so many emoji count as two.
    _provider->setWords(int(_args.text.size()));
    _focusNode->attach(_edit);
    connect(_focusNode, &IFocusNode::focusChanged, this, &IRemarkTextField::_onFocusChanged);
    new IOutsideTapUnfocus(_focusNode, _edit);
    connect(_provider, &IRemarkTextFieldProvider::changed, this, &IRemarkTextField::_layoutWordsCounter);
    connect(_edit, &IGrowingTextEdit::userEdited, this, [this](const QString &text) {
        _provider->setWords(int(text.size()));
        fieldCall(_args.textDidChange, text);
    });
    // Focus is given up before the submit is reported, so the leaving steps in _onFocusChanged are
    // started first.
    connect(_edit, &IGrowingTextEdit::submitted, this, [this](const QString &text) {
        _focusNode->unfocus();
        fieldCall(_args.textSubmitted, text);
        Helper::delayed(QCoreApplication::instance(), [] { IKeyboard::hide(); }, 0.1); // also when the field is gone
    });
    // In a scroll area mouse presses arrive at the viewport, so a filter on the editor itself
    // would not see them.
    _edit->viewport()->installEventFilter(this);
    _layoutWordsCounter();
}

// The focus node is a child and outlives this destructor body; without the disconnect, a focus
// change during teardown could call into a partly destroyed field.
IRemarkTextField::~IRemarkTextField() { QObject::disconnect(_focusNode, nullptr, this, nullptr); }

// The arguments are stored first because counterText reads maxLength from them when the new count
// is announced. New callbacks apply at once, since the connected lambdas look them up in _args on
// each call.
void IRemarkTextField::rebuild(IRemarkTextFieldArgs args)
{
    _args = std::move(args);
    if (!_focusNode->hasFocus())
        _edit->setValue(_args.text);
    // The counter follows the owner's text, focused or not.
    _provider->setWords(int(_args.text.size()));
    _edit->setPlaceholderText(_args.hintText);
}

// Follows the same rule as rebuild: during an edit the typed text stays, while the stored text and
// the counter change.
void IRemarkTextField::setText(const QString &text)
{
    IRemarkTextFieldArgs a = _args;
    a.text = text;
    rebuild(std::move(a));
}

QString IRemarkTextField::text() const { return _edit->text(); }

// Twelve characters with a maximum of 50 give "12/50".
QString IRemarkTextField::counterText() const
{
    return QString::number(_provider->words) + QLatin1Char('/') + QString::number(_args.maxLength);
}

// Replaces the label instead of updating it. Deleting a widget also takes it out of its layout, so
// the slot holds one counter at a time.
void IRemarkTextField::_layoutWordsCounter()
{
    delete _counter;
    _counter = new ICommonText(
        TextSet::normal(counterText(), {.color = IColors::c_text_black(Opa::p50), .fontSize = IFontSize::mainSubSmall}),
        {}, _counterSlot);
    _counterSlot->layout()->addWidget(_counter);
}

// A parent paints before its children, so this white shape with corner radius 8 lies behind the
// title and editor. It follows the panel's geometry, which leaves the horizontal margins
// unpainted.
void IRemarkTextField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(_panel->geometry()), 8, 8);
    p.fillPath(path, IColors::c_white());
}

// Pressing the text asks for the last keyboard again, even when the field already has focus and no
// focus change would follow. The event is passed on, so the caret still moves.
bool IRemarkTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _edit->viewport() && event->type() == QEvent::MouseButtonPress)
        IKeyboard::restoreLastKeyboard();
    return QWidget::eventFilter(watched, event);
}

// The input mode is restored before the owner hears of the focus, and saved before the owner hears
// of its loss, so a callback that moves focus elsewhere runs after this field's own bookkeeping.
void IRemarkTextField::_onFocusChanged(bool hasFocus)
{
    if (hasFocus) {
        IKeyboard::restoreInputMode();
        _edit->moveCaretToEnd();
        fieldCall(_args.focusStatusCallback, true, text());
        return;
    }
    IKeyboard::saveLastInputMode();
    fieldCall(_args.focusStatusCallback, false, text());
}
