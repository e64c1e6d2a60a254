#pragma once
#include <QString>
#include <functional>
#include <optional>

struct IToastLoadingArgs {
    bool enable = true;
    std::optional<QString> message; // absent: "正在加载"
    double seconds = 20;
    double topOfEnable = 0;
};

// The facade pages call for waiting boxes and short messages.
class IToast {
public:
    static void showLoading(const IToastLoadingArgs &args = {});
    // An empty text does nothing: the box on screen, if any, stays.
    static void showToast(const QString &text = QStringLiteral("加载完成"), double seconds = 2);
    static void showProgressLoading(double fraction, std::function<void()> onAnimationEnd = {});

    // What a page says where it must name a failure whose answer brought no text.
    static QString emptyToastText();
};
