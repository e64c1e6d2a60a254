// Each recognition controller made without a port it cannot work without says which at once.
#include "common/helper_center/process_state.h"
#include "ui/pages/ai/recognition/ai_edit_v2_dispatcher.h"
#include "ui/pages/ai/recognition/ai_product_list_v2_logic.h"
#include "ui/pages/ai/recognition/ai_result_v2_dispatcher.h"
#include "ui/pages/ai/recognition/v1/ai_edit_provider.h"
#include "ui/pages/ai/recognition/v1/ai_product_list_dispatcher.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_pages.h"
#include "ui/pages/ai/recognition/v1/ai_result_dispatcher.h"
#include "ui/pages/ai/recognition/v2/ai_recognition_v2_edit_pages.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The faults of making one controller; the case's own handler is back afterwards.
QStringList faultsOfMaking(const std::function<void()> &make)
{
    // The list is filled while make runs and returned by value, so a case can compare the texts
    // and their number after the handler is gone.
    QStringList faults;
    // This handler writes to a local list by reference, so it has to be replaced before the
    // function returns; a fault raised later would otherwise write to a list that no longer
    // exists.
    ProcessState::setFaultHandler([&faults](const QString &what) { faults << what; });
    make();
    // It captures nothing and can therefore stay installed after the call. From here on a fault
    // fails the running test instead of being collected.
    ProcessState::setFaultHandler([](const QString &what) { ADD_FAILURE() << "program fault: " << what.toStdString(); });
    return faults;
}

// Each row makes the same controller twice: with every port of the program, where no fault may
// come, and with one port emptied, where exactly one must. The first round shows that the fault of
// the second is due to the dropped port alone.
TEST(AiControllerPorts, MadeWithoutARequiredPortItSaysWhich)
{
    struct Case {
        const char *controller;
        const char *port;
        // Gets both port groups, because a controller may need a port from either; a row empties
        // just one of them.
        std::function<void(AIBillPorts &, AIRecognitionV1Ports &)> drop;
        std::function<void(const AIBillPorts &, const AIRecognitionV1Ports &)> make;
    };
    // The controller is a local of the lambda, so it is made and destroyed while the collecting
    // handler is installed. The second argument is there only to give all six makers one
    // signature.
    const auto editV2 = [](const AIBillPorts &b, const AIRecognitionV1Ports &) { AIEditV2Dispatcher d(b); };
    const auto resultV2 = [](const AIBillPorts &b, const AIRecognitionV1Ports &) { AIResultV2Dispatcher d(b); };
    const auto listV2 = [](const AIBillPorts &b, const AIRecognitionV1Ports &) { AIProductListV2Logic l(b, SendArguments()); };
    const auto editV1 = [](const AIBillPorts &b, const AIRecognitionV1Ports &v) { AIEditProvider p(b, v); };
    const auto resultV1 = [](const AIBillPorts &b, const AIRecognitionV1Ports &) { AIResultDispatcher d(b); };
    const auto listV1 = [](const AIBillPorts &b, const AIRecognitionV1Ports &v) { AIProductListDispatcher d(b, v); };
    const Case cases[] = {
        {"AIEditV2Dispatcher", "pickImages", [](AIBillPorts &b, AIRecognitionV1Ports &) { b.pickImages = {}; }, editV2},
        {"AIEditV2Dispatcher", "schedule", [](AIBillPorts &b, AIRecognitionV1Ports &) { b.schedule = {}; }, editV2},
        {"AIResultV2Dispatcher", "showProgress", [](AIBillPorts &b, AIRecognitionV1Ports &) { b.showProgress = {}; }, resultV2},
        {"AIResultV2Dispatcher", "openPage", [](AIBillPorts &b, AIRecognitionV1Ports &) { b.openPage = {}; }, resultV2},
        {"AIProductListV2Logic", "isPurEditOpen", [](AIBillPorts &b, AIRecognitionV1Ports &) { b.isPurEditOpen = {}; }, listV2},
        {"AIProductListV2Logic", "popAndPushNamed", [](AIBillPorts &b, AIRecognitionV1Ports &) { b.popAndPushNamed = {}; }, listV2},
        {"AIEditProvider", "pickPicture", [](AIBillPorts &, AIRecognitionV1Ports &v) { v.pickPicture = {}; }, editV1},
        {"AIEditProvider", "schedule", [](AIBillPorts &b, AIRecognitionV1Ports &) { b.schedule = {}; }, editV1},
        {"AIResultDispatcher", "openPage", [](AIBillPorts &b, AIRecognitionV1Ports &) { b.openPage = {}; }, resultV1},
        {"AIProductListDispatcher", "showSpecChooser", [](AIBillPorts &, AIRecognitionV1Ports &v) { v.showSpecChooser = {}; }, listV1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.port);
        // Both groups are built anew for each row, so a port emptied by one row is present again
        // in the next.
        AIBillPorts bill = aiBillScreenPorts();
        AIRecognitionV1Ports v1 = aiRecognitionV1ScreenPorts();
        EXPECT_TRUE(faultsOfMaking([&] { c.make(bill, v1); }).isEmpty()); // the program's ports are enough
        c.drop(bill, v1);
        const QStringList faults = faultsOfMaking([&] { c.make(bill, v1); });
        // The whole list is compared, so a second fault fails as well as a missing one. The first
        // row expects the single text "AIEditV2Dispatcher made without its port pickImages".
        EXPECT_EQ(faults, QStringList{QString::fromLatin1(c.controller) + QStringLiteral(" made without its port ") +
                                      QString::fromLatin1(c.port)});
    }
}

} // namespace
