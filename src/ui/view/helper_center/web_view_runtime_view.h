#pragma once
// The widget side of WebViewRuntime: its alert as a plain message box over the active window.
class WebViewRuntimeView {
public:
    static void install();
};
