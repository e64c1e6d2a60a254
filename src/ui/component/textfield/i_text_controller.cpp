/*
 * Two text inputs that pass user edits through a chain of formatters and draw their own caret. In
 * the one-line controller the validator runs the chain while the edit is being made, and the
 * textEdited handler then records the outcome in _last, the old value for the next edit. The
 * growing edit lets its document change first and corrects it in onContentsChanged. In both,
 * setValue raises _bypass so that the owner's text skips the chain, and refreshes _last so that
 * the next edit is not compared with stale text. The growing edit also derives its fixed height
 * from its laid-out lines.
 */
#include "ui/component/textfield/i_text_controller.h"

#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHints>
#include <QMimeData>
#include <QTextDocument>
#include <QTextOption>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QValidator>

// Runs the formatter chain on each user edit. It never says Invalid: a refused edit is answered
// with the old text, which the line edit then takes back (Invalid would also block Enter).
class FormatterValidator : public QValidator {
public:
    explicit FormatterValidator(ITextController *edit) : QValidator(edit), _edit(edit) {}

    State validate(QString &input, int &pos) const override
    {
        if (_edit->_bypass || _edit->_formatters.empty())
            return Acceptable;
        // input and pos are references, so writing them replaces what the line edit takes. With
        // "12" in _last and "12a" typed, a formatter that refuses returns the old value, and input
        // becomes "12" with the old caret. A result without a selection puts the caret at the end.
        const TextEditingValue result = _edit->_runFormatters(_edit->_last, TextEditingValue::collapsed(input, pos));
        if (result.text != input) {
            input = result.text;
            pos = result.selectionExtent < 0 ? int(result.text.size()) : qMin(result.selectionExtent, int(input.size()));
        }
        return Acceptable;
    }

private:
    ITextController *_edit;
};

namespace {
// The line edit draws its caret in the text colour; with no width of its own the field draws it.
class CaretlessStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle *caretlessStyle()
{
    // One style serves all the fields, because setStyle does not take ownership. The application
    // object deletes it, and the QPointer then turns null instead of dangling.
    static QPointer<CaretlessStyle> style;
    if (!style) {
        style = new CaretlessStyle;
        style->setParent(qApp);
    }
    return style;
}
} // namespace

int graphemeCount(const QString &text)
{
    // toNextBoundary gives -1 past the end, so an empty text counts 0. For "a" followed by an
    // emoji of two UTF-16 units the boundaries are 1 and 3, which makes 2.
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

int graphemePrefix(const QString &text, int graphemes)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    int at = 0;
    // The result is in UTF-16 units, fit for QString::left: two graphemes of "a" plus a two-unit
    // emoji give 3. Asking for more than the text has gives its whole length.
    for (int i = 0; i < graphemes; ++i) {
        const qsizetype next = f.toNextBoundary();
        if (next < 0)
            break;
        at = int(next);
    }
    return at;
}

ITextController::ITextController(QWidget *parent) : QLineEdit(parent)
{
    setStyle(caretlessStyle());
    _caretColor = palette().color(QPalette::Text);
    connect(this, &QLineEdit::cursorPositionChanged, this, &ITextController::restartBlink);
    connect(this, &QLineEdit::textChanged, this, &ITextController::restartBlink);
    // setValidator does not take ownership; the validator is freed as a child of this edit.
    setValidator(new FormatterValidator(this));
    setFrame(false);
    // The validator has already run here, so a refused edit arrives as the old text and emits
    // nothing. _last is written before the signal, so that a handler calling setValue does not
    // have its value overwritten afterwards.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        const bool changed = text != _last.text;
        _last = TextEditingValue::collapsed(text, cursorPosition());
        if (changed)
            emit userEdited(text);
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        // A caret move can be reported while the text already differs from _last. Recording it
        // then would pair a new position with the old text, and a refused edit would restore the
        // wrong caret.
        if (_last.text == QLineEdit::text()) {
            _last.selectionBase = hasSelectedText() ? selectionStart() : now;
            _last.selectionExtent = now;
        }
    });
}

void ITextController::setFormatters(FormatterList formatters) { _formatters = std::move(formatters); }

TextEditingValue ITextController::value() const
{
    if (!_selectionValid)
        return {QLineEdit::text(), -1, -1};
    // The selection is reported from left to right, whichever way it was dragged: characters 2 to
    // 5 give base 2 and extent 5.
    if (hasSelectedText())
        return {QLineEdit::text(), selectionStart(), selectionStart() + int(selectedText().size())};
    return TextEditingValue::collapsed(QLineEdit::text(), cursorPosition());
}

void ITextController::setValue(const TextEditingValue &v)
{
    // setText runs the validator too, so the flag must be up before the text is written.
    _bypass = true;
    // setText clears the undo history and moves the caret, so an equal text is not written again.
    if (QLineEdit::text() != v.text)
        setText(v.text);
    // A negative offset means no selection: the caret stays where it is, and value() reports -1
    // until a click, a key press or a later setValue.
    _selectionValid = v.selectionBase >= 0 && v.selectionExtent >= 0;
    if (_selectionValid) {
        if (v.selectionBase == v.selectionExtent)
            setCursorPosition(qMin(v.selectionExtent, int(v.text.size())));
        else
            setSelection(v.selectionBase, v.selectionExtent - v.selectionBase);
    }
    _bypass = false;
    // Read back from the edit, not copied from v, so _last holds what the edit really took.
    _last = value();
}

TextEditingValue ITextController::_runFormatters(const TextEditingValue &oldValue, const TextEditingValue &newValue) const
{
    // Each formatter gets the same old value but the previous one's output as the new value, so
    // their order matters. Coming back to the old value, text and selection alike, counts as a
    // refusal and ends the chain.
    TextEditingValue v = newValue;
    for (const auto &f : _formatters) {
        v = f->formatEditUpdate(oldValue, v);
        if (v == oldValue)
            break;
    }
    return v;
}

QVariant ITextController::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The platform opens its touch keyboard only for a focus that takes input-method text.
    if (query == Qt::ImEnabled)
        if (auto *node = qobject_cast<INoKeyboardFocusNode *>(IFocusNode::of(this)); node && !node->allowSystemKeyboard())
            return false;
    return QLineEdit::inputMethodQuery(query);
}

void ITextController::setCaret(const QColor &color, int width)
{
    _caretColor = color;
    // A width of 0 would make the caret rectangle empty, and paintEvent would draw nothing.
    _caretWidth = qMax(1, width);
    update();
}

QRect ITextController::caretRect() const
{
    if (!hasFocus() || isReadOnly() || hasSelectedText() || !_caretOn)
        return {};
    // The line edit's cursor rectangle reaches 5 pixels left of the caret's place.
    const QRect r = cursorRect();
    return QRect(r.x() + 5, r.y(), _caretWidth, r.height());
}

void ITextController::restartBlink()
{
    // Typing and moving the caret both come here, so it stays visible during work. The flash time
    // covers a full on and off cycle: 1000 ms toggles every 500. When the platform reports 0 or
    // less, no timer is started here and the caret is left on.
    _caretOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        _blink.start(flash / 2, this);
    update();
}

void ITextController::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    restartBlink();
}

void ITextController::focusOutEvent(QFocusEvent *e)
{
    _blink.stop();
    _caretOn = false;
    QLineEdit::focusOutEvent(e);
}

void ITextController::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == _blink.timerId()) {
        _caretOn = !_caretOn;
        update();
        return;
    }
    // The base class runs timers of its own, which must still reach it.
    QLineEdit::timerEvent(e);
}

void ITextController::paintEvent(QPaintEvent *e)
{
    QLineEdit::paintEvent(e);
    // Drawn after the base class has painted, or the field's own painting would cover the caret.
    const QRect caret = caretRect();
    if (caret.isEmpty())
        return;
    QPainter p(this);
    p.fillRect(caret, _caretColor);
}

void ITextController::mousePressEvent(QMouseEvent *e)
{
    // Set before the base class handles the press, so slots it triggers already get a real
    // position from value().
    _selectionValid = true;
    QLineEdit::mousePressEvent(e);
}

void ITextController::keyPressEvent(QKeyEvent *e)
{
    _selectionValid = true;
    QLineEdit::keyPressEvent(e);
}

IGrowingTextEdit::IGrowingTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setCursorWidth(0);
    _caretColor = palette().color(QPalette::Text);
    // updateHeight does not count a document margin, so one left here could cut off the last line.
    document()->setDocumentMargin(0);
    connect(document(), &QTextDocument::contentsChanged, this, &IGrowingTextEdit::onContentsChanged);
    updateHeight();
}

void IGrowingTextEdit::setMaxLines(std::optional<int> maxLines)
{
    _maxLines = maxLines;
    // A single line scrolls sideways instead of wrapping. An unset limit is not equal to 1, so it
    // wraps.
    setLineWrapMode(maxLines == 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    updateHeight();
}

void IGrowingTextEdit::setValue(const QString &text)
{
    // setPlainText reports contentsChanged at once, so without the flag the owner's text would be
    // formatted, cut and announced as a user edit. The height is still updated, because
    // onContentsChanged does that before it looks at the flag.
    _bypass = true;
    if (toPlainText() != text)
        setPlainText(text);
    _last = text;
    _bypass = false;
    moveCaretToEnd();
}

void IGrowingTextEdit::moveCaretToEnd()
{
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
}

void IGrowingTextEdit::keyPressEvent(QKeyEvent *e)
{
    // The input action is "done": no Enter, with or without Shift, breaks a line by itself.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (_enterWrap) {
            // The break goes at the end of the text, wherever the caret is.
            moveCaretToEnd();
            // This counts as a user edit: onContentsChanged puts the break through the formatters
            // and the length limit, so a full text refuses it.
            insertPlainText(QStringLiteral("\n"));
        } else {
            emit submitted(toPlainText());
        }
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void IGrowingTextEdit::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    // A new width can wrap the text differently and so change the number of lines.
    updateHeight();
}

void IGrowingTextEdit::changeEvent(QEvent *e)
{
    QPlainTextEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        updateHeight();
}

void IGrowingTextEdit::setViewportMargins(int left, int top, int right, int bottom)
{
    QPlainTextEdit::setViewportMargins(left, top, right, bottom);
    updateHeight();
}

void IGrowingTextEdit::setCaret(const QColor &color, int width)
{
    _caretColor = color;
    _caretWidth = qMax(1, width);
    viewport()->update();
}

void IGrowingTextEdit::setHintMaxLines(std::optional<int> lines)
{
    _hintMaxLines = lines;
    updateHeight();
    viewport()->update();
}

QStringList IGrowingTextEdit::hintLines() const
{
    if (_hint.isEmpty() || !_hintMaxLines)
        return {};
    const int width = qMax(1, viewport()->width());
    QString hint = _hint;
    // QTextLayout breaks a line at the line separator character, not at a newline.
    hint.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(hint, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a limit of 2 and a hint that wraps to three lines, the first is kept as it is and
        // the second receives all the remaining text, which is elided if it is too wide.
        if (int(lines.size()) + 1 == *_hintMaxLines) {
            // The last line shown takes the rest of the hint, cut to the width.
            QString rest = hint.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
            break;
        }
        QString text = hint.mid(line.textStart(), line.textLength());
        text.remove(QChar::LineSeparator);
        lines << text;
    }
    layout.endLayout();
    return lines;
}

void IGrowingTextEdit::paintEvent(QPaintEvent *e)
{
    // Text being composed in an input method is not yet in the document, which still counts as
    // empty. Without this test the hint would be painted in its place.
    const bool preediting = document()->firstBlock().layout() &&
                            !document()->firstBlock().layout()->preeditAreaText().isEmpty();
    if (_hintMaxLines && !_hint.isEmpty() && document()->isEmpty() && !preediting) {
        // The hint is drawn here, line by line, within its line limit.
        QPainter hp(viewport());
        hp.setPen(palette().color(QPalette::PlaceholderText));
        hp.setFont(font());
        const int lineH = fontMetrics().lineSpacing();
        const QStringList lines = hintLines();
        for (int i = 0; i < lines.size(); ++i)
            hp.drawText(QRect(0, i * lineH, viewport()->width(), lineH), int(_align | Qt::AlignTop), lines[i]);
    } else {
        QPlainTextEdit::paintEvent(e);
    }
    if (!_hintMaxLines && !(_align & Qt::AlignLeft) && !_hint.isEmpty() && document()->isEmpty()) {
        QPainter hp(viewport());
        hp.setPen(palette().color(QPalette::PlaceholderText));
        hp.setFont(font());
        hp.drawText(viewport()->rect(), int(_align | Qt::AlignTop) | Qt::TextWordWrap, _hint);
    }
    // The edit's own blink decides whether the caret shows: it repaints the caret's place.
    if (!hasFocus() || isReadOnly() || textCursor().hasSelection())
        return;
    const QRect r = cursorRect();
    QPainter p(viewport());
    p.fillRect(QRect(r.x(), r.y(), _caretWidth, r.height()), _caretColor);
}

void IGrowingTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (_maxLines == 1 && source && source->hasText()) {
        QString t = source->text();
        // Pasting "a\nb" into a single line gives "a b"; the insertion then passes through
        // onContentsChanged like typing.
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        insertPlainText(t);
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void IGrowingTextEdit::onContentsChanged()
{
    updateHeight();
    if (_bypass)
        return;
    QString text = toPlainText();
    QString result = text;
    // Unlike _runFormatters, this loop does not stop at a refusal: later formatters run on the
    // text that was given back. Only the text of each result is used, and the caret is worked out
    // below.
    for (const auto &f : _formatters) {
        const TextEditingValue v = f->formatEditUpdate(TextEditingValue::collapsed(_last, int(_last.size())),
                                                       TextEditingValue::collapsed(result, int(result.size())));
        result = v.text;
    }
    // With a limit of 5, pasting "xyz" after "abcd" leaves "abcdx", while typing into "abcde"
    // brings "abcde" back. The cut is made at the end of the whole text, even if the paste went
    // into the middle.
    if (_maxLength > 0 && graphemeCount(result) > _maxLength) {
        // Refused as a whole when the old text already filled the limit; a paste is cut at it.
        if (graphemeCount(_last) >= _maxLength)
            result = _last;
        else
            result = result.left(graphemePrefix(result, _maxLength));
    }
    if (result != text) {
        // Taken before setPlainText, which resets the caret. If 7 units shrink to 5, a caret at 7
        // moves to 5; the bound below keeps it inside the text. The flag stops this correction
        // from being handled as another edit.
        const int caret = textCursor().position() - int(text.size() - result.size());
        _bypass = true;
        setPlainText(result);
        QTextCursor c = textCursor();
        c.setPosition(qBound(0, caret, int(result.size())));
        setTextCursor(c);
        _bypass = false;
    }
    if (result == _last)
        return;
    _last = result;
    emit userEdited(result);
}

void IGrowingTextEdit::updateHeight()
{
    if (fillsHeight)
        return;
    const int lineH = fontMetrics().lineSpacing();
    int lines = 0;
    // Counts wrapped lines, not just paragraphs; a block that has no layout yet still counts as
    // one.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += qMax(1, b.layout() ? b.layout()->lineCount() : 1);
    lines = qMax(lines, _minLines);
    // The maximum is applied after the minimum and wins if they conflict. The hint comes last, so
    // an empty edit may grow past the maximum. Three lines of 20 pixels without margins give 3 *
    // 20 + 4 = 64.
    if (_maxLines)
        lines = qMin(lines, *_maxLines);
    if (document()->isEmpty())
        lines = qMax(lines, int(hintLines().size()));
    const QMargins vm = viewportMargins();
    const QMargins cm = contentsMargins();
    setFixedHeight(lines * lineH + 4 + vm.top() + vm.bottom() + cm.top() + cm.bottom());
}

void ITextController::setPlaceholderText(const QString &hint)
{
    // Must run before the hint is replaced: a name equal to the old hint is taken as derived from
    // it and follows the new one, while any other name is kept.
    if (accessibleName().isEmpty() || accessibleName() == placeholderText())
        setAccessibleName(hint);
    QLineEdit::setPlaceholderText(hint);
}

void IGrowingTextEdit::setPlaceholderText(const QString &hint)
{
    // Compared with _hint because the base class's placeholder is blank for alignments other than
    // left.
    if (accessibleName().isEmpty() || accessibleName() == _hint)
        setAccessibleName(hint);
    _hint = hint;
    // The toolkit draws its hint at the left only; another alignment paints its own.
    QPlainTextEdit::setPlaceholderText(_align & Qt::AlignLeft ? hint : QString());
    updateHeight();
    viewport()->update();
}

void IGrowingTextEdit::setTextAlign(Qt::Alignment align)
{
    align &= Qt::AlignHorizontal_Mask;
    if (!align)
        align = Qt::AlignLeft;
    if (align == _align)
        return;
    _align = align;
    // The current option is copied so that its other settings survive the change of alignment.
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(align);
    document()->setDefaultTextOption(option);
    // Passes the same hint again, since the alignment decides whether the base class or paintEvent
    // draws it.
    setPlaceholderText(_hint);
}
