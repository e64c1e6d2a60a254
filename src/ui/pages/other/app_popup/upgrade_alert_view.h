#pragma once
// The body of the new-version reminder ("新版本特性：" and the release notes, at most 120 high,
// scrolling) and the dialog that carries it.
#include <QWidget>
#include <functional>

class Route;
class QScrollArea;

class UpgradeAlertView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNotesMaxHeight = 120;
    explicit UpgradeAlertView(const QString &notes, int width, QWidget *parent = nullptr);
    QScrollArea *notesArea() const { return _scroll; }

    // Forced: only "立即更新", which leaves the dialog open. onPop(didPop) at every pop attempt.
    static Route *show(bool isForce, std::function<void()> onLater, const QString &notes,
                       std::function<void(bool didPop)> onPop, std::function<void()> onNow);

private:
    QScrollArea *_scroll = nullptr;
};
