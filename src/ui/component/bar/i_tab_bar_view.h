#pragma once
// Text tab rows with an underline under the selected tab, and the settings hub's column of menu
// tabs beside the page of the selected one.
#include "ui/component/bar/i_tab_bar.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;
class QScrollArea;
class QStackedWidget;

// A tab that shows a text. The row it stands in gives it the style of its state.
class ITextTab : public QWidget {
    Q_OBJECT
public:
    explicit ITextTab(QString text, QWidget *parent = nullptr);
    // One text tab for each text, in their order.
    static QList<QWidget *> of(const QStringList &texts);

    const QString &text() const { return _text; }
    // The style it is drawn in; its own text stands in it.
    TextSet textSet() const;
    void setTextSet(const TextSet &set);
    // Where in it the label is drawn (the row places it to the fraction of a pixel).
    void setLabelRect(const QRectF &rect);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString _text;
    TextSet _set;
    std::optional<QRectF> _labelRect;
};

class ITabBar : public QWidget {
    Q_OBJECT
public:
    explicit ITabBar(ITabBarArgs args, QWidget *parent = nullptr);

    int selectedIndex() const;
    int count() const { return int(_args.tabs.size()); }
    QWidget *tab(int index) const { return index >= 0 && index < _args.tabs.size() ? _args.tabs.at(index) : nullptr; }
    QRectF tabRect(int index) const;
    QRectF indicatorRect() const;
    TextSet labelSet(int index) const;
    QSize sizeHint() const override;
    // How far a scrollable row is scrolled to the left (0 for a row that shares the width).
    double scrollOffset() const { return _scrollX; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    double labelWidth(int index) const;
    QList<QRectF> layoutTabs() const;
    double maxScroll() const;
    void scrollTo(double x);
    void revealSelected();
    // Styles the text tabs for the selection and puts every tab in its place.
    void placeTabs();

    ITabBarArgs _args;
    QPointer<ITabController> _controller;
    double _scrollX = 0;
    QPointF _pressPos;
    double _pressScroll = 0;
    bool _pressed = false;
    bool _dragging = false;
};

// The column of tabs and the page view; works by index (IVerticalTabBar maps the menus).
class IVerticalTabBarView : public QWidget {
    Q_OBJECT
public:
    IVerticalTabBarView(const QStringList &titles, const QList<QWidget *> &pages, const IVerticalTabLook &look,
                        QWidget *parent);

    int selectedIndex() const { return _selected; }
    int currentPage() const;
    // The tab column (scrolls when the tabs are higher than the bar).
    QWidget *tabColumn() const { return _column; }
    QRectF tabRect(int index) const;
    const IVerticalTabLook &look() const { return _look; }
    QStringList titles() const { return _titles; }
    // A tap on the tab at index (what the column reports); a tap on the selected tab does nothing.
    void tapped(int index);
    // Moves the highlight without reporting (-1: no tab highlighted).
    void setSelectedQuietly(int index);
    // Draws one tab of the column; a bar of another look overrides it.
    virtual void paintTab(QPainter &p, int index, const QRectF &rect, bool selected) const;

protected:
    // Selects index and reports it (before the page moves).
    void select(int index);
    virtual void reportSelected(int index) = 0;
    // A tap on another tab than the selected one: selects it and shows its page. A bar whose owner
    // decides the selection itself only reports the tap.
    virtual void tappedOther(int index);
    // Runs the creation rule; called by the owner's constructor once the menus are known.
    void start(int selectedIndex);
    void paintEvent(QPaintEvent *) override;

private:
    IVerticalTabLook _look;
    QStringList _titles;
    int _selected = -1;
    QWidget *_column = nullptr;
    QScrollArea *_columnArea = nullptr;
    QStackedWidget *_pages = nullptr;
};

// Menus are the tab frame's records; a tab shows the menu's title.
template <typename Menu>
class IVerticalTabBar : public IVerticalTabBarView {
public:
    struct Args {
        int selectedIndex = 0;
        QList<Menu> menus;
        QList<QWidget *> pages;
        IVerticalTabLook look;
        std::function<void(const Menu &)> onTap;
    };

    explicit IVerticalTabBar(Args args, QWidget *parent = nullptr)
        : IVerticalTabBarView(titles(args.menus), args.pages, args.look, parent), _menus(args.menus),
          _onTap(std::move(args.onTap))
    {
        start(args.selectedIndex);
    }

protected:
    void reportSelected(int index) override
    {
        if (_onTap && index >= 0 && index < _menus.size())
            _onTap(_menus.at(index));
    }

private:
    static QStringList titles(const QList<Menu> &menus)
    {
        QStringList out;
        for (const Menu &m : menus)
            out.append(m.title);
        return out;
    }

    QList<Menu> _menus;
    std::function<void(const Menu &)> _onTap;
};
