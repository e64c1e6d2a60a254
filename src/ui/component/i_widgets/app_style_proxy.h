#pragma once
// One proxy style of a kind for the whole program, over a style of the application's own kind, so
// a control given it looks as all others do but for what the proxy changes.

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

template <class ProxyStyle>
QStyle *appStyleProxy()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new ProxyStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}
