#pragma once
// The phone-layout marketing pages over the same controllers: the activity list with its more
// menu, the activity detail, the editor and its week-day sheet.
#include "api_center/model/marketing/marketing.h"
#include "router/router_arguments.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/shared/common_list_item.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class CommonListDetailView;
class ICheckCell;
class INumberInputCell;
class INormalInputCell;
class MarketingEditLogic;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class RebuildLater;
class Route;
class TabMarketingLogic;

// One painted row of the phone list.
class MobileMarketingListCell {
public:
    static constexpr int kHeight = 76;
    static HDCommonListCell row(TabMarketingLogic *logic, int index, std::function<void(const Marketing &, const QString &)> onTap);
    // Whether the more icon shows, by the rights.
    static bool hasMore(const Marketing &m);
    static QRect moreRect(const QRect &row);
    // The more menu's entries (text, tag), by status and rights.
    static QList<QPair<QString, QString>> menuEntries(const Marketing &m);
};

class MobileMarketingListPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileMarketingListPage(TabMarketingLogic *logic, QWidget *parent = nullptr);
    TabMarketingLogic *logic() const;
    CommonListDetailView *list() const { return _list; }
    QWidget *addItem() const { return _add; }
    // The more menu of an activity.
    void openMenu(const Marketing &m);
    // A row's tap other than the more icon: the detail.

private:
    QPointer<TabMarketingLogic> _logic;
    CommonListDetailView *_list = nullptr;
    QWidget *_add = nullptr;
};

class MobileMarketingDetailPage : public BaseStateful {
    Q_OBJECT
public:
    explicit MobileMarketingDetailPage(TabMarketingLogic *logic, QWidget *parent = nullptr);
    QStringList shownTexts() const;
    QStringList buttonTexts() const;
    QWidget *bottomBar() const { return _bottom; }
    bool isLoadingShown() const;
    QWidget *goodsView() const;

private:
    void rebuild();
    QPointer<TabMarketingLogic> _logic;
    QVBoxLayout *_col;
    QWidget *_content = nullptr;
    QWidget *_bottom = nullptr;
    QLabel *_title = nullptr;
};

// The repeat days sheet: seven ticks, "取消" and "确定".
class MobileSelectWeekView : public QWidget {
    Q_OBJECT
public:
    using Done = std::function<void(const QList<int> &days)>;
    MobileSelectWeekView(QList<int> days, Done done, QWidget *parent = nullptr);
    static Route *show(const QList<int> &days, Done done);
    const QList<int> &days() const { return _days; }
    void toggle(int day);
    void confirm();
    void cancel();

private:
    void rebuild();
    QList<int> _days;
    Done _done;
    QVBoxLayout *_rows;
};

class MobileMarketingEditPage : public BaseStateful {
    Q_OBJECT
public:
    MobileMarketingEditPage(MarketingEditLogic *logic, const SendArguments &arguments, QWidget *parent = nullptr);
    MarketingEditLogic *logic() const;
    QString titleText() const;
    QWidget *saveItem() const { return _save; }
    QWidget *findNamed(const QString &name) const;
    // The repeat row's answer from the week sheet.
    void weekChosen(const QList<int> &days);
    // The customer scope menu's answer by tag.
    void scopeChosen(const QString &tag);
    QString rowText(const QString &name) const;

private:
    void scheduleRebuild();
    void rebuild();
    QString state() const;
    void quietly(const std::function<void()> &change);

    QPointer<MarketingEditLogic> _logic;
    QLabel *_title = nullptr;
    QWidget *_save = nullptr;
    QScrollArea *_scroll = nullptr;
    QString _shownState;
    bool _quiet = false;
    RebuildLater *_rebuildLater = nullptr;
};
