#pragma once
// The route factory of every navigator: route key + SendArguments -> page route.
// Keys are looked up in the full-page table, then in the table of views shown inside nested
// navigators. A key maps to a plain page showing its key (RoutePlaceholderPage,
// ui/view/router/navigator_view.h) until the code that owns the page registers its maker.
#include "common/utils/json_types.h"
#include "router/navigator.h"
#include "router/router_arguments.h"

#include <functional>
#include <optional>

using PageMaker = std::function<QWidget *(const SendArguments &arguments)>;
using PageBinding = std::function<void()>;
// A binding that registers a controller made for the route's arguments.
using ArgumentsBinding = std::function<void(const SendArguments &arguments)>;

struct PageEntry {
    QString name;
    Route::Builder page;
    PageBinding binding;
    RouteSlide transition = RouteSlide::fromRight;
    SendArguments arguments;
    Json toJson() const;
};

struct PageBindings {
    Route::Builder page;
    PageBinding binding; // empty: none
};

class IBuildPage {
public:
    static constexpr int kTransitionMs = 200;

    static Route *getOnGenerateRoute(const RouteSettings &settings, QString *error);
    static std::optional<PageEntry> _routeGetPage(const RouteSettings &settings, QString *error);
    static RouteSlide _transition(ITransition transition);
    static std::optional<PageBindings> createFullPageBindings(const SendArguments &arguments, bool needBindings = false,
                                                              QString *error = nullptr);
    static std::optional<Route::Builder> _createNestSplitPage(const SendArguments &arguments, QString *error);

    // The keys of both tables in table order, and the page class each key shows.
    static QStringList fullPageKeys();
    static QStringList nestViewKeys();
    static QString pageNameOf(const QString &key);
    // Keys whose route registers its controller through a binding.
    static QStringList bindingKeys();

    // Replaces the placeholder of a key; false when the key is in neither table.
    static bool registerPage(const QString &key, PageMaker maker);
    static bool registerBinding(const QString &key, PageBinding binding);
    static bool registerBinding(const QString &key, ArgumentsBinding binding);
};
