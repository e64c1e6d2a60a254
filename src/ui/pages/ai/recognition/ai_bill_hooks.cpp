#include "ui/pages/ai/recognition/ai_bill_hooks.h"

#include "common/helper_center/helper.h"
#include "router/i_router_observer.h"
#include "ui/component/toast/i_toast.h"

#include <QPointer>

AIBillHooks &AIBillHooks::instance()
{
    static AIBillHooks hooks;
    return hooks;
}

void AIBillHooks::showProgress_(double fraction, std::function<void()> onAnimationEnd)
{
    if (instance().showProgress)
        instance().showProgress(fraction, std::move(onAnimationEnd));
    else
        IToast::showProgressLoading(fraction, std::move(onAnimationEnd));
}

void AIBillHooks::delayed(QObject *owner, double seconds, std::function<void()> step)
{
    QPointer<QObject> guard(owner);
    auto guarded = [guard, step = std::move(step)] {
        if (guard)
            step();
    };
    if (instance().schedule)
        instance().schedule(seconds, std::move(guarded));
    else
        Helper::delayed(owner, std::move(guarded), seconds);
}

bool AIBillHooks::openPage_(const SendArguments &arguments, IRouter::PopCallback popCallback)
{
    if (instance().openPage)
        return instance().openPage(arguments, std::move(popCallback));
    return IRouter::jumpToNextPage(arguments, NestNavID::appMain, std::move(popCallback));
}

void AIBillHooks::popUntil_(const PopArguments &arguments)
{
    if (instance().popUntil)
        instance().popUntil(arguments);
    else
        IRouter::popUntil(arguments);
}

void AIBillHooks::pop_()
{
    if (instance().pop)
        instance().pop();
    else
        IRouter::pop();
}

void AIBillHooks::popAndPushNamed_(const SendArguments &arguments)
{
    if (instance().popAndPushNamed)
        instance().popAndPushNamed(arguments);
    else
        IRouter::popAndPushNamed(arguments);
}

bool AIBillHooks::isPurEditOpen_()
{
    return instance().isPurEditOpen ? instance().isPurEditOpen() : routerObserver().isPurEditOpen;
}
