#pragma once
// What the AI recognition controllers ask of overlays, delays, pickers and navigation: their
// ports. The start-up hands the real ones (aiBillScreenPorts) to the recognition's registration;
// each controller is made with them and checks those it requires, and a test hands recorders.
#include "router/i_router.h"
#include "router/router_arguments.h"
#include "ui/pages/bill/pur/common/stock_bill_ports.h"

#include <QStringList>
#include <functional>
#include <optional>

class QObject;

struct AIBillPorts {
    std::function<void(double fraction, std::function<void()> onAnimationEnd)> showProgress;
    // Runs step after the delay; the step already checks that its owner lives.
    std::function<void(double seconds, std::function<void()> step)> schedule;
    // Picture files for the recognition ("jpg", "png", "jpeg"); empty when cancelled.
    std::function<QStringList()> pickImages;
    std::function<bool(const SendArguments &arguments, IRouter::PopCallback popCallback)> openPage;
    std::function<void(const PopArguments &arguments)> popUntil;
    std::function<void()> pop;
    std::function<void(const SendArguments &arguments)> popAndPushNamed;
    std::function<bool()> isPurEditOpen;
    // The purchase editor the recognised goods go to, when none is open, is made with these.
    StockBillPorts stockBills;

    // step through schedule after seconds, unless owner is gone by then.
    void delayed(QObject *owner, double seconds, std::function<void()> step) const;
};
