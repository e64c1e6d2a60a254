#pragma once
// The AI purchase recognition against the sandbox's demo shop: the purchase fixture (signed-in
// owner, fake clock) with every AI hook recording what it was asked. Delays wait in a queue that
// the test runs; each run step moves the clock on by its delay.
#include "../bill/pur/stock_bill_fixture.h"
#include "common/utils/mono_clock.h"
#include "storage/store_keys.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_recognition_params.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_v2_edit_pages.h"
#include "answers.h"

#include <QDeadlineTimer>
#include <deque>

namespace aibilltest {

inline const std::string kAiText = "/v1/info/recognition/by/text/v2";
inline const std::string kAiPicture = "/v1/info/recognition/by/common/pic";
inline const std::string kAiMatch = "/v1/info/recognition/match/products";
inline const std::string kAiTask = "/v1/baseinfo/recognition/record/query";
inline const std::string kAiCustomers = "/v1/baseinfo/customer/query/list";
inline const std::string kAiSkus = "/v1/baseinfo/product/query/skulist/by/ids";
inline const std::string kAiDetailRaw = "/v1/baseinfo/product/query/detail/raw";

class AiBillFixture : public stockbilltest::StockBillFixture {
protected:
    struct AiStep {
        double seconds;
        std::function<void()> step;
    };
    std::deque<AiStep> aiSteps;
    QList<double> progressShown;
    QList<SendArguments> aiOpened;
    QStringList aiNavigation; // "popUntil:<key>", "pop", "popAndPush:<key>"
    bool purEditOpen = false;
    QStringList pickedImages;
    QStringList toastsShown;
    QMetaObject::Connection _toastWatch;
    AIBillPorts aiPorts; // what the pages were registered with

    void SetUp() override
    {
        StockBillFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The recognition is registered with recorders: the overlay, the delays (the test runs
        // them), the picker and the navigation.
        AIBillPorts h;
        h.showProgress = [this](double fraction, std::function<void()> onEnd) {
            progressShown << fraction;
            if (onEnd)
                onEnd();
        };
        h.schedule = [this](double seconds, std::function<void()> step) { aiSteps.push_back({seconds, std::move(step)}); };
        h.pickImages = [this] { return pickedImages; };
        h.openPage = [this](const SendArguments &a, IRouter::PopCallback) {
            aiOpened << a;
            return true;
        };
        h.popUntil = [this](const PopArguments &a) { aiNavigation << QStringLiteral("popUntil:") + a.removeToRouterKey; };
        h.pop = [this] { aiNavigation << QStringLiteral("pop"); };
        h.popAndPushNamed = [this](const SendArguments &a) { aiNavigation << QStringLiteral("popAndPush:") + a.routerKey; };
        h.isPurEditOpen = [this] { return purEditOpen; };
        h.stockBills = ports;
        swapAiPorts(h);
        aiPorts = h;
        registerAiRecognitionV2EditPages(aiPorts);
        toastsShown.clear();
        _toastWatch = QObject::connect(LoadingManager::instance(), &LoadingManager::toastShown,
                                       [this](const QString &text) { toastsShown << text; });
    }

    // What a case's screen answers differently; called before the pages are registered.
    virtual void swapAiPorts(AIBillPorts &) {}

    void TearDown() override
    {
        QObject::disconnect(_toastWatch);
        StockBillFixture::TearDown();
    }

    // Runs queued delays (and what they queue) until none is left or max steps ran. After each
    // step the test waits until what it asked the cloud has been answered and handled, answers
    // that lead to further requests included, or the next step is queued; at most waitMs, the
    // bound of an answer that never comes (a slow one is waited for: under the sanitizers on a busy
    // machine one answer took longer than a second). waitMs 0: the step alone.
    int runAiSteps(int max = 100000, int waitMs = 5000)
    {
        int ran = 0;
        while (!aiSteps.empty() && ran < max) {
            AiStep s = std::move(aiSteps.front());
            aiSteps.pop_front();
            now = now.addMSecs(qint64(s.seconds * 1000 + 0.5));
            MonoClock::advanceForTest(qint64(s.seconds * 1000 + 0.5)); // taps are debounced on the monotonic clock
            s.step();
            ++ran;
            if (waitMs > 0)
                waitStepAnswered(waitMs);
        }
        return ran;
    }

    void waitStepAnswered(int waitMs)
    {
        QDeadlineTimer deadline(waitMs);
        do {
            QCoreApplication::sendPostedEvents();
            testkit::waitUntil([this] { return !aiSteps.empty() || HttpCalls::open() == 0; }, int(deadline.remainingTime()));
            // What the answer's callback posted runs now; a request it sent keeps the wait going.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        } while (aiSteps.empty() && HttpCalls::open() > 0 && !deadline.hasExpired());
    }

    // The last toast the program showed in this test, whether or not its time on screen is over
    // (it goes by the wall clock, which a slow run may pass before the test looks).
    QString lastToastShown() const { return toastsShown.isEmpty() ? QString() : toastsShown.last(); }

    QString aiToast() const
    {
        const auto &box = LoadingManager::currentBox();
        return box ? box->text : QString();
    }

    static void saveAiSetting(const Json &map) { Storage::setMap(storeKey(AICfgKey::infoSetting).bound(), map); }

    // A recognised line as the matching answers it.
    static AIProductModel aiLine(int64_t productId, const char *userName, double qty, double oprc, bool hasProduct = true)
    {
        AIProductModel m;
        m.product_id = productId;
        m.product_sku_id = productId * 10;
        m.has_product = hasProduct;
        m.qty = qty;
        m.oprc = oprc;
        m.amt = qty * oprc;
        m.unit_name = QStringLiteral("瓶");
        UserText u;
        u.product_name = QString::fromUtf8(userName);
        u.qty = QString::number(qty);
        u.unit_name = QStringLiteral("瓶");
        m.user_text = u;
        return m;
    }
};

} // namespace aibilltest
