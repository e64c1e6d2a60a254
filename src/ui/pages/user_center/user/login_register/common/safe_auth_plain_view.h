#pragma once
// Where no web view is built in, the captcha dialog is a box that says so; the run ends when it is
// closed. The start-up installs it as SafeAuthHelper's plain view.
void installSafeAuthPlainView();
