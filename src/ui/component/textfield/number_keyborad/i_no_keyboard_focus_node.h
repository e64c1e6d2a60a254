#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

// The focus of one field: which widget holds it, and a signal after every gain and loss
// (sent once the toolkit has moved the focus, so handlers see the new state).
class IFocusNode : public QObject {
    Q_OBJECT
public:
    explicit IFocusNode(QObject *parent = nullptr);

    void attach(QWidget *widget);
    QWidget *widget() const { return _widget; }
    bool hasFocus() const;
    void requestFocus();
    void unfocus();

    // The node attached to w, or null.
    static IFocusNode *of(const QWidget *w);

signals:
    void focusChanged(bool hasFocus);

private:
    QPointer<QWidget> _widget;
    bool _had = false;
};

// A focus node that says whether the operating system's touch keyboard may open for it. Its
// widget then tells the platform it takes no input-method text, which keeps the touch keyboard shut.
class INoKeyboardFocusNode : public IFocusNode {
    Q_OBJECT
public:
    explicit INoKeyboardFocusNode(QObject *parent = nullptr);
    bool allowSystemKeyboard() const { return _allowSystemKeyboard; }
    void setAllowSystemKeyboard(bool allow);

private:
    bool _allowSystemKeyboard = false;
};

// Keeps the system's touch keyboard shut while the focus is on a field whose node does not allow
// it: such a field answers the platform's input-method query with "no text input" (see
// ITextController), a show request sent as an event is swallowed here, and a panel the platform
// opened anyway is closed again at once. Everything else passes untouched.
class TextInputBinaryMessenger : public QObject {
    Q_OBJECT
public:
    // Installs the one messenger on the application (once; later calls do nothing).
    static void install();
    static bool isInstalled();
    // Whether a show request for the current focus is swallowed.
    static bool swallowsShowRequest();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
