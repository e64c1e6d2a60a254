#pragma once
#include "common/style/i_font_size.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

struct INumberKeyboardViewArgs {
    std::optional<double> itemWidth;
    std::optional<double> itemHeight;
    std::optional<double> marginW;
    std::optional<double> marginH;
    std::optional<double> radius;
    std::optional<IFontSize> numberFontSize;
    std::optional<IFontSize> textFontSize;
    std::optional<QString> sureText;
    bool isShowQuickAddNumber = false;
    std::function<void(double)> quickAddCallback;
    std::function<void(QSizeF)> sizeCallback;
};

// The key panel: digits, point, "00", delete, clear and confirm, with an optional column of quick
// amounts. It never takes the focus, so the field being typed into keeps it.
class INumberKeyboardView : public QWidget {
    Q_OBJECT
public:
    INumberKeyboardView(std::function<void()> clearCallback, std::function<void()> sureCallback,
                        std::function<void(const QString &)> insertCallback, std::function<void()> deleteCallback,
                        INumberKeyboardViewArgs args = {}, QWidget *parent = nullptr);

    // Ids of the keys: the digit texts, ".", "00", "delete", "clear", "sure", "q100", "q50", "q10", "q5".
    struct Key {
        QString id;
        QString label;
        QRectF rect;
    };
    const QList<Key> &keys() const { return _keys; }
    QRectF keyRect(const QString &id) const;
    QSizeF numberInputSize() const;
    QString sureLabel() const;

    void insertTextCallback(const QString &text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void layoutNumberInput();
    void tap(const QString &id);
    int keyAt(const QPointF &pos) const;

    std::function<void()> _clear, _sure, _delete;
    std::function<void(const QString &)> _insert;
    INumberKeyboardViewArgs _args;
    double _numberWidth, _numberHeight, _marginW, _marginH, _radius;
    IFontSize _numberFontSize, _textFontSize;
    QList<Key> _keys;
    int _pressed = -1;
};
