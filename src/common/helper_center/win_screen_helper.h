#pragma once
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

// The display survey at start-up and the sizes of the main and the second window.
class WinScreenHelper {
public:
    struct Display {
        QString id;
        QString name;
        QSize size;
        std::optional<QPoint> visiblePosition;
        QSize visibleSize;
        std::optional<double> scaleFactor;
    };

    static inline Display mainScreen;
    static inline Display secondScreen;
    static inline QSize mainWindowSize{1366, 768};
    // Scaled sizes keep their fractions (a 1.25 display gives 1387.5); the frame rounds them.
    static inline QSizeF secondWindowSize{1024, 720};
    static inline QPointF secondWindowOffset{1366, 0};
    static inline bool hasSecondScreen = false;
    static inline bool isTouchScreenSupport = false;
    static inline bool isMainWindowMaximized = false;

    // Displays as the system lists them (the primary screen first).
    static QList<Display> systemDisplays();
    // One display's record from its whole area and its visible area (the whole less the task bar).
    static Display displayRecord(const QString &id, const QString &name, const QRect &whole, const QRect &visible,
                                 double scaleFactor);
    static void getAllScreenInfo(const QList<Display> &displays, bool touchScreen);
    static void setWindowSize();

private:
    static inline Display _firstListed; // the survey's first display, the system's primary
};
