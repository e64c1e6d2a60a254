/*
 * Declares a check box described by one argument struct, which is passed at construction and read
 * back by the accessors.
 */
#pragma once
#include "common/enum/enum_names.h"

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

// The names below stand in the same order as the enumerators; keep both lists in step.
enum class CheckIconStyle { square, circle };
ORVANE_ENUM_NAMES(CheckIconStyle, "square", "circle");

struct ICheckBoxArgs {
    bool selected = false;
    bool enable = true;
    CheckIconStyle iconStyle = CheckIconStyle::square;
    QSizeF iconSize = QSizeF(22, 22);
    // Left unset, it means no colour was asked for, which a plain QColor could not tell apart from
    // a chosen one.
    std::optional<QColor> fillColor;
    std::optional<QColor> iconColor;
    QMargins margin;
    QMargins padding;
    // Empty by default, and calling an empty std::function throws, so test it before the call.
    std::function<void(bool selected)> onTap; // receives the new selection
};

// The check box holds no state: the caller stores the new selection and builds it again.
class ICheckBox : public QWidget {
    Q_OBJECT
public:
    explicit ICheckBox(ICheckBoxArgs args, QWidget *parent = nullptr);

    bool isSelected() const { return _args.selected; }
    bool isEnable() const { return _args.enable; }
    QString pictureName() const;
    QColor backFill() const;
    std::optional<QColor> pictureTint() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    ICheckBoxArgs _args;
};
