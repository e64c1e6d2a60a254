#pragma once
// The close cross of panels, fields and dialogs: the "✕" mark, drawn as the path of the shape it
// had as text. None of the text fonts has that glyph, and drawing it as text opened a whole
// fallback font (3 MB resident) for this one mark.
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <type_traits>

class ICustomButton;
struct ICustomButtonArgs;
struct TextStyle;

namespace ICloseCross {
// The mark as text: what the buttons drawing it give as their accessible name.
QString text();
// The box the mark took as one line of text in this font: its advance by the font's line height.
QSizeF textSize(const QFont &font);
// Draws the mark where a "✕" of this font aligned in rect would have been drawn.
void paint(QPainter &p, const QRectF &rect, const QFont &font, const QColor &color,
           Qt::Alignment alignment = Qt::AlignCenter);
// An ICustomButton of these arguments whose label is the mark, in the label's font and colour
// (args.text is not read).
ICustomButton *button(ICustomButtonArgs args, QWidget *parent = nullptr);

// The size and the label rect of a push or tool button labelled with the mark, as the style lays
// out a text label.
QSize sizeHint(const QPushButton *button, QStyleOptionButton option);
QSize sizeHint(const QToolButton *button, QStyleOptionToolButton option);
QRect labelRect(const QPushButton *button, const QStyleOptionButton &option);
QRect labelRect(const QToolButton *button, const QStyleOptionToolButton &option);
} // namespace ICloseCross

// The icon of an ICustomButton labelled with the mark: the mark in a box of its label's size, in the
// label's font and colour, which the button resolves from its arguments. A class of its own, so a
// style sheet's background for plain widgets is not painted under it.
class ICloseCrossMark : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TextStyle labelStyle() const;
};

// A QPushButton or QToolButton whose label is the close cross, in the button's font and text colour.
template <class Button>
class ICloseCrossButton : public Button {
public:
    explicit ICloseCrossButton(QWidget *parent = nullptr) : Button(parent)
    {
        this->setAccessibleName(ICloseCross::text());
    }

    QSize sizeHint() const override { return ICloseCross::sizeHint(this, option()); }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        Button::paintEvent(e);
        QPainter p(this);
        const auto group = this->isEnabled() ? QPalette::Active : QPalette::Disabled;
        ICloseCross::paint(p, ICloseCross::labelRect(this, option()), this->font(),
                           this->palette().color(group, QPalette::ButtonText));
    }

private:
    auto option() const
    {
        std::conditional_t<std::is_base_of_v<QToolButton, Button>, QStyleOptionToolButton, QStyleOptionButton> o;
        this->initStyleOption(&o);
        return o;
    }
};
