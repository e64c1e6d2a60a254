/*
 * Supplies the standard top bar and the lifecycle of stateful pages. A page's navigationBar passes
 * its options to BasePageBar::build, which turns them into a request and gives it to the installed
 * builder, or to plainBar while none is set. The builder is one value shared by the whole process,
 * so setBuilder affects bars built afterwards and leaves existing ones as they are.
 */
#include "ui/view/base/base_page.h"

#include "router/i_router.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
BasePageBar::Builder &builder()
{
    static BasePageBar::Builder b;
    return b;
}
} // namespace

void BasePageBar::setBuilder(Builder b) { builder() = std::move(b); }

QWidget *BasePageBar::build(NavigationBarOptions options, QWidget *parent)
{
    NavigationBarRequest request;
    request.radius = options.radius.value_or(0);
    auto lead = options.leadCallback;
    // The callback is captured by value, as the bar may run this action long after build has
    // returned.
    request.leadAction = [lead](const QString &tag) {
        if (lead)
            lead(tag);
        else
            IRouter::pop(); // the main navigator, also from inside a nested one
    };
    // Moved last: radius and leadCallback have to be read from options before this empties it.
    request.options = std::move(options);
    if (builder())
        return builder()(request, parent);
    return plainBar(request, parent);
}

QWidget *BasePageBar::plainBar(const NavigationBarRequest &request, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("navigationBar"));
    auto *lay = new QHBoxLayout(bar);
    QWidget *leading = request.options.leading;
    if (!leading) {
        auto *back = new QPushButton(QStringLiteral("<"), bar);
        back->setObjectName(QStringLiteral("navLead"));
        auto action = request.leadAction;
        // With bar as the context object the connection ends with the bar. The plain back button
        // has no tag, so the action gets an empty string.
        QObject::connect(back, &QPushButton::clicked, bar, [action] { action(QString()); });
        leading = back;
    } else {
        leading->setParent(bar);
    }
    lay->addWidget(leading);
    if (request.options.title) {
        request.options.title->setParent(bar);
        lay->addWidget(request.options.title, 1);
    } else {
        auto *title = new QLabel(request.options.titleText, bar);
        title->setObjectName(QStringLiteral("navTitle"));
        title->setAlignment(Qt::AlignCenter);
        lay->addWidget(title, 1);
    }
    for (QWidget *t : request.options.tails) {
        t->setParent(bar);
        lay->addWidget(t);
    }
    return bar;
}

BaseStateful::~BaseStateful()
{
    // Inside this destructor the derived part is already gone, so metaObject() names BaseStateful
    // in the log. A page disposed before its deletion is logged under its own class.
    if (!isDisposed)
        dispose();
}

void BaseStateful::setState(const std::function<void()> &fn)
{
    if (isDisposed)
        return;
    if (fn)
        fn();
    update();
}

void BaseStateful::dispose()
{
    isDisposed = true;
    qDebug().noquote() << "[" + QString::fromLatin1(metaObject()->className()) + "] disposed";
}

QWidget *BaseStateful::navigationBar(NavigationBarOptions options)
{
    options.tailDebounce = true; // a stateful page's tails are always debounced
    return BasePageBar::build(std::move(options), this);
}
