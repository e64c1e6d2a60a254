/*
 * Runs a text field with a prefix, a suffix or clear button, a hint and focus handling, over
 * either a one-line or a growing editor. The constructor picks the editor once; editor(), text()
 * and setEditorText() hide the difference from most callers. Edits and focus changes first bring
 * the clear button up to date through the provider, whose signal leads to _updateTrailing, and
 * then reach the owner's callbacks. Fields for a product code also switch the input mode to
 * English and pass long or submitted texts through Check::checkNYScanCode.
 */
#include "ui/component/textfield/i_normal_text_field.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "ui/component/textfield/i_field_box.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace {
IFieldBox::Style boxStyle(const INormalTextFieldArgs &a)
{
    // Defaults for absent arguments are settled here, so the constructor and _applyStyle cannot
    // drift apart.
    return {.fill = a.fillColor.value_or(IColors::c_white()),
            .border = a.borderColor.value_or(IColors::c_text_black(Opa::p40)),
            .borderWidth = a.borderWidth.value_or(1),
            .radius = 6,
            .outlineOutside = true};
}
} // namespace

INormalTextField::INormalTextField(INormalTextFieldArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args)), _focusNode(new IFocusNode(this)),
      _provider(new INormalTextFieldProvider(this))
{
    const QMargins pad = _args.contentPadding.value_or(QMargins(8, 8, 8, 8));
    _box = new IFieldBox(boxStyle(_args), this);
    // The 1 taken off is the box's outline band at its default width: a padding of 8 gives an area
    // of 7 plus 1.
    _leading = new IFieldSideArea(_args.prefixWidth.value_or(pad.left()) - 1, Qt::AlignLeft, _box);
    _leading->setContent(_args.prefix);
    _trailing = new IFieldSideArea(_args.suffixWidth.value_or(pad.right()) - 1, Qt::AlignRight, _box);
    // Not shown yet: _updateTrailing chooses between this and the clear button, so the field has
    // to remember it.
    _suffix = _args.suffix;
    _box->row()->addWidget(_leading);

    // One line unless the owner lets the text grow or Enter makes line breaks.
    if (_args.maxLines == 1 && !_args.enterWrap) {
        _line = new ITextController(_box);
        _line->setFormatters(_args.inputFormatters);
        if (_args.maxLength > 0)
            _line->setMaxLength(_args.maxLength);
        _line->setInputMethodHints(_args.keyboardType);
        _line->setValue(_args.text);
        _line->setMinimumHeight(46);
        connect(_line, &ITextController::userEdited, this, &INormalTextField::_onEdited);
        connect(_line, &QLineEdit::returnPressed, this, &INormalTextField::_onSubmit);
        _box->row()->addWidget(_line, 1);
    } else {
        _multi = new IGrowingTextEdit(_box);
        _multi->setFormatters(_args.inputFormatters);
        _multi->setMaxLength(_args.maxLength);
        _multi->setMaxLines(_args.maxLines);
        _multi->setEnterWrap(_args.enterWrap);
        _multi->setInputMethodHints(_args.keyboardType);
        _multi->setValue(_args.text);
        _multi->setHintMaxLines(2);
        // The default padding of 8 leaves margins of 4 at top and bottom.
        _multi->setViewportMargins(0, pad.top() - 4, 0, pad.bottom() - 4);
        connect(_multi, &IGrowingTextEdit::userEdited, this, &INormalTextField::_onEdited);
        connect(_multi, &IGrowingTextEdit::submitted, this, &INormalTextField::_onSubmit);
        // The stretches above and below keep a short text centred in a taller box.
        auto *col = new QVBoxLayout;
        col->setContentsMargins(0, 0, 0, 0);
        col->addStretch(1);
        col->addWidget(_multi);
        col->addStretch(1);
        _box->row()->addLayout(col, 1);
    }
    _box->row()->addWidget(_trailing);
    editor()->installEventFilter(this);
    _focusNode->attach(editor());
    // Owned by this widget as its parent, so no pointer is kept.
    new IOutsideTapUnfocus(_focusNode, this);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(_box);

    connect(_focusNode, &IFocusNode::focusChanged, this, &INormalTextField::_onFocusChanged);
    connect(_provider, &INormalTextFieldProvider::changed, this, &INormalTextField::_updateTrailing);
    _applyStyle();
    _updateTrailing();

    // The owner gets the node and the editor last, when both are wired and styled.
    fieldCall(_args.didCreateFocusNode, _focusNode);
    fieldCall(_args.didCreateController, editor());
}

// The focus node lives until QWidget deletes its children; a focus change by then must not reach
// members already destroyed.
INormalTextField::~INormalTextField() { QObject::disconnect(_focusNode, nullptr, this, nullptr); }

// Just one of _line and _multi exists, and a rebuild does not swap them.
QWidget *INormalTextField::editor() const { return _line ? static_cast<QWidget *>(_line) : _multi; }

QString INormalTextField::text() const { return _line ? _line->text() : _multi->text(); }

QString INormalTextField::hint() const
{
    // Without a hint the owner's text is used; an empty result, even from a hint given as empty,
    // becomes the general prompt.
    const QString h = _args.hintText.value_or(_args.text);
    return h.isEmpty() ? QStringLiteral("请输入") : h;
}

void INormalTextField::setEditorText(const QString &text)
{
    if (_line)
        _line->setValue(text);
    else
        _multi->setValue(text);
}

void INormalTextField::moveCaretToEnd()
{
    if (_line)
        _line->setCursorPosition(int(_line->text().size()));
    else
        _multi->moveCaretToEnd();
}

void INormalTextField::rebuild(INormalTextFieldArgs args)
{
    // A prefix or suffix is a control handed over once: a rebuild without one keeps the shown one.
    if (args.prefix && args.prefix != _leading->content())
        _leading->setContent(args.prefix);
    if (args.suffix)
        _suffix = args.suffix;
    // The stored arguments keep no controls, so setText, which sends a copy of them through here,
    // does not hand an old one over again.
    args.prefix = nullptr;
    args.suffix = nullptr;
    _args = std::move(args);
    // A text being edited is left alone; the new one stays in _args.
    if (!_focusNode->hasFocus())
        setEditorText(_args.text);
    _applyStyle();
    _updateTrailing();
}

void INormalTextField::setText(const QString &text)
{
    INormalTextFieldArgs a = _args;
    a.text = text;
    rebuild(std::move(a));
}

void INormalTextField::_applyStyle()
{
    const bool disabled = _args.cellStatus == CellStatus::disable;
    // A text set given by the owner wins even over the disabled look.
    const TextSet textSet = _args.textSet.value_or(disabled ? TextSet::disable() : TextSet::enable());
    const TextStyle st = TextSet::toTextStyleFromTextSet(textSet, WhatSet::enable);
    const TextStyle hintStyle = TextSet::toTextStyleFromTextSet(_args.hintSet.value_or(TextSet::hint()), WhatSet::hint);
    const QMargins pad = _args.contentPadding.value_or(QMargins(8, 8, 8, 8));
    _box->setBoxStyle(boxStyle(_args));
    _leading->setAreaWidth(_args.prefixWidth.value_or(pad.left()) - 1);
    if (_line) {
        _line->setFormatters(_args.inputFormatters);
        // 32767 is QLineEdit's own default; it lifts a limit set by earlier arguments.
        _line->setMaxLength(_args.maxLength > 0 ? _args.maxLength : 32767);
        _line->setInputMethodHints(_args.keyboardType);
    } else {
        _multi->setFormatters(_args.inputFormatters);
        _multi->setMaxLength(_args.maxLength);
        _multi->setMaxLines(_args.maxLines);
        _multi->setEnterWrap(_args.enterWrap);
        _multi->setInputMethodHints(_args.keyboardType);
    }
    QWidget *e = editor();
    e->setFont(st.font());
    QPalette pal = e->palette();
    pal.setColor(QPalette::Text, st.color);
    pal.setColor(QPalette::PlaceholderText, hintStyle.color);
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Highlight, IColors::c_main_default(Opa::p30));
    pal.setColor(QPalette::HighlightedText, st.color);
    e->setPalette(pal);
    const QColor caret = _args.cursorColor.value_or(IColors::c_main_default());
    if (_line)
        _line->setCaret(caret);
    else
        _multi->setCaret(caret);
    // A field that cannot be edited must not take the focus by tap or Tab, which would start the
    // handling in _onFocusChanged.
    e->setFocusPolicy(isEditable() ? Qt::StrongFocus : Qt::NoFocus);
    if (_line) {
        _line->setPlaceholderText(hint());
        _line->setAlignment(_args.textAlign | Qt::AlignVCenter);
        _line->setReadOnly(!isEditable());
    } else {
        _multi->setTextAlign(_args.textAlign);
        _multi->setPlaceholderText(hint());
        _multi->setReadOnly(!isEditable());
        _multi->setMinLines(1);
    }
}

void INormalTextField::_updateTrailing()
{
    const QMargins pad = _args.contentPadding.value_or(QMargins(8, 8, 8, 8));
    if (_args.showClear && _provider->isShowClear) {
        // Made at the first need and kept; the area only hides it, so it can be swapped out from
        // inside its own tap callback.
        if (!_clearButton)
            _clearButton = new IClearButton([this] {
                setEditorText(QString());
                fieldCall(_args.textDidChange, QString());
                _setRightClearState();
            });
        _trailing->setAreaWidth(_args.suffixWidth.value_or(36) - 1);
        _trailing->setContent(_clearButton);
    } else {
        _trailing->setAreaWidth(_args.suffixWidth.value_or(pad.right()) - 1);
        _trailing->setContent(_suffix);
    }
}

void INormalTextField::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Only the first showing asks for the focus, so hiding and showing the field again does not
    // take it from elsewhere.
    if (_args.autofocus && !_autofocusDone) {
        _autofocusDone = true;
        // Left to the event loop, after the showing is done; with this as context the call is
        // dropped if the field goes first.
        QTimer::singleShot(0, this, [this] { _focusNode->requestFocus(); });
    }
}

bool INormalTextField::eventFilter(QObject *watched, QEvent *event)
{
    const bool onEditor = watched == editor() || (_multi && watched == _multi->viewport());
    if (onEditor && event->type() == QEvent::MouseButtonPress && isEditable()) {
        if (isProductCode())
            IKeyboard::becomeEnglishInputMode();
        else
            IKeyboard::restoreLastKeyboard();
    }
    return QWidget::eventFilter(watched, event);
}

void INormalTextField::_onFocusChanged(bool hasFocus)
{
    _setRightClearState();
    if (hasFocus) {
        IKeyboard::restoreInputMode();
        moveCaretToEnd();
        fieldCall(_args.focusStatusCallback, true, text());
        return;
    }
    // A product code field forces English mode, which must not be stored as the user's own choice.
    if (!isProductCode())
        IKeyboard::saveLastInputMode();
    // 50 characters stay as they are, 51 go through the scan code check. text() is read again
    // below, so the owner gets the result.
    if (isProductCode() && text().size() > 50)
        setEditorText(Check::checkNYScanCode(text().trimmed()));
    fieldCall(_args.focusStatusCallback, false, text());
}

void INormalTextField::_onEdited(const QString &text)
{
    if (isProductCode())
        IKeyboard::becomeEnglishInputMode();
    _setRightClearState();
    fieldCall(_args.textDidChange, text);
}

void INormalTextField::_onSubmit()
{
    // Goes first, so the owner hears of the lost focus before the submit, and a long product code
    // may already be replaced when text() is read.
    _focusNode->unfocus();
    _setRightClearState();
    // Only the owner's copy is trimmed; the editor keeps its spaces unless this is a product code.
    QString submitted = text().trimmed();
    if (isProductCode()) {
        submitted = Check::checkNYScanCode(submitted);
        setEditorText(submitted);
    }
    _setRightClearState();
    fieldCall(_args.textSubmitted, submitted);
    Helper::delayed(QCoreApplication::instance(), [] { IKeyboard::hide(); }, 0.2); // also when the field is gone
}

void INormalTextField::_setRightClearState()
{
    if (!_args.showClear)
        return;
    // Both conditions are needed: an empty field has nothing to clear, and one without the focus
    // shows its suffix.
    _provider->setIsShowClear(_focusNode->hasFocus() && !text().isEmpty());
}
