#pragma once
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

class INumberTextFieldFollower;

// true shows the panel, false hides it, none does nothing.
using KeyboardShowHide = std::function<void(std::optional<bool>)>;

// Which corner of the panel sits on which corner of the field.
enum class FollowerCorner { topLeft, topRight, bottomLeft, bottomRight };

// The layer of one shown panel: a barrier over the whole window that a tap closes, and the panel
// beside its field.
class NumberKeyboardOverlay : public QWidget {
    Q_OBJECT
public:
    NumberKeyboardOverlay(INumberTextFieldFollower *follower, QWidget *window, QWidget *panel);
    QWidget *panel() const { return _panel; }
    void place();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<INumberTextFieldFollower> _follower;
    QPointer<QWidget> _panel;
};

struct INumberTextFieldFollowerArgs {
    QWidget *child = nullptr;                  // the field; taken over
    std::function<QWidget *()> keyboard;       // builds the panel for each show
    std::function<QSizeF()> keyboardSize;      // the panel's size for anchoring
    std::function<void(KeyboardShowHide)> didCreateShowHide;
    std::function<void()> hideCallback;        // run when this follower hides a shown panel
};

// Wraps a numeric field and shows its key panel in an overlay anchored beside it. At most one
// panel exists in the whole application (the list in Global).
class INumberTextFieldFollower : public QWidget {
    Q_OBJECT
public:
    explicit INumberTextFieldFollower(INumberTextFieldFollowerArgs args, QWidget *parent = nullptr);
    ~INumberTextFieldFollower() override;

    QWidget *child() const { return _child; }
    void _showOverlay();
    void _hideOverlay();
    // The hide step for a host being taken down: every panel goes, the host is not called.
    void dispose();
    // The panel's position in the window for the field's current box.
    QPointF _calculateAnchor(const QSizeF &windowSize);
    FollowerCorner keyboardAnchor() const { return _keyboardAnchor; }
    FollowerCorner fieldAnchor() const { return _fieldAnchor; }
    NumberKeyboardOverlay *overlay() const { return _entry; }

private:
    INumberTextFieldFollowerArgs _args;
    QPointer<QWidget> _child;
    QPointer<NumberKeyboardOverlay> _entry;
    FollowerCorner _keyboardAnchor = FollowerCorner::bottomLeft;
    FollowerCorner _fieldAnchor = FollowerCorner::topLeft;
};
