/*
 * Declares the widgets of the phone home, which talk to each other through callbacks. The three
 * child views take a std::function at construction, and the home page has handlers with matching
 * parameters: an IMenu for the figures and the grid, a MenuMark for the tools. The grid and the
 * tools also keep their titles and their widgets by mark, so a built entry can be looked up
 * afterwards. The logic objects come in from outside.
 */
#pragma once
// The phone home: today's figures, the grid menu of business pages and the AI tools; and the
// empty centre tab page.
#include "ui/view/base/base_page.h"
#include "ui/mainstay/i_menu.h"

#include <QPixmap>
#include <QPointer>
#include <functional>

class AiCommonLogic;
class HomeLogic;
class QLabel;
class QVBoxLayout;

class MobileTopSaleValueView : public QWidget {
    Q_OBJECT
public:
    MobileTopSaleValueView(HomeLogic *homeLogic, std::function<void(const IMenu &)> onTap, QWidget *parent = nullptr);

    QString amountText() const;
    QStringList buttonTexts() const;
    QWidget *eyeButton() const { return _eye; }
    QWidget *interactButton() const { return _interact; }
    QWidget *amountArea() const { return _amountArea; }
    void rebuildInteract();

private:
    void refreshTexts();
    // A QPointer turns null once the HomeLogic is destroyed, so test it before use; the view does
    // not keep the logic alive.
    QPointer<HomeLogic> _home;
    std::function<void(const IMenu &)> _onTap;
    QLabel *_amount = nullptr;
    QWidget *_amountArea = nullptr;
    QLabel *_count = nullptr;
    QLabel *_profit = nullptr;
    QWidget *_eye = nullptr;
    QWidget *_interact = nullptr;
    QWidget *_interactSlot = nullptr;
};

class MobileGridMenuView : public QWidget {
    Q_OBJECT
public:
    MobileGridMenuView(HomeLogic *homeLogic, std::function<void(const IMenu &)> onTap, QWidget *parent = nullptr);
    // Titles of the top row's buttons, then of the grid cells, in order.
    QStringList topTitles() const { return _topTitles; }
    QStringList gridTitles() const { return _gridTitles; }
    // Looks up by mark rather than by position, so callers don't depend on the order of the cells.
    QWidget *entry(MenuMark mark) const;

private:
    QStringList _topTitles;
    QStringList _gridTitles;
    // Pairs in a list keep the order in which they were appended, which a hash would lose.
    QList<QPair<MenuMark, QWidget *>> _entries;
};

class MobileAiToolEntryView : public QWidget {
    Q_OBJECT
public:
    MobileAiToolEntryView(AiCommonLogic *logic, std::function<void(MenuMark)> onTap, QWidget *parent = nullptr);
    QStringList titles() const { return _titles; }
    QWidget *entry(MenuMark mark) const;

private:
    QStringList _titles;
    QList<QPair<MenuMark, QWidget *>> _entries;
};

class MobileHomePage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileHomePage(AiCommonLogic *ai, QWidget *parent = nullptr);

    void initConstant();
    // This and the two accessors below give null until the page has created its views.
    MobileTopSaleValueView *figures() const { return _figures; }
    MobileGridMenuView *grid() const { return _grid; }
    MobileAiToolEntryView *tools() const { return _tools; }

    void onTapFigure(const IMenu &menu);
    void _onTapMenu(const IMenu &menu);
    void onTapTool(MenuMark mark);
    void _toCustomerInteractPage();
    // The full-screen picture under the column ("img_mobile_home_bg").
    static QPixmap backgroundPicture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Held weakly, as the figures view holds its logic: null after the AiCommonLogic is gone.
    QPointer<AiCommonLogic> _ai;
    MobileTopSaleValueView *_figures = nullptr;
    MobileGridMenuView *_grid = nullptr;
    MobileAiToolEntryView *_tools = nullptr;
};

class MobileTabAIHomePage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileTabAIHomePage(QWidget *parent = nullptr);
    static void registerPage();
};
