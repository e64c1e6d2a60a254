#pragma once
#include "ui/view/base/base_page.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/component/bar/model/filter_model.h"

#include <QColor>
#include <functional>
#include <optional>

class ICommonText;

// A tappable row of a sheet: presses stay here, a release inside runs onTap.
class ISheetRow : public QWidget {
    Q_OBJECT
public:
    explicit ISheetRow(std::function<void()> onTap, QWidget *parent = nullptr);
    std::function<void()> onTap;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *) override;

public:
    QColor background = Qt::transparent;
    bool separator = false;
};

// Picks one Chooser from a list under a title bar; the current one is highlighted.
class ICommonSheetChooser : public BaseStateful {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 50;
    using OnSelect = std::function<void(const Chooser &chosen)>;

    ICommonSheetChooser(const Chooser &current, QList<Chooser> items, OnSelect onSelect, QString title,
                        std::optional<QColor> mainColor = std::nullopt, QWidget *parent = nullptr);

    // Opens the sheet; onSelect runs after it has closed, and only for another item than current.
    static Route *show(const Chooser &current, const QList<Chooser> &items, OnSelect onSelect, const QString &title,
                       std::optional<QColor> mainColor = std::nullopt, DialogClosed onClosed = {});

    static int sheetHeight(int itemCount, int windowHeight);
    QList<ISheetRow *> rows() const { return _rows; }
    QList<ICommonText *> rowTexts() const { return _texts; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void tap(const Chooser &item);

    std::optional<QColor> _mainColor;
    QString _title;
    QList<Chooser> _items;
    Chooser _current;
    OnSelect _onSelect;
    QList<ISheetRow *> _rows;
    QList<ICommonText *> _texts;
};
