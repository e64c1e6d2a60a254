#pragma once
// A row of equally wide text segments over a track, with a thumb that slides under the selected
// one. The widget works by index; ISlidingSegmentControl<T> maps the owner's values onto it.
#include "ui/base/rx.h"
#include "ui/component/text/i_common_text_view.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

struct SegmentThumbShadow {
    QColor color = QColor(0, 0, 0, 66); // black at 26 %
    QPointF offset = QPointF(0, 1);
    double blur = 0;
};

// The look of the control; the labels' styles are laid over black, 14, weight 400.
struct SegmentLook {
    std::optional<TextStyleSet> selectedTextStyle;
    std::optional<TextStyleSet> unselectedTextStyle;
    QMargins padding = QMargins(12, 6, 12, 6);
    double borderRadius = 8;
    QColor backgroundColor = QColor(0xEE, 0xEE, 0xEE);
    QColor thumbColor = Qt::white;
    double thumbInset = 2;
    int duration = 200; // ms
    std::optional<SegmentThumbShadow> thumbShadow;
};

class ISlidingSegmentBase : public QWidget {
    Q_OBJECT
public:
    ISlidingSegmentBase(const SegmentLook &look, QWidget *parent);
    ~ISlidingSegmentBase() override;

    int selectedIndex() const { return _selected; }
    int count() const { return int(_labels.size()); }
    // 0 under the first segment, 1 under the last.
    double thumbPosition() const { return _position; }
    bool isSliding() const;
    QSizeF itemSize() const { return _itemSize; }
    QSizeF containerSize() const { return QSizeF(_itemSize.width() * count(), _itemSize.height()); }
    QRectF segmentRect(int index) const;
    QRectF thumbRect() const;
    // The style a label is drawn in now (base, then the selected or unselected style).
    TextSet labelSet(int index) const;

    QSize sizeHint() const override;

protected:
    // Sets the labels; a first call places the thumb, later calls remeasure and jump.
    void setLabels(const QStringList &labels, int selected);
    void slideTo(int index);
    // A tap or a drag chose another segment.
    virtual void userChose(int index) = 0;
    // Called for each segment whenever the segments are (re)built.
    std::function<void(int index, const QRectF &rect)> _onSegmentBuilt;

    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void measure();
    double positionOf(int index) const { return count() > 1 ? double(index) / (count() - 1) : 0.0; }
    int indexAt(double x) const;
    void dragTo(double x);

    SegmentLook _look;
    QStringList _labels;
    int _selected = 0;
    double _position = 0;
    QSizeF _itemSize;
    QVariantAnimation *_anim = nullptr;
    int _pressIndex = -1;
    double _pressX = 0;
    bool _dragging = false;
};

template <typename T>
struct ISlidingSegmentArgs {
    QList<std::pair<T, QString>> children; // in display order, at least two
    std::optional<T> initialValue;
    std::function<void(const T &)> onValueChanged;
    SegmentLook look;
    std::function<void(int index, const QRectF &rect)> onSegmentBuilt;
    std::function<void(Rx<T> *notifier)> onControllerCreated;
};

template <typename T>
class ISlidingSegmentControl : public ISlidingSegmentBase {
public:
    explicit ISlidingSegmentControl(ISlidingSegmentArgs<T> args, QWidget *parent = nullptr)
        : ISlidingSegmentBase(args.look, parent), _args(std::move(args)),
          _notifier(_args.initialValue.value_or(_args.children.isEmpty() ? T() : _args.children.first().first), this)
    {
        _onSegmentBuilt = _args.onSegmentBuilt;
        setLabels(labels(), indexOf(_notifier()));
        // The owner's changes and the user's both arrive here; only the user's are reported.
        QObject::connect(&_notifier, &RxBase::changed, this, [this] {
            const int i = indexOf(_notifier());
            if (i >= 0)
                slideTo(i);
        });
        if (_args.onControllerCreated)
            _args.onControllerCreated(&_notifier);
    }

    Rx<T> *notifier() { return &_notifier; }
    const T &value() const { return _notifier(); }

    // Another map: remeasure, the thumb jumps to the kept value.
    void setChildren(QList<std::pair<T, QString>> children)
    {
        _args.children = std::move(children);
        setLabels(labels(), std::max(0, indexOf(_notifier())));
    }

protected:
    void userChose(int index) override
    {
        if (index < 0 || index >= _args.children.size())
            return;
        const T v = _args.children.at(index).first;
        if (v == _notifier())
            return;
        _notifier.set(v);
        if (_args.onValueChanged)
            _args.onValueChanged(v);
    }

private:
    QStringList labels() const
    {
        QStringList out;
        for (const auto &c : _args.children)
            out.append(c.second);
        return out;
    }
    int indexOf(const T &v) const
    {
        for (int i = 0; i < _args.children.size(); ++i)
            if (_args.children.at(i).first == v)
                return i;
        return -1;
    }

    ISlidingSegmentArgs<T> _args;
    Rx<T> _notifier;
};
