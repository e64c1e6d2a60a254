#pragma once
// The one search field: a rounded box with a search icon, a one-line field, a clear button and an
// optional tail. Reports every change at once (pages debounce behind onChanged), turns scanned web
// links into their codes, selects all on focus, and can show a fixed label chip instead of the field.
#include "common/enum/enum_names.h"
#include "common/enum/shared_enums.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

enum class ShapeStyle { stiffRectangle, roundRectangle, oval };
ORVANE_ENUM_NAMES(ShapeStyle, "stiffRectangle", "roundRectangle", "oval");

enum class TailStyle { none, cancel, filter, custom };
ORVANE_ENUM_NAMES(TailStyle, "none", "cancel", "filter", "custom");

enum class SuffixStyle { none, scan };
ORVANE_ENUM_NAMES(SuffixStyle, "none", "scan");

// Slots the bar fills when it is created; the page's controller calls them. A call after the
// bar has gone does nothing.
class ISearchBarController {
public:
    std::function<void(const QString &)> setLabelText;
    std::function<void(const QString &)> setText;
    std::function<void(bool)> setFirstResponder;
};

struct ISearchBarArgs {
    ISearchBarController *controller = nullptr;
    ShapeStyle shapeStyle = ShapeStyle::roundRectangle;
    QMargins margin;
    QMargins padding;
    std::optional<QColor> backgroundColor; // absent: the sub-background
    QString hintText;
    QString text;
    QString labelText;
    std::function<void(const QString &)> onChanged;
    std::function<void(const QString &)> onSubmitted;
    std::function<void()> onLabelCleared;
    std::function<void()> onScan;          // kept; the desktop shows no scan control
    std::optional<QColor> borderColor;     // absent: the sub-background
    std::optional<QColor> fillColor;       // absent: the background
    SuffixStyle suffixStyle = SuffixStyle::none;
    FocusResponderOfText focusResponder = FocusResponderOfText::selection; // accepted; always selects all
    TailStyle tailStyle = TailStyle::none;
    std::function<void()> onTail;
};

class ISearchBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kSelectAllDelayMs = 70;
    static constexpr int kScanCodeMinLength = 50;

    explicit ISearchBar(ISearchBarArgs args, QWidget *parent = nullptr);
    ~ISearchBar() override;

    static double radiusOf(ShapeStyle style);

    QLineEdit *field() const { return _field; }
    QString text() const;
    QString labelText() const { return _label; }
    bool isLabelMode() const { return !_label.isEmpty(); }
    bool isClearShown() const { return _clearShown; }
    bool isSelectAllDone() const { return _selectAllDone; }

    // Where the parts are drawn (empty when absent).
    QRect fieldRect() const;
    QRect clearRect() const;
    QRect chipRect() const;
    QRect chipClearRect() const;
    QRect tailRect() const;

    // The taps a user makes on the painted parts.
    void tapClear();
    void tapLabelClear();
    void tapTail();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindController();
    void setLabel(const QString &text);
    void recomputeClear();
    void selectAllSoon();
    void typed(const QString &raw);
    void submitted();
    void tappedField();
    void placeField();
    QRect boxRect() const;
    int tailWidth() const;
    int cancelRightPad() const;

    ISearchBarArgs _args;
    QLineEdit *_field = nullptr;
    QString _label;
    bool _selectAllDone = false;
    // Focus and the tap that gave it both ask for the select-all; only the latest request runs.
    int _selectAllTicket = 0;
    bool _clearShown = false;
    double _radius = 16;
};
