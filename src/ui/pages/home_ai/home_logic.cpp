/*
 * Holds the shop's figures for today and yesterday and turns them into display text. loadSaleValue
 * starts the spinner, sends one report query per day and writes the replies into the observable
 * fields, from which views read through figureText. Masking is decided there on each call, from
 * the eye switch and the user's permissions, so the stored numbers are untouched by it. The class
 * also builds the phone home's menu entries, leaving out those the user may not see.
 */
#include "ui/pages/home_ai/home_logic.h"

#include "api_center/api/report_api.h"
#include "common/helper_center/helper.h"
#include "common/utils/check.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "storage/other_storage.h"
#include "ui/base/filter_date_dispatcher.h"
#include "ui/pages/shared/auth_checks.h"

#include <cmath>

namespace {

// The const char * texts are read as UTF-8, which the Chinese titles need.
IMenu homeMenu(const char *icon, const char *title, MenuMark mark)
{
    IMenu m;
    m.icon = QString::fromUtf8(icon);
    m.title = QString::fromUtf8(title);
    m.mark = mark;
    return m;
}

double homeValueOf(const Json &result, const char *key) { return Check::checkDoubleValue(result.contains(key) ? result[key] : Json()); }

// A value that rounds to zero shows no sign.
double homeNoNegativeZero(double value, int digits)
{
    // With two digits the limit is 0.005: -0.004 becomes 0.0 and prints without a minus, while
    // -0.006 is kept.
    return std::abs(value) < 0.5 * std::pow(10.0, -digits) ? 0.0 : value;
}

} // namespace

HomeLogic::HomeLogic() : hideFigures(OtherStorage::hideTodaySaleEye()), updateTime(IDateTime::formatToDateTimeNow()) {}

void HomeLogic::initConstant() { _reloadMenus(); }
void HomeLogic::viewWillAppear() { loadSaleValue(); }
void HomeLogic::viewDidAppear() { loadSaleValue(); }

void HomeLogic::toggleAnimation(AnimationSwitcher which)
{
    // No spinner has to be present: a view that shows the figures without handing one over still
    // gets its data.
    if (!animationController)
        return;
    const auto &f = which == AnimationSwitcher::start ? animationController->start : animationController->stop;
    if (f)
        f();
}

void HomeLogic::toggleHideFigures()
{
    hideFigures = !hideFigures();
    OtherStorage::setTodaySaleEyeHide(hideFigures());
}

void HomeLogic::loadSaleValue()
{
    // The spinner follows today's query alone, which stops it on success and on failure.
    // Yesterday's query runs independently and the two replies may arrive in either order, so
    // neither handler may rely on the other's values.
    toggleAnimation(AnimationSwitcher::start);
    const FilterDateDispatcher dates;
    const TimeItem today = dates.installTodayItem();
    const TimeItem yesterday = dates.installYesterdayItem();
    const auto day = [](const QString &text) { return IDateTime::commonFormatDateTime(text); };
    ReportApi::querySalesTrend(
        this, day(today.begin), day(today.end), 1, [this](BackCode, const QString &) { toggleAnimation(AnimationSwitcher::stop); },
        [this](BackCode, const QString &, const Json &result) {
            todayProfit = homeValueOf(result, "profit");
            todayProfitRate = homeValueOf(result, "profit_rate");
            todaySaleAmount = homeValueOf(result, "sales_amt");
            todaySaleCount = Check::checkIntValue(result.contains("sales_num") ? result["sales_num"] : Json());
            updateTime = Check::checkStringValue(result.contains("update_time") ? result["update_time"] : Json());
            toggleAnimation(AnimationSwitcher::stop);
        });
    // A failure here is silent and leaves yesterday's fields at their previous values, zero if
    // nothing has been loaded yet.
    ReportApi::querySalesTrend(this, day(yesterday.begin), day(yesterday.end), 1, [](BackCode, const QString &) {},
                               [this](BackCode, const QString &, const Json &result) {
                                   yesterdayProfit = homeValueOf(result, "profit");
                                   yesterdayProfitRate = homeValueOf(result, "profit_rate");
                                   yesterdaySaleAmount = homeValueOf(result, "sales_amt");
                                   yesterdaySaleCount =
                                       Check::checkIntValue(result.contains("sales_num") ? result["sales_num"] : Json());
                               });
}

IMenu HomeLogic::cashierMenu() { return homeMenu("icon_home_menu_cashier", "收银", MenuMark::homeCashier); }
IMenu HomeLogic::productMenu() { return homeMenu("icon_home_menu_product", "商品", MenuMark::homeProduct); }
IMenu HomeLogic::customerInteractMenu() { return homeMenu("icon_weixin", "交流群", MenuMark::homeCustomerInteract); }
IMenu HomeLogic::todaySaleMenu() { return homeMenu("", "今日销售额", MenuMark::homeSaleValue); }

void HomeLogic::_reloadMenus()
{
    // Collected in a local list and set once, so observers of menus do not see a half-filled list.
    QList<IMenu> list;
    if (AuthPur::see())
        list.append(homeMenu("icon_home_menu_pur", "进退货", MenuMark::homePur));
    if (AuthPdd::see())
        list.append(homeMenu("icon_home_menu_pdd", "盘点单", MenuMark::homePdd));
    if (AuthMember::see())
        list.append(homeMenu("icon_home_menu_member", "会员", MenuMark::homeMember));
    if (AuthMarketing::see())
        list.append(homeMenu("icon_home_menu_marketing", "营销", MenuMark::homeMarketing));
    if (AuthPur::supplierSee())
        list.append(homeMenu("icon_home_menu_supplier", "供应商", MenuMark::homeSupplier));
    menus.set(list);
}

bool HomeLogic::isMasked(Figure figure) const
{
    if (hideFigures() || !AuthReport::saleAnalyseSee())
        return true;
    // Profit and rate need a second permission. A user with the report permission but without this
    // one sees amount and count, and stars for the other two.
    return (figure == Figure::profit || figure == Figure::rate) && !AuthOther::priceProfit();
}

QString HomeLogic::amountText(double value)
{
    // The last argument asks for thousands separators: 1234.5 becomes ￥1,234.50.
    return QStringLiteral("￥") + INumber::formatDoubleNumber(2, homeNoNegativeZero(value, 2), RoundingMode::roundPlain, true);
}

QString HomeLogic::countText(int64_t value) { return INumber::formatIntNumber(value, true); }

QString HomeLogic::rateText(double value)
{
    // The rate is stored as a fraction, so 0.2534 gives 25.34%. It is scaled before the zero test
    // because the two digits apply to the percentage: -0.00004 becomes -0.004 and then 0.
    return INumber::formatDoubleNumber(2, homeNoNegativeZero(value * 100, 2)) + QStringLiteral("%");
}

QString HomeLogic::figureText(Figure figure, bool today) const
{
    if (isMasked(figure))
        return Helper::showStars();
    switch (figure) {
    case Figure::amount: return amountText(today ? todaySaleAmount() : yesterdaySaleAmount());
    case Figure::count: return countText(today ? todaySaleCount() : yesterdaySaleCount());
    case Figure::profit: return amountText(today ? todayProfit() : yesterdayProfit());
    case Figure::rate: return rateText(today ? todayProfitRate() : yesterdayProfitRate());
    }
    return QString();
}
