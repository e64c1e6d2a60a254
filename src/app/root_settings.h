#pragma once
// Settings of the root view that Qt keeps per application: scroll dragging, theme colours,
// the locale, and the platform facilities registered before the entry.
#include "ui/view/base/root_theme.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractScrollArea;

// Lists and scroll areas can be dragged with the mouse as with a finger.
class MyScrollBehavior : public QObject {
public:
    enum class DragDevice { touch, mouse, trackpad };
    static QSet<DragDevice> dragDevices();

    // From now on every list and scroll area that is shown gets dragging (text editors keep
    // their own mouse handling: a drag there selects text).
    static void install();
    static void apply(QAbstractScrollArea *area);
    static bool isApplied(const QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The only locale of the program ("zh"/"CN"), logged as the locale hook does.
void applyRootLocale();

// The platform facilities, registered in a fixed order before the road starts. A facility whose
// registration fails prints one console line with its name and the error; the next one still runs.
struct PlatformFacility {
    QString name;
    std::function<void()> install;
};
QList<PlatformFacility> platformFacilities();
// Returns the names that registered.
QStringList registerPlatformFacilities(const QList<PlatformFacility> &facilities = platformFacilities());
