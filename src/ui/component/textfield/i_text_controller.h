#pragma once
#include "ui/component/textfield/input_number_formatter.h"

#include <QBasicTimer>
#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

using FormatterList = std::vector<std::shared_ptr<const TextInputFormatter>>;

// User-perceived characters of a text, and the length of its first n of them.
int graphemeCount(const QString &text);
int graphemePrefix(const QString &text, int graphemes);

// The text of a one-line field. The user's edits pass the formatter chain (a refused edit leaves
// text and caret as they were); the owner's writes through setValue bypass it.
class ITextController : public QLineEdit {
    Q_OBJECT
public:
    explicit ITextController(QWidget *parent = nullptr);

    // The hint names the field to a screen reader too, unless it was given a name of its own.
    void setPlaceholderText(const QString &hint);
    void setFormatters(FormatterList formatters);
    const FormatterList &formatters() const { return _formatters; }

    TextEditingValue value() const;
    // Written as given; no formatter runs and textEdited is not emitted.
    void setValue(const TextEditingValue &value);
    void setValue(const QString &text) { setValue(TextEditingValue::collapsed(text, int(text.size()))); }
    // The caret position, or -1 when the text has never been given a selection since it was set.
    bool hasValidSelection() const { return _selectionValid; }

    TextEditingValue _runFormatters(const TextEditingValue &oldValue, const TextEditingValue &newValue) const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The caret in a colour of its own: the line edit would draw it in the text colour.
    void setCaret(const QColor &color, int width = 1);
    QColor caretColor() const { return _caretColor; }
    int caretWidth() const { return _caretWidth; }
    // Where the caret is drawn now (empty while hidden or blinked off).
    QRect caretRect() const;

signals:
    // A user edit that changed the text (a refused edit emits nothing).
    void userEdited(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void timerEvent(QTimerEvent *e) override;

private:
    friend class FormatterValidator;
    void restartBlink();
    QColor _caretColor;
    int _caretWidth = 1;
    bool _caretOn = false;
    QBasicTimer _blink;
    FormatterList _formatters;
    TextEditingValue _last;
    bool _bypass = false;
    bool _selectionValid = false;
};

// A text that grows with its lines up to maxLines, for remarks and multi-line fields.
class IGrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit IGrowingTextEdit(QWidget *parent = nullptr);
    void setPlaceholderText(const QString &hint); // as ITextController's
    QString hint() const { return _hint; }

    // 0: no limit. Counted in user-perceived characters (an emoji counts 1).
    void setMaxLength(int maxLength) { _maxLength = maxLength; }
    void setMaxLines(std::optional<int> maxLines);
    // Enter inserts a line break (true) or submits (false).
    void setEnterWrap(bool wrap) { _enterWrap = wrap; }
    void setFormatters(FormatterList formatters) { _formatters = std::move(formatters); }
    // Horizontal alignment of every line and of the hint.
    void setTextAlign(Qt::Alignment align);
    Qt::Alignment textAlign() const { return _align; }
    // Written as given, caret at the end; no signal of a user edit.
    void setValue(const QString &text);
    QString text() const { return toPlainText(); }
    void moveCaretToEnd();
    // Keeps the height between lines of minLines and maxLines.
    void setMinLines(int lines) { _minLines = lines; updateHeight(); }
    // The hint shows at most this many lines, the last cut with an ellipsis, and an empty edit
    // grows to them. Unset: the hint wraps within the edit's height.
    void setHintMaxLines(std::optional<int> lines);
    // The hint as drawn at the edit's width (only with a hint line limit).
    QStringList hintLines() const;
    bool fillsHeight = false; // the owner sizes the box; no growing
    // Margins around the text inside the box; the height grows by them, so a line always fits.
    void setViewportMargins(int left, int top, int right, int bottom);
    // The caret in a colour of its own, as ITextController's.
    void setCaret(const QColor &color, int width = 1);
    QColor caretColor() const { return _caretColor; }
    int caretWidth() const { return _caretWidth; }

signals:
    void userEdited(const QString &text);
    void submitted(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void onContentsChanged();
    void updateHeight();

    int _maxLength = 0;
    std::optional<int> _maxLines;
    int _minLines = 1;
    bool _enterWrap = false;
    FormatterList _formatters;
    QString _last;
    bool _bypass = false;
    QColor _caretColor;
    int _caretWidth = 1;
    Qt::Alignment _align = Qt::AlignLeft;
    QString _hint;
    std::optional<int> _hintMaxLines;
};
