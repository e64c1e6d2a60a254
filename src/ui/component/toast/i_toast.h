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
    // An empty text still tells the user that something failed.
    static void showToast(const QString &text = QStringLiteral("加载完成"), double seconds = 2);
    static void showProgressLoading(double fraction, std::function<void()> onAnimationEnd = {});

    static QString emptyToastText();
};
