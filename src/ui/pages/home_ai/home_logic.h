#pragma once
// Today's and yesterday's figures of the shop for the AI home, the eye switch and the phone
// home's grid entries.
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"
#include "ui/mainstay/i_menu.h"

#include <QList>
#include <functional>

enum class AnimationSwitcher { start, stop };

// The reload spinner the figures view hands over.
struct HomeSpinner {
    std::function<void()> start;
    std::function<void()> stop;
    // The view that handed it over: a view replaced by a newer one must not take the newer one's.
    const void *owner = nullptr;
};

class HomeLogic : public BaseController {
    Q_OBJECT
public:
    HomeLogic();

    Rx<QList<IMenu>> menus;
    Rx<bool> hideFigures;
    Rx<double> todaySaleAmount{0};
    Rx<int64_t> todaySaleCount{0};
    Rx<double> todayProfit{0};
    Rx<double> todayProfitRate{0};
    Rx<QString> updateTime;
    Rx<double> yesterdaySaleAmount{0};
    Rx<int64_t> yesterdaySaleCount{0};
    Rx<double> yesterdayProfit{0};
    Rx<double> yesterdayProfitRate{0};
    std::optional<HomeSpinner> animationController;

    void initConstant() override;
    void viewWillAppear() override;
    void viewDidAppear() override;

    void loadSaleValue();
    void toggleAnimation(AnimationSwitcher which);
    // Flips the eye and stores it at once.
    void toggleHideFigures();

    static IMenu cashierMenu();
    static IMenu productMenu();
    static IMenu customerInteractMenu();
    static IMenu todaySaleMenu();

    // The figure texts: "****" when masked, else "￥1,234.50", "1,234", "25.34%".
    enum class Figure { amount, count, profit, rate };
    bool isMasked(Figure figure) const;
    QString figureText(Figure figure, bool today) const;
    static QString amountText(double value);
    static QString countText(int64_t value);
    static QString rateText(double value);

    void _reloadMenus();
};
