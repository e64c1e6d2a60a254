#pragma once
// The desktop AI tab's content while the owner has unfinished beginner tasks: one cell per task
// with "去了解" / "已体验", and "跳过引导 >>".
#include <QWidget>

class QVBoxLayout;

class HDNewerGuideEntryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 480;
    explicit HDNewerGuideEntryView(QWidget *parent = nullptr);

    // The cells anew from the guide helper's tasks; the AI tab calls it whenever its AI tools
    // controller updates the id "task".
    void rebuildTasks();
    // The button of a task cell, by the task's type.
    static void onTaskTap(int64_t type);
    static void onSkip();

private:
    QVBoxLayout *_cells = nullptr;
};
