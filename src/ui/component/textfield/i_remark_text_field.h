/*
 * Declares a remark input whose title, counter and editor sit in one widget, together with the
 * arguments it is built from. rebuild takes the same argument struct as the constructor, so a
 * caller passes a full set each time and not just the changed values. The provider carries a count
 * and signals when it changes.
 */
#pragma once
#include "common/enum/enum_names.h"

#include <QObject>
#include <QWidget>
#include <functional>

class IFocusNode;
class IGrowingTextEdit;
class ICommonText;

enum class RemarkFormat { leftRight, upDown };
ORVANE_ENUM_NAMES(RemarkFormat, "leftRight", "upDown");

class IRemarkTextFieldProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int words = 0;
    void setWords(int count)
    {
        if (words == count)
            return;
        // Stored before the signal, so a directly connected slot that reads words already sees the
        // new count.
        words = count;
        emit changed();
    }

signals:
    void changed();
};

struct IRemarkTextFieldArgs {
    RemarkFormat remarkFormat = RemarkFormat::upDown;
    QString title;
    QString text;
    QString hintText;
    int maxLength = 200;
    int maxLines = 5;
    std::function<void(const QString &)> textDidChange;
    std::function<void(const QString &)> textSubmitted;
    std::function<void(bool hasFocus, const QString &text)> focusStatusCallback;
    double horizontalMargin = 0;
};

// The multi-line remark box: title and a live counter above a free-text input.
class IRemarkTextField : public QWidget {
    Q_OBJECT
public:
    explicit IRemarkTextField(IRemarkTextFieldArgs args, QWidget *parent = nullptr);
    ~IRemarkTextField() override;

    void rebuild(IRemarkTextFieldArgs args);
    void setText(const QString &text);

    QString text() const;
    QString counterText() const;
    IFocusNode *focusNode() const { return _focusNode; }
    IGrowingTextEdit *editor() const { return _edit; }
    IRemarkTextFieldProvider *provider() const { return _provider; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _layoutWordsCounter();
    void _onFocusChanged(bool hasFocus);

    IRemarkTextFieldArgs _args;
    // This pointer and the provider have no default, unlike the ones below, so the constructor
    // must set both before the inline accessors hand them out.
    IFocusNode *_focusNode;
    IRemarkTextFieldProvider *_provider;
    IGrowingTextEdit *_edit = nullptr;
    QWidget *_panel = nullptr;
    QWidget *_counterSlot = nullptr;
    ICommonText *_counter = nullptr;
};
