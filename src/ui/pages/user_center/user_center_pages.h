#pragma once
// The sign-in area's registration: "/login_register" and the first privacy page, the login's
// pop-ups (the agreement update, the industry chooser) added to the pop-up area's and handed to
// its helpers and the login centre, and the slider captcha's stand-in where no web view is built in.
void registerUserCenterPages();
