#pragma once
#include <QLayout>
#include <QList>

// Lays its items out left to right and starts a new line when the next one would not fit. An
// item wider than the row gets the row's width, so a text in it can cut itself with an ellipsis.
class IWrapLayout : public QLayout {
public:
    IWrapLayout(QWidget *parent, int hSpacing, int vSpacing);
    explicit IWrapLayout(int hSpacing, int vSpacing) : IWrapLayout(nullptr, hSpacing, vSpacing) {}
    ~IWrapLayout() override;

    void addItem(QLayoutItem *item) override { _items << item; }
    int count() const override { return int(_items.size()); }
    QLayoutItem *itemAt(int i) const override { return _items.value(i); }
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < _items.size() ? _items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;

private:
    int place(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> _items;
    int _h, _v;
};
