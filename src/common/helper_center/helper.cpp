/*
 * Delays callbacks, vets and opens links, masks text and carries out the program's exit. Two hooks
 * in function-local statics are the shared state: the setters fill them, and manualExit runs the
 * before-exit hook with a closure that goes on to the window's close. launchUrlCommon sends a link
 * through isLaunchableLink before the system sees it, so both apply the same rules. Delayed
 * callbacks and exceptions from unawaited work arrive through Qt's event loop.
 */
#include "common/helper_center/helper.h"
#include "common/helper_center/process_state.h"

#include "common/utils/check.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <exception>

namespace {

Helper::BeforeExit &beforeExit()
{
    static Helper::BeforeExit hook;
    // addReset returns nothing, so the comma expression supplies the value for this static, whose
    // one-time initialisation registers the reset at first use and not on each call.
    static const bool registered = (ProcessState::addReset("Helper beforeExit", [] { hook = {}; }), true);
    Q_UNUSED(registered)
    return hook;
}

std::function<void()> &closeWindowHook()
{
    static std::function<void()> close;
    return close;
}

} // namespace

void Helper::delayed(const CallContext &context, std::function<void()> callback, double seconds)
{
    QObject *receiver = context.receiver();
    if (!receiver || !callback)
        return;
    // Fractions of a millisecond are cut and a negative delay becomes 0: 0.0015 s gives 1 ms, and
    // -2 s gives 0, which still waits for the event loop.
    const qint64 ms = std::max<qint64>(qint64(seconds * 1000), 0);
    // The receiver goes (or is replaced) when the owner does, and Qt drops the timer with it.
    QTimer::singleShot(std::chrono::milliseconds(ms), receiver, [context, callback = std::move(callback)] {
        // A receiver that still exists is not enough: the copied context is asked again when the
        // timer fires.
        if (context.isAlive())
            callback();
    });
}

void Helper::unawaited(const std::function<void()> &work)
{
    try {
        work();
    } catch (...) {
        // std::current_exception gives the exception only while the catch block handles it, so it
        // is captured here, before the queued call is posted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [error = std::current_exception()] { std::rethrow_exception(error); },
            Qt::QueuedConnection);
    }
}

bool Helper::isLaunchableLink(const QString &link, QString *error)
{
    const QUrl url(link, QUrl::StrictMode);
    // A bare word such as "abc" parses as a valid relative URL, so the empty scheme has to be
    // tested as well.
    if (link.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        if (error)
            *error = QStringLiteral("不是有效的链接");
        return false;
    }
    const QString scheme = url.scheme().toLower();
    // Links come from pages and the cloud: only web, phone, mail, map and the chat and app-store
    // apps' links reach the system (a file or script link would run something on this machine).
    static const QStringList allowed = {QStringLiteral("https"),    QStringLiteral("http"),     QStringLiteral("tel"),
                                        QStringLiteral("mailto"),   QStringLiteral("mqq"),      QStringLiteral("mqqwpa"),
                                        QStringLiteral("weixin"),   QStringLiteral("itms-app"), QStringLiteral("itms-apps"),
                                        QStringLiteral("baidumap"), QStringLiteral("amapuri"),  QStringLiteral("qqmap")};
    if (!allowed.contains(scheme)) {
        MineLogUtil::log(QStringLiteral("拒绝打开此类链接：") + scheme, QString(), true);
        return false;
    }
    return true;
}

bool Helper::launchUrlCommon(const QString &link, QString *error)
{
    if (!isLaunchableLink(link, error))
        return false;
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Phone and map links go to the system as they are, and their failure is told; any other
    // link that cannot be opened only answers false.
    static const QStringList direct = {QStringLiteral("tel"), QStringLiteral("baidumap"), QStringLiteral("amapuri"),
                                       QStringLiteral("qqmap")};
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened && direct.contains(scheme) && error)
        *error = QStringLiteral("无法打开链接");
    return opened;
}

void Helper::setBeforeExit(BeforeExit hook) { beforeExit() = std::move(hook); }

void Helper::setCloseWindow(std::function<void()> close) { closeWindowHook() = std::move(close); }

// The closing step is either run at once or handed to the before-exit hook, which must call it for
// the window to close and done to run. It holds its own copy of done, so the hook may call it
// after manualExit has returned.
void Helper::manualExit(const std::function<void(bool)> &done)
{
    auto closeWindow = [done] {
        if (closeWindowHook())
            closeWindowHook()();
        else
            QCoreApplication::exit(0);
        if (done)
            done(true);
    };
    if (beforeExit())
        beforeExit()(closeWindow);
    else
        closeWindow();
}

QString Helper::showStars(int len) { return QString(std::clamp(len, 0, 10), QLatin1Char('*')); }

QString Helper::joinFromList(const Json &list)
{
    QStringList parts;
    for (const Json &item : Check::checkListValue(list)) {
        // Trimming comes before the emptiness test, so the texts " a ", " " and "b" join to "a,b"
        // without a stray comma.
        const QString text = Check::checkStringValue(item).trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(','));
}

QString Helper::showContentWithStars(const QString &text)
{
    const qsizetype len = text.size();
    if (len == 0)
        return QString();
    // Text that already holds a star is taken as masked, so masking twice changes nothing.
    if (text.contains(QLatin1Char('*')))
        return text;
    const QString four = QStringLiteral("****");
    if (text.contains(QLatin1Char('@')) && !text.startsWith(QLatin1Char('@')) && !text.endsWith(QLatin1Char('@'))) {
        const QString name = text.section(QLatin1Char('@'), 0, 0);
        const QString domain = text.section(QLatin1Char('@'), -1);
        // Names of ten or more characters keep 6, of six to nine keep 4, shorter ones 1:
        // "abcdef@x" becomes "abcd****@x".
        const qsizetype keep = name.size() >= 10 ? 6 : name.size() >= 6 ? 4 : 1;
        return name.left(keep) + four + QLatin1Char('@') + domain;
    }
    // Sixteen characters or more come out as 18, so the mask does not show the real length.
    if (len >= 16)
        return text.left(6) + QString(8, QLatin1Char('*')) + text.right(4);
    // An 11-digit number keeps its first 3 and last 4 digits: 12345678901 becomes 123****8901.
    if (len >= 8)
        return text.left(3) + four + text.right(4);
    if (len >= 4)
        return text.left(1) + four + text.right(2);
    return text.left(1) + four + text.right(1);
}

QString Helper::uuid() { return QUuid::createUuid().toString(QUuid::Id128); }

int Helper::randomNumber()
{
    // The bound is exclusive: 0 to 99999.
    const int n = int(QRandomGenerator::system()->bounded(100000));
    MineLogUtil::log(QStringLiteral("随机数result: ") + QString::number(n));
    return n;
}

QString Helper::randomNumberToString()
{
    const int n = randomNumber();
    MineLogUtil::log(QStringLiteral("随机数result: ") + QString::number(n));
    return QString::number(n);
}
