#pragma once
// The one search field: a rounded box with a search icon, a one-line field, a clear button and an
// optional tail. Reports every change at once (pages debounce behind onChanged), turns scanned web
// links into their codes, selects all on focus, and can show a fixed label chip instead of the field.
#include "ui/component/bar/i_search_bar.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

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

    ISearchBarArgs _args;
    QLineEdit *_field = nullptr;
    QString _label;
    bool _selectAllDone = false;
    // Focus and the tap that gave it both ask for the select-all; only the latest request runs.
    int _selectAllTicket = 0;
    bool _clearShown = false;
    double _radius = 16;
};
