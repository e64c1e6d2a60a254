#pragma once
// The link between one fresh-produce camera view and its recogniser: a method channel of its own,
// "sf_ai_fresh_camera_" + the native view's id.
#include "bridge/channel/method_channel.h"
#include "common/utils/json_types.h"
#include "ui/base/rx.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class AiFreshLogic;
class AIFreshCameraViewState;

// One recognised candidate.
struct AIRecognizeResult {
    QString code;
    double score = 0.0;

    static AIRecognizeResult fromJson(const Json &json);
    Json toJson() const;
};

// What the clerk finally chose, fed back so the recogniser learns.
struct AIFreshFeedbackProduct {
    QString code;
    QString name;
    int pluNo = 0;
    double price = 0;
    double weight = 0;

    Json toJson() const;
    bool operator==(const AIFreshFeedbackProduct &) const = default;
};

class AiFreshDispatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString channelPrefix = QStringLiteral("sf_ai_fresh_camera_");

    // Makes its own AiFreshLogic and registers it in place of any earlier one.
    explicit AiFreshDispatcher(QObject *parent = nullptr);
    ~AiFreshDispatcher() override;

    std::optional<MethodChannel> channel;
    QPointer<AIFreshCameraViewState> cameraView;
    QPointer<AiFreshLogic> aiFreshLogic;
    Rx<bool> isCameraReady{false};

    using Results = QList<AIRecognizeResult>;
    // done gets the candidates in the recogniser's order, empty when recognition cannot run;
    // failed gets a reply that is not a text holding a JSON list of maps.
    void recognize(std::function<void(const Results &)> done, std::function<void(const QString &error)> failed = {});
    // Dropped silently without a channel.
    void feedback(const AIFreshFeedbackProduct &product);
};
