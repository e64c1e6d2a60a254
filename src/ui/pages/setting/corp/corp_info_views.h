#pragma once
// Merchant information: the hub's pane and the phone page "/mobile_corp_info", on one
// CorpInfoLogic, with the editors each field opens.
#include "ui/pages/setting/corp/corp_info_logic.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;
class QVBoxLayout;

// The registered controller, or one made now.
CorpInfoLogic *obtainCorpInfoLogic();

// The field editors both layouts open (the phone's industry goes to its own page).
namespace corpinfoedit {
void editName(CorpInfoLogic *logic);
void editPhone(CorpInfoLogic *logic);
void editIndustryDesktop(CorpInfoLogic *logic);
void editIndustryPhone(CorpInfoLogic *logic);
void editArea(CorpInfoLogic *logic, QWidget *context);
void editDetailAddress(CorpInfoLogic *logic);
} // namespace corpinfoedit

class HDCorpInfoView : public QWidget {
    Q_OBJECT
public:
    explicit HDCorpInfoView(QWidget *parent = nullptr);
    CorpInfoLogic *logic() const { return _logic; }
    void rebuild();
    // The value shown for a field title ("商户名称" ...).
    QString valueOf(const QString &title) const;
    QWidget *editIcon(const QString &title) const;

private:
    QPointer<CorpInfoLogic> _logic;
    QGridLayout *_grid = nullptr;
    QWidget *_body = nullptr;
};

class MobileCorpInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileCorpInfoPage(QWidget *parent = nullptr);
    CorpInfoLogic *logic() const { return _logic; }
    void rebuild();

private:
    QPointer<CorpInfoLogic> _logic;
    QVBoxLayout *_list = nullptr;
    QWidget *_body = nullptr;
};
