#pragma once
// A page as its route makes it, with what the feature's registration handed the route's maker.
#include "router/i_build_page.h"

#include <QWidget>

namespace testkit {

template <typename Page>
Page *routePage(const SendArguments &arguments)
{
    const auto built = IBuildPage::createFullPageBindings(arguments);
    return built && built->page ? qobject_cast<Page *>(built->page()) : nullptr;
}

template <typename Page>
Page *routePage(const QString &key)
{
    return routePage<Page>(SendArguments(key));
}

} // namespace testkit
