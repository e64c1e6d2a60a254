#pragma once
#include <QWidget>

// The first page of the half-screen dialog's nested navigator: an empty transparent area that,
// once shown, opens the page the dialog was opened for on top of itself.
class HDNestHomeView : public QWidget {
    Q_OBJECT
public:
    explicit HDNestHomeView(QWidget *parent = nullptr);

    // Makes "/hd_nest_home" build this view (idempotent).
    static void registerRoute();

private:
    void openHostedPage();
};
