#pragma once
// The filter sheet of the lists: a right-hand panel of sections over a working copy of the list's
// filter. The list's filter changes only on "确定"; the close button drops every edit.
#include "ui/pages/filter/common_filter_logic.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

class ICommonText;
class ICustomButton;
class ISwitch;
class QScrollArea;
class QVBoxLayout;
class RebuildLater;
class Route;

// A row with a title, the state text "隐藏" / "不隐藏" and a switch; it keeps no state of its own.
class FilterSwitchCell : public QWidget {
    Q_OBJECT
public:
    FilterSwitchCell(const QString &title, bool value, std::function<void(bool)> onChanged, QMargins outerInsets = {},
                     QMargins innerInsets = QMargins(16, 12, 16, 12), QWidget *parent = nullptr);
    ISwitch *switcher() const { return _switch; }
    QString stateText() const;
    QString title() const { return _titleText; }

private:
    QString _titleText;
    ISwitch *_switch = nullptr;
    ICommonText *_state = nullptr;
};

// "清空条件" and "确定" side by side.
class FilterBottomToolBar : public QWidget {
    Q_OBJECT
public:
    FilterBottomToolBar(std::function<void()> onReset, std::function<void()> onSure, QWidget *parent = nullptr);
    ICustomButton *resetButton() const { return _reset; }
    ICustomButton *sureButton() const { return _sure; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ICustomButton *_reset = nullptr;
    ICustomButton *_sure = nullptr;
};

// A toggle chip with the multi-select mark in its top right corner.
class FilterToggleChip : public QWidget {
    Q_OBJECT
public:
    FilterToggleChip(const QString &text, bool on, std::function<void()> onTap, QWidget *parent = nullptr);
    bool isOn() const { return _on; }
    QString text() const { return _text; }
    QSize sizeHint() const override { return QSize(120, 44); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString _text;
    bool _on;
    std::function<void()> _onTap;
};

class CommonFilterView : public QWidget {
    Q_OBJECT
public:
    using OnSure = std::function<void()>;

    CommonFilterView(CommonFilterLogic *filterLogic, OnSure onSure, QList<FilterType> types, QWidget *parent = nullptr);

    // Opens the sheet over the main navigator; tapping beside the panel does not close it.
    static Route *show(CommonFilterLogic *filterLogic, OnSure onSure, const QList<FilterType> &types);

    CommonFilterLogic *workingCopy() const { return _working; }
    CommonFilterLogic *filterLogic() const { return _logic; }
    const QList<FilterType> &types() const { return _types; }
    // The block of a section as laid out now (nullptr when the sheet does not show it).
    QWidget *sectionWidget(FilterType type) const { return _sections.value(type); }
    // The blocks from top to bottom.
    QList<FilterType> shownOrder() const;
    QWidget *closeButton() const { return _close; }
    FilterBottomToolBar *toolBar() const { return _toolBar; }

    void tapClose();
    void tapReset();
    void tapSure();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *e) override;

private:
    void rebuildBody();
    void scheduleRebuild();
    QWidget *buildSection(FilterType type, QWidget *parent);
    QWidget *titled(const QString &title, QWidget *control, QWidget *parent);
    void openSupplier();
    void openMember();
    void closeSheet();

    QPointer<CommonFilterLogic> _logic;
    OnSure _onSure;
    QList<FilterType> _types;
    CommonFilterLogic *_working = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_close = nullptr;
    FilterBottomToolBar *_toolBar = nullptr;
    QMap<FilterType, QWidget *> _sections;
    RebuildLater *_rebuildLater = nullptr;
    bool _closing = false;
};

// The phone twin of the sheet: the same sections over the filter given in its CommonFilterSendPop.
class MobileCommonFilterPage : public QWidget {
    Q_OBJECT
public:
    // The route makes it with no sections; the filter, its sections and the callback come from
    // the CommonFilterSendPop of its own route, read when it first shows.
    explicit MobileCommonFilterPage(const QList<FilterType> &types, QWidget *parent = nullptr);
    CommonFilterView *view() const { return _view; }
    const QList<FilterType> &types() const { return _types; }
    static void registerPage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<FilterType> _types;
    CommonFilterView *_view = nullptr;
};
