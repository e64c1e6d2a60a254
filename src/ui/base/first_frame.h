#pragma once
// Work a page leaves until its first frame is on screen, so none of it delays that frame (the
// sign-in page's industry list and the network probe of its request, say).
#include <QObject>
#include <functional>

class FirstFrame {
public:
    // Runs work once, one event-loop turn after the page's first paint, while context lives.
    // A page that is never painted runs nothing.
    static void after(QObject *page, QObject *context, std::function<void()> work);
    // Runs work once, one event-loop turn after the next frame the program draws (the first paint
    // of any of its widgets from now on), while context lives. Nothing drawn, nothing run.
    static void afterNextFrame(QObject *context, std::function<void()> work);
};
