#pragma once
// The phone twins of the cashier, general and points-and-stored-value settings.
#include <QPointer>
#include <QWidget>

#include "ui/pages/setting/func_setting/cashier_setting_logic.h"
#include "ui/pages/setting/func_setting/general_setting_logic.h"
#include "ui/pages/setting/func_setting/member_setting_logic.h"
#include "ui/view/base/base_page.h"

class QVBoxLayout;

class MobileCashierSettingPage : public BaseStateless<CashierSettingLogic> {
    Q_OBJECT
public:
    explicit MobileCashierSettingPage(QWidget *parent = nullptr);
    CashierSettingLogic *logic() const { return _logic; }
    // The row with this title (switch rows, rule rows, "默认收款方式").
    QWidget *row(const QString &title) const;
    void tapPaymentWay();

private:
    void rebuild();
    QPointer<CashierSettingLogic> _logic;
    QVBoxLayout *_list = nullptr;
};

class MobileGeneralSettingPage : public BaseStateless<GeneralSettingLogic> {
    Q_OBJECT
public:
    explicit MobileGeneralSettingPage(QWidget *parent = nullptr);
    GeneralSettingLogic *logic() const { return _logic; }
    QWidget *row(const QString &title) const;
    // Opens the choice of decimals for prices (or quantities) when the right allows it.
    void choose(bool price);

private:
    void rebuild();
    QPointer<GeneralSettingLogic> _logic;
    QVBoxLayout *_list = nullptr;
};

class INumberTextField;

class MobileMemberSettingPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileMemberSettingPage(QWidget *parent = nullptr);
    MemberSettingLogic *logic() const { return _logic; }
    QWidget *row(const QString &name) const;
    QWidget *saveItem() const { return _save; }

private:
    struct StepViews {
        QPointer<INumberTextField> recharge, gift;
        QPointer<QWidget> warning;
    };
    void rebuildIfChanged();
    void rebuild();
    // While a field is typed in: the steps' red borders and warning lines follow the marks.
    void showMarks();
    QString signature() const;
    QPointer<MemberSettingLogic> _logic;
    QVBoxLayout *_list = nullptr;
    QWidget *_save = nullptr;
    QString _shown;
    QString _shownLayout;
    QList<StepViews> _steps;
};

void registerMobileSettingPages();
