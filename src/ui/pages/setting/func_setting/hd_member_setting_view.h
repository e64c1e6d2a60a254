#pragma once
// The desktop points and stored-value settings pane of the settings hub.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/pages/setting/func_setting/member_setting_logic.h"

class ICheckCell;
class ICustomButton;
class INumberTextField;
class QScrollArea;

class HDMemberSettingView : public QWidget {
    Q_OBJECT
public:
    explicit HDMemberSettingView(QWidget *parent = nullptr);

    MemberSettingLogic *logic() const { return _logic; }
    ICheckCell *bonusBox() const { return _bonusBox; }
    ICheckCell *giftBox() const { return _giftBox; }
    ICustomButton *addButton() const { return _add; }
    ICustomButton *saveButton() const { return _save; }
    INumberTextField *payField() const { return _pay; }
    INumberTextField *awareField() const { return _aware; }
    // Per step: its recharge and gift fields, its delete control (none for the first) and its
    // red warning line (shown while the step is marked).
    struct StepRow {
        INumberTextField *recharge = nullptr;
        INumberTextField *gift = nullptr;
        QWidget *remove = nullptr;
        QWidget *warning = nullptr;
    };
    const QList<StepRow> &stepRows() const { return _steps; }

    // The amount fields' texts read as the record reads them.
    static double amountOf(const QString &text);
    // The area follows the scroller's moves (animated when asked) and tells it its extent.
    static void followScroller(ScrollController *scroller, QScrollArea *area);
    QScrollArea *ruleList() const { return _scroll; }
    // An amount or points field keeps the hint "0.00" whatever its decimals.
    static void keepZeroHint(INumberTextField *field);
    // The delete icon of a step.
    static QWidget *deleteControl(std::function<void()> onTap, QWidget *parent);
    // A step's red borders and warning line as its marks say, on the fields standing.
    static void showStepMarks(const PreStoreGiftItem &step, INumberTextField *recharge, INumberTextField *gift, QWidget *warning);
    // What the rows stand for (steps and switches): while a field holds the focus the page is
    // rebuilt only when this changes; otherwise the marks are redrawn in place.
    static QString layoutOf(const MemberSettingLogic &logic);

private:
    void rebuildIfChanged();
    void rebuild();
    QString signature() const;
    void showMarks();

    QPointer<MemberSettingLogic> _logic;
    QWidget *_body = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_rules = nullptr;
    ICheckCell *_bonusBox = nullptr;
    ICheckCell *_giftBox = nullptr;
    ICustomButton *_add = nullptr;
    ICustomButton *_save = nullptr;
    INumberTextField *_pay = nullptr;
    INumberTextField *_aware = nullptr;
    QList<StepRow> _steps;
    QString _shown;
    QString _shownLayout;
};
