#pragma once
#include <QPointer>
#include <QWidget>

// The program's facade over the main window: maximise, restore, minimise and close.
class WindowHelper {
public:
    static inline bool isMaximized = false;

    static void setMainWindow(QWidget *window);
    static QWidget *mainWindow();
    static void maximize();
    static void unmaximize();
    static void minimize();
    // Closes the main window and ends the process with exit code 0.
    static void close();
};
