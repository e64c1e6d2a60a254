#pragma once
// The phone layout's guide sheet: the beginner tasks as tappable cells, a close button and
// "跳过引导". Opened by the guide helper's showGuideAlertView.
#include <QWidget>

class NewerGuideAlertView : public QWidget {
    Q_OBJECT
public:
    explicit NewerGuideAlertView(QWidget *parent = nullptr);
    static void onTaskTap(int64_t type);
    static void onSkip();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override {}
};
