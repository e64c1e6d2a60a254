#pragma once
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/i_text_field_types.h"

#include <QMargins>
#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>

class IFieldBox;
class IFieldSideArea;
class IClearButton;
class IFocusNode;

// The trailing area listens to this flag; it notifies even when the value did not change.
class INormalTextFieldProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isShowClear = false;
    void setIsShowClear(bool show)
    {
        isShowClear = show;
        emit changed();
    }

signals:
    void changed();
};

struct INormalTextFieldArgs {
    QString text;
    std::optional<QString> hintText;
    Qt::InputMethodHints keyboardType = Qt::ImhNone;
    FormatterList inputFormatters;
    int maxLength = 0;
    std::optional<int> maxLines;
    Qt::Alignment textAlign = Qt::AlignLeft;
    std::optional<QMargins> contentPadding;
    QWidget *prefix = nullptr; // taken over
    std::optional<double> prefixWidth;
    QWidget *suffix = nullptr; // taken over
    std::optional<double> suffixWidth;
    bool showClear = false;
    CellStatus cellStatus = CellStatus::enable;
    bool autofocus = false;
    std::optional<TextSet> textSet;
    std::optional<TextSet> hintSet;
    std::optional<QColor> cursorColor;
    std::optional<QColor> fillColor;
    std::optional<QColor> borderColor;
    std::optional<double> borderWidth;
    QString tag;
    bool enterWrap = false;
    std::function<void(const QString &)> textDidChange;
    std::function<void(const QString &)> textSubmitted;
    std::function<void(bool hasFocus, const QString &text)> focusStatusCallback;
    std::function<void(IFocusNode *)> didCreateFocusNode;
    std::function<void(QWidget *editor)> didCreateController; // an ITextController or an IGrowingTextEdit
};

// The plain text field: names, units, barcodes, reasons. Unfocused it shows the owner's text.
// It keeps the user's Chinese input mode across focus changes and, as a barcode field
// (tag "productCode"), types in English and reduces scanned web links to their code.
class INormalTextField : public QWidget {
    Q_OBJECT
public:
    static inline const QString productCodeTag = QStringLiteral("productCode");

    explicit INormalTextField(INormalTextFieldArgs args, QWidget *parent = nullptr);
    ~INormalTextField() override;

    void rebuild(INormalTextFieldArgs args);
    void setText(const QString &text);

    QString text() const;
    QString hint() const;
    IFocusNode *focusNode() const { return _focusNode; }
    QWidget *editor() const;
    bool isEditable() const { return _args.cellStatus == CellStatus::enable; }
    INormalTextFieldProvider *provider() const { return _provider; }
    IClearButton *clearButton() const { return _clearButton; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEditorText(const QString &text);
    void moveCaretToEnd();
    void _onFocusChanged(bool hasFocus);
    void _onEdited(const QString &text);
    void _onSubmit();
    void _setRightClearState();
    void _updateTrailing();
    void _applyStyle();
    bool isProductCode() const { return _args.tag == productCodeTag; }

    INormalTextFieldArgs _args;
    ITextController *_line = nullptr;
    IGrowingTextEdit *_multi = nullptr;
    IFocusNode *_focusNode;
    INormalTextFieldProvider *_provider;
    IFieldBox *_box = nullptr;
    IFieldSideArea *_leading = nullptr;
    IFieldSideArea *_trailing = nullptr;
    IClearButton *_clearButton = nullptr;
    QWidget *_suffix = nullptr;
    bool _autofocusDone = false;
};
