#pragma once
// The beginner tasks of a new owner and the guide that runs: the task list the cloud keeps, the
// running guide with the steps of the cashier and product guides, and finishing tasks.
#include "api_center/model/other/task_records.h"
#include "api_center/net/back_code.h"
#include "common/enum/enum_names.h"
#include "common/utils/json_types.h"
#include "ui/pages/other/app_popup/app_popup_ports.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

enum class GuideType { marketing, cashier, product, none };
ORVANE_ENUM_NAMES(GuideType, "marketing", "cashier", "product", "none");

// The beginner-task type a guide completes (0 for none) and the platform that offers it.
int64_t guideTaskType(GuideType guide);
QString guidePlatform(GuideType guide);
GuideType guideOfTaskType(int64_t type);

// What the guides reach in areas built elsewhere (the AI tools controller, the cashier, the goods
// form): the start-up hands them to AppPopupCenter::install (main_app: guidePorts), which gives
// them to the guide helper. Each is optional: a guide whose area is not built skips that step (a
// scan fails with its message).
struct AppGuidePorts {
    // The AI tools controller is registered.
    std::function<bool()> hasAiTools;
    std::function<void(bool show)> setShowBeginner;
    // The AI tools controller rebuilds what listens to its update id "task" (the guide entry's list).
    std::function<void()> rebuildAiTask;
    // Opens the AI promotion entry in its guide mode.
    std::function<void()> openAiActivityGuide;
    // Redraws the cashier (its guide overlay) when its controller is registered.
    std::function<void()> rebuildCashier;
    // The sale chooser takes a scanned code: finish once a line was added.
    std::function<void(const QString &code, std::function<void()> finish)> saleBarcode;
    // The product form fills itself from the cloud's barcode library for code.
    std::function<void(const QString &code, std::function<void()> finish)> productFromCloud;
    // Test seam: the guide cards' pauses (seconds) before their next step; unset, they run on the
    // event loop's timers, as in the program.
    std::function<void(QObject *context, double seconds, std::function<void()> step)> delay;
};

class AppGuideHelper : public QObject {
    Q_OBJECT
public:
    using LoadCompletion = std::function<void(BackCode code, const Json &tasks)>;

    GuideType guideType = GuideType::none;
    int cashierStep = 0;
    int productStep = 0;
    Json taskCache = Json::array();

    void loadBeginnerTask(LoadCompletion completion, bool showLoading = false);
    void finishBeginnerTasks(const QList<GuideType> &guides, bool showLoading = false,
                             std::function<void(BackCode code)> completion = {});
    // The cached tasks of this platform's guides (types 1001, 1002, 1003), in cache order.
    QList<BeginnerTask> tasks() const;
    void startGuide(GuideType guide);
    void jumperMarketing();
    void setGuideStep(GuideType guide, int step);
    void resetGuideType();
    void clearTasks();
    // Clerks and a stored all-finished flag answer true without a request; a failed load leaves
    // the list empty and so answers true, storing nothing.
    void checkAllBeginnerTask(std::function<void(bool allFinished)> completion);
    void checkOneTaskFinish(std::function<void(bool productTaskFinished)> completion);
    void _updateAIView(const Json &tasks);
    // The phone layout's guide sheet.
    void showGuideAlertView();

    // What the guide cards ask of the areas the guides run in, through the ports the helper was
    // handed. A pause before a card's next step (the event loop's timers unless a delay is handed).
    void delayStep(QObject *context, double seconds, std::function<void()> step) const;
    void scanSaleSample(const QString &code, std::function<void()> finish) const;
    void rebuildCashier() const;
    // False when no goods form takes the code.
    bool fillProductFromCloud(const QString &code, std::function<void()> finish) const;
    // The AI home stops showing the beginner entry, when its tools are there.
    void hideAiBeginner() const;

    // Handed once by AppPopupCenter::install; none again after each test case (the centre's reset).
    AppGuidePorts ports;
    // The pop-ups' openers (the phone guide sheet), handed by installAppPopupViews.
    AppPopupPorts popupViews;

    void _startOver();

signals:
    // The running guide or one of its steps changed: the overlays redraw.
    void guideChanged();

private:
    std::unique_ptr<QObject> _calls = std::make_unique<QObject>();
};
