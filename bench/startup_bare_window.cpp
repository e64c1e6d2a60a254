// The floor of the start-up figures: a bare Qt Widgets window of the client's size that prints
// its first painted frame and ends, as the client does with ORVANE_EXIT_AFTER_FIRST_FRAME.
// With the argument "text" it also shows one line of Chinese text: the floor of any window that
// paints Chinese (the font configuration read, a CJK face loaded and shaped). With
// ORVANE_BARE_WINDOW_STAYS set it stays open after that frame, for its memory to be read.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class BareWindow : public QWidget {
protected:
    bool event(QEvent *e) override
    {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::Paint && !_done) {
            _done = true;
            std::printf("first frame BareWindow at %lld ns\n",
                        static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
            std::fflush(stdout);
            if (!qEnvironmentVariableIsSet("ORVANE_BARE_WINDOW_STAYS"))
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return handled;
    }

private:
    bool _done = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BareWindow w;
    w.setObjectName(QStringLiteral("BareWindow"));
    w.setStyleSheet(QStringLiteral("background: white;"));
    w.resize(1366, 768);
    if (argc > 1 && QByteArray(argv[1]) == "text") {
        auto *label = new QLabel(QStringLiteral("欢迎使用，请输入手机号码登录"), &w);
        label->move(560, 360);
    }
    w.show();
    return app.exec();
}
