#pragma once
#include "ui/view/base/base_page.h"

// A plain white page that moves on to the tab frame 0.1 s after it is made.
class SplashPage : public BaseStateful {
    Q_OBJECT
public:
    explicit SplashPage(QWidget *parent = nullptr);
};
