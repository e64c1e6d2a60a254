#pragma once
// "/first_privacy": the blank white page of the first run that asks for consent before anything
// that needs it starts. Consent is counted under "firstAlertPrivacy", starts the work that waited
// for it and opens the sign-in page; refusal ends the program.
#include <QWidget>

class FirstPrivacyPage : public QWidget {
    Q_OBJECT
public:
    explicit FirstPrivacyPage(QWidget *parent = nullptr);

    static void registerPage();
    // The start road asks this before the device information is read.
    static bool isAccepted();

    void _onAgree();
    static void _onDisagree();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool _shown = false;
};
