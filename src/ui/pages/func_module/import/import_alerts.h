#pragma once
// The one-button notice of the import sheet, kept out of its controller's widget-free code.
#include <QString>

class ImportAlerts {
public:
    static void showNotice(const QString &title, const QString &message, const QString &button);
};
