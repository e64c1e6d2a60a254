#include "bridge/channel/uncaught_channel_error.h"

#include "common/utils/mine_log_util.h"

namespace {
UncaughtChannelError::Handler &handler()
{
    static UncaughtChannelError::Handler h;
    return h;
}
} // namespace

void UncaughtChannelError::report(const QString &context, const ChannelError &error)
{
    if (handler()) {
        handler()(context, error);
        return;
    }
    MineLogUtil::log(context + QStringLiteral(": ") + error.toString());
}

void UncaughtChannelError::setHandler(Handler h)
{
    handler() = std::move(h);
}
