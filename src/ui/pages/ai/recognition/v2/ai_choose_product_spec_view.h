#pragma once
// The attribute chooser of a recognised line: a sheet in the right-hand panel with the goods'
// picture and name, one line of value chips per attribute and "确定更换".
#include "api_center/model/product/product_detail.h"
#include "ui/pages/ai/recognition/ai_choose_product_spec_state.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class ICustomButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class Route;

// One value of an attribute: white with a line-coloured border, or highlighted when chosen.
class AISpecChip : public QWidget {
    Q_OBJECT
public:
    AISpecChip(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);
    void setHighlighted(bool on);
    bool isHighlighted() const { return _highlighted; }
    QString text() const { return _text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString _text;
    std::function<void()> _onTap;
    bool _highlighted = false;
};

class AIChooseProductSpecView : public QWidget {
    Q_OBJECT
public:
    using Completion = std::function<void(const SpecUnitSkuItem &sku)>;

    AIChooseProductSpecView(Completion completion, const Json &detail, QWidget *parent = nullptr);

    // The right-hand panel; a tap beside it does not close it.
    static Route *show(Completion completion, const Json &detail);

    const AIChooseProductSpecState &state() const { return _state; }
    // The chips of the attribute at specIndex, in order.
    QList<AISpecChip *> chips(int specIndex) const { return _chips.value(specIndex); }
    ICustomButton *confirmButton() const { return _confirm; }
    QWidget *closeButton() const { return _close; }
    QWidget *topArea() const { return _top; }
    QString shownPicture() const { return _shownPicture; }

    void choose(int specIndex, int valueIndex);
    void confirm();
    void close();

private:
    void _redraw();
    void _placeConfirm();
    void _placePicture();

    AIChooseProductSpecState _state;
    Completion _completion;
    QWidget *_top = nullptr;
    QWidget *_close = nullptr;
    QHBoxLayout *_pictureSlot = nullptr;
    QWidget *_picture = nullptr;
    QString _shownPicture;
    QHBoxLayout *_footRow = nullptr;
    ICustomButton *_confirm = nullptr;
    QList<QList<AISpecChip *>> _chips;
    bool _done = false;
};
