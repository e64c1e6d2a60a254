#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

// Runs an asynchronous callback again and again, one period after the previous one finished;
// can pause while the callback's own request is out.
class IPollingMonitor : public QObject {
    Q_OBJECT
public:
    // The callback gets the poll number and must call done() once when its work has finished.
    using Callback = std::function<void(int count, std::function<void()> done)>;

    explicit IPollingMonitor(QObject *parent = nullptr);
    ~IPollingMonitor() override;

    void setStreamMonitor(Callback callback, std::optional<int> durationMs = std::nullopt,
                          std::optional<int> maxCount = std::nullopt);
    void start();
    void pause();
    void resume();
    void stop();

    bool isRunning() const { return _running; }
    bool isPaused() const { return _paused; }
    int count() const { return _count; }
    int durationMs() const { return _duration; }
    int maxCount() const { return _maxCount; }
    int _calculateElapsedTime() const;

private:
    void _executeWithInterval();
    void schedule(int ms);

    Callback _callback;
    int _duration = 1000;
    int _maxCount = 2000000;
    QTimer _timer;
    bool _running = false;
    bool _paused = false;
    bool _inCallback = false;
    std::optional<qint64> _lastRunTime;
    int _count = 0;
    int _generation = 0; // a stop makes callbacks of earlier polls harmless
};
