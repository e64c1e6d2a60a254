#include "ui/component/toast/i_toast.h"

#include "ui/component/toast/loading/loading_manager.h"

namespace {
double g_lastFraction = 0;
} // namespace

QString IToast::emptyToastText() { return QStringLiteral("请求失败，请稍后重试"); }

void IToast::showLoading(const IToastLoadingArgs &args)
{
    LoadingManager::showLoading(args.enable, args.seconds,
                                {.indicator = {},
                                 .text = args.message.value_or(QStringLiteral("正在加载")),
                                 .topOfEnable = args.topOfEnable});
}

void IToast::showToast(const QString &text, double seconds)
{
    if (text.isEmpty())
        return;
    LoadingManager::showToast(text, seconds);
}

void IToast::showProgressLoading(double fraction, std::function<void()> onAnimationEnd)
{
    const double from = g_lastFraction;
    g_lastFraction = fraction;
    auto indicator = [from, fraction, onAnimationEnd](QWidget *parent) -> QWidget * {
        const LoadingViews &views = LoadingViews::instance();
        return views.progress ? views.progress(from, fraction, onAnimationEnd, parent) : nullptr;
    };
    LoadingManager::showLoading(true, 20, {.indicator = indicator, .text = {}, .topOfEnable = 0});
}
