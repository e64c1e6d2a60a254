#pragma once
#include <QColor>
#include <QHBoxLayout>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class IImageView;

// The outlined, rounded box of a text field: a leading area, the editor and a trailing area.
class IFieldBox : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QColor fill;
        QColor border;
        double borderWidth = 1;
        double radius = 6;
        // The outline lies outside the box's edge (the band of borderWidth the box keeps around
        // what it holds), not on it; fill and content stay inside the edge.
        bool outlineOutside = false;
    };
    explicit IFieldBox(Style style, QWidget *parent = nullptr);
    QHBoxLayout *row() const { return _row; }
    const Style &style() const { return _style; }
    void setBoxStyle(const Style &style);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void applyBand();
    Style _style;
    QHBoxLayout *_row;
};

// The grey circled cross that empties a field. It never takes the focus from the field.
class IClearButton : public QWidget {
    Q_OBJECT
public:
    explicit IClearButton(std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    std::function<void()> _onTap;
};

// A leading or trailing area: a fixed width, at least 48 high, holding one control or nothing.
class IFieldSideArea : public QWidget {
    Q_OBJECT
public:
    IFieldSideArea(double width, Qt::Alignment align, QWidget *parent = nullptr);
    // Shows w (taken over, kept when hidden) and hides the one shown before; null leaves it empty.
    void setContent(QWidget *w);
    void setAreaWidth(double width);
    QWidget *content() const { return _content; }

private:
    QHBoxLayout *_box;
    QPointer<QWidget> _content;
};

class IFocusNode;

// While its node has the focus, a press anywhere outside `area` takes the focus away.
class IOutsideTapUnfocus : public QObject {
    Q_OBJECT
public:
    IOutsideTapUnfocus(IFocusNode *node, QWidget *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    IFocusNode *_node;
    QPointer<QWidget> _area;
};

// Calls an owner's callback through a copy: the owner may rebuild the field (and replace the
// callback) from inside it.
template <typename F, typename... A>
void fieldCall(const F &f, A &&...args)
{
    if (!f)
        return;
    const F copy = f;
    copy(std::forward<A>(args)...);
}
