#include "bridge/channel/uncaught_channel_error.h"

#include "common/utils/mine_log_util.h"

#include <QRegularExpression>
#include <QSet>

namespace {
UncaughtChannelError::Handler &handler()
{
    static UncaughtChannelError::Handler h;
    return h;
}

// Channels already reported as having no native side.
QSet<QString> &silentChannels()
{
    static QSet<QString> channels;
    return channels;
}
} // namespace

void UncaughtChannelError::report(const QString &context, const ChannelError &error)
{
    if (handler()) {
        handler()(context, error);
        return;
    }
    if (error.kind == ChannelError::Kind::missingImplementation) {
        // Expected wherever the plug-in is not installed: every call on the channel fails the same
        // way, so it is said once, as a fact rather than an error.
        static const QRegularExpression names(QStringLiteral("method (\\S+) on channel (\\S+)$"));
        const QRegularExpressionMatch m = names.match(error.message);
        const QString channel = m.hasMatch() ? m.captured(2) : error.message;
        if (silentChannels().contains(channel))
            return;
        silentChannels().insert(channel);
        MineLogUtil::log(QStringLiteral("通道 %1 在本机没有原生端（桌面插件未装）：%2 等调用不起作用，之后不再提示")
                             .arg(channel, m.hasMatch() ? m.captured(1) : context));
        return;
    }
    MineLogUtil::log(context + QStringLiteral(": ") + error.toString());
}

void UncaughtChannelError::setHandler(Handler h)
{
    handler() = std::move(h);
}

void UncaughtChannelError::_resetReported() { silentChannels().clear(); }
