#pragma once
// Our stand-in for the native camera view and its recogniser, which lie outside the program: it
// answers on the view's channel from the host's native end. What "recognize" names is set here
// (by the demo or a test); "feedback" is kept; readiness is told with "onViewChanged".
#include "ui/pages/func_module/ai_fresh/ai_fresh_dispatcher.h"

#include <QList>
#include <QObject>

class AIFreshNativeCamera : public QObject {
    Q_OBJECT
public:
    explicit AIFreshNativeCamera(QObject *parent = nullptr);
    ~AIFreshNativeCamera() override;

    int viewId() const { return _viewId; }
    QString channelName() const;

    // The candidates every stand-in answers, in order.
    static void setCandidates(const QList<AIRecognizeResult> &candidates);
    static QList<AIRecognizeResult> candidates();
    // Every feedback any stand-in received, oldest first.
    static QList<Json> &feedbacks();

    // Tells the program the camera shows a picture (later, on the UI thread).
    void tellReady();

private:
    int _viewId;
};
