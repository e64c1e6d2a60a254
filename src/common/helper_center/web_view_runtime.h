#pragma once
#include <QString>
#include <functional>

// Whether an in-app web view can run here, and the one alert that offers its installation.
class WebViewRuntime {
public:
    // The version of the web view the program ships with, empty when there is none.
    static QString availableVersion();

    struct AlertSpec {
        QString title;
        QString message;
        QString leftText;
        QString rightText;
        std::function<void()> onRight;
    };
    // The start-up sets a plain message box (WebViewRuntimeView); without a presenter nothing is shown.
    using Presenter = std::function<void(const AlertSpec &)>;
    static void setPresenter(Presenter presenter);
    static void showAlert(const AlertSpec &alert);
};
