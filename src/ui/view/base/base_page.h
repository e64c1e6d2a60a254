#pragma once
// Bases of pages: BaseStateful (a page with its own state), BaseStateless<C> (a page bound to one
// controller found in the container) and BaseStateless<> (a view of what it was handed). All build
// the standard top bar through navigationBar.
#include "router/router_arguments.h"
#include "ui/base/di.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

// Arguments of the standard top bar. Style enums of the bar belong to the bar control; they are
// carried here as their names.
struct NavigationBarOptions {
    QString appBarStyle = QStringLiteral("normal");
    std::optional<QColor> backgroundColor;
    std::function<void(const QString &tag)> leadCallback;
    QString leadIconStyle;
    std::optional<double> leadTailWidth;
    QWidget *leading = nullptr;
    std::optional<double> radius;
    // Called with the tapped tail's tag: its widget's object name, else its index.
    std::function<void(const QString &tag)> tailCallback;
    bool tailDebounce = true;
    QList<QWidget *> tails;
    QWidget *title = nullptr;
    QString titleText;
    ITransition transition = ITransition::push;
};

// What the bar control receives: the options with the lead action resolved and radius always set.
struct NavigationBarRequest {
    NavigationBarOptions options;
    double radius = 0;
    std::function<void(const QString &tag)> leadAction;
};

class BasePageBar {
public:
    // The bar control installs its builder; until then a plain bar is built.
    using Builder = std::function<QWidget *(const NavigationBarRequest &request, QWidget *parent)>;
    static void setBuilder(Builder builder);
    static QWidget *build(NavigationBarOptions options, QWidget *parent);
    // The plain bar: a back button (object name "navLead") and the title (object name "navTitle").
    static QWidget *plainBar(const NavigationBarRequest &request, QWidget *parent);
};

class BaseStateful : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~BaseStateful() override;

    bool isDisposed = false;
    // Runs fn and updates the page, unless the page was disposed (a late reply after close).
    void setState(const std::function<void()> &fn);
    void dispose();
    QWidget *navigationBar(NavigationBarOptions options = {});
};

template <typename C = void>
class BaseStateless;

// A stateless view bound to no controller: what it shows is handed to it when it is made.
template <>
class BaseStateless<void> : public QWidget {
public:
    using QWidget::QWidget;
    QWidget *navigationBar(NavigationBarOptions options = {})
    {
        options.leading = nullptr; // the stateless bar takes no custom leading view
        return BasePageBar::build(std::move(options), this);
    }
};

template <typename C>
class BaseStateless : public BaseStateless<void> {
public:
    explicit BaseStateless(QString tag = QString(), QWidget *parent = nullptr) : BaseStateless<void>(parent), _tag(std::move(tag)) {}
    // Looked up each time, so a replaced controller is found.
    C *controller() const { return DI::find<C>(_tag); }
    QString tag() const { return _tag; }

private:
    QString _tag;
};
