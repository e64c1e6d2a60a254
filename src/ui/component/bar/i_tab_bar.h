#pragma once
// The selection and the looks of the tab rows and the settings hub's tab column; the widgets
// that show them are in i_tab_bar_view.h.
#include "ui/component/text/i_common_text.h"

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// The selection of a tab row, owned by the page.
class ITabController : public QObject {
    Q_OBJECT
public:
    explicit ITabController(int length, int initialIndex = 0, QObject *parent = nullptr);
    int index() const { return _index; }
    int length() const { return _length; }
    void animateTo(int index);

signals:
    void indexChanged(int index);

private:
    int _length;
    int _index;
};

class QWidget;

struct ITabBarArgs {
    ITabController *controller = nullptr;
    // The tab controls, usually text tabs (ITextTab, i_tab_bar_view.h); the bar takes them over.
    QList<QWidget *> tabs;
    std::function<void(int index)> onTap;
    QMargins labelPadding = QMargins(10, 0, 10, 0);
    QMargins indicatorPadding = QMargins(0, 0, 0, 8);
    std::optional<TextSet> unselectedTextSet; // absent: navigation title, normal weight, black at 40 %
    std::optional<TextSet> selectedTextSet;   // absent: navigation title
    bool isScrollable = false;
    std::optional<Qt::Alignment> tabAlignment; // absent: centre (start when scrollable)
    int height = 46;
};

struct IVerticalTabLook {
    double tabWidth = 120;
    double tabHeight = 52;
    QColor selectedTabColor = Qt::white;
    QColor tabColor = Qt::white;
    std::optional<TextStyleSet> selectedTextStyle;
    std::optional<TextStyleSet> textStyle;
    std::optional<QColor> backgroundColor;
    QMargins padding;
    double radius = 0;
};
