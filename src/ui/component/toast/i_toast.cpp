/*
 * Turns calls for toasts and waiting boxes into LoadingManager calls, filling in the default
 * wording; it holds no state, and a progress box reads the manager's current box to learn where
 * its bar starts.
 */
#include "ui/component/toast/i_toast.h"

#include "ui/component/toast/loading/loading_manager.h"

QString IToast::emptyToastText() { return QStringLiteral("请求失败，请稍后重试"); }

void IToast::showLoading(const IToastLoadingArgs &args)
{
    LoadingManager::showLoading(args.enable, args.seconds,
                                {.indicator = {},
                                 .text = args.message.value_or(QStringLiteral("正在加载")),
                                 .topOfEnable = args.topOfEnable,
                                 .progress = std::nullopt});
}

void IToast::showToast(const QString &text, double seconds)
{
    if (text.isEmpty())
        return;
    LoadingManager::showToast(text, seconds);
}

void IToast::showProgressLoading(double fraction, std::function<void()> onAnimationEnd)
{
    // The bar of the progress box on screen goes on from where it stood; a new box starts empty.
    const std::optional<LoadingBoxSet> &shown = LoadingManager::currentBox();
    // Read before showLoading, which dismisses the current box and its fraction: after a box at
    // 0.3, a call with 0.7 runs from 0.3 to 0.7; after a plain loading box, from 0.
    const double from = shown && shown->progress ? *shown->progress : 0;
    auto indicator = [from, fraction, onAnimationEnd](QWidget *parent) -> QWidget * {
        const LoadingViews &views = LoadingViews::instance();
        return views.progress ? views.progress(from, fraction, onAnimationEnd, parent) : nullptr;
    };
    LoadingManager::showLoading(true, 20, {.indicator = indicator, .text = {}, .topOfEnable = 0, .progress = fraction});
}
