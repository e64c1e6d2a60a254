#pragma once
// The widget side of WebViewRuntime: its alert as the standard alert over the main navigator.
class WebViewRuntimeView {
public:
    static void install();
};
