#pragma once
#include <QObject>

// Keeps the system's touch keyboard shut while the focus is on a field whose node does not allow
// it: such a field answers the platform's input-method query with "no text input" (see
// ITextController), a show request sent as an event is swallowed here, and a panel the platform
// opened anyway is closed again at once. Everything else passes untouched.
class TextInputBinaryMessenger : public QObject {
    Q_OBJECT
public:
    // Installs the one messenger on the application (once; later calls do nothing).
    static void install();
    static bool isInstalled();
    // Whether a show request for the current focus is swallowed.
    static bool swallowsShowRequest();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
