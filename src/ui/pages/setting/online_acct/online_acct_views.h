#pragma once
// Online payment accounts: the application view (pop-up or embedded), the WeChat verification
// pop-up, the hub's grid and detail, and the phone list and detail pages.
#include "router/router_arguments.h"
#include "ui/component/dialog/i_show_alert_sheet.h"
#include "ui/view/base/base_page.h"
#include "ui/pages/setting/online_acct/online_acct_logic.h"
#include "ui/pages/setting/role_auth/setting_area_kit.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class ICommonRefresher;
class QVBoxLayout;
class QPainter;

// The shared accounts' controller, made with ports at its first use.
OnlineAcctLogic *obtainOnlineAcctLogic(const OnlineAcctPorts &ports);
// The real application page behind the controller's port.
OnlineAcctPorts onlineAcctScreenPorts();

class OnlineAcctApplyView : public QWidget {
    Q_OBJECT
public:
    OnlineAcctApplyView(bool isDialog, QString url, QWidget *parent = nullptr);
    // The pop-up. onPopInvokedResult hears each pop: (true, …) once it has closed, (false, …) for a
    // back request or Esc, which it refuses. Gives the pop-up's route, which leaves its navigator
    // when the pop-up closes (nullptr without a main navigator).
    static Route *show(const QString &url, PopInvokedResult onPopInvokedResult = {});
    bool isDialog() const { return _isDialog; }
    QString url() const { return _url; }
    // The QR code drawn: exactly the address given.
    QImage qrImage(int side = 176) const;
    QWidget *card() const { return _card; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    bool _isDialog;
    QString _url;
    QWidget *_card = nullptr;
};

class HDOnlineAcctWechatAuthView : public QWidget {
    Q_OBJECT
public:
    explicit HDOnlineAcctWechatAuthView(QString imageUrl = defaultImageUrl(), QWidget *parent = nullptr);
    static void show();
    // The verification picture's address (a setting of the system).
    static QString defaultImageUrl();
    QString imageUrl() const { return _imageUrl; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QString _imageUrl;
    QWidget *_card = nullptr;
};

class HdOnlineAcctDetailView : public BaseStateless<OnlineAcctLogic> {
    Q_OBJECT
public:
    explicit HdOnlineAcctDetailView(OnlineAcctLogic *logic, QWidget *parent = nullptr);
    // The state cell texts of the pay table, by row.
    QStringList payStates() const { return _payStates; }
    QWidget *modifyButton() const { return _modify; }
    QWidget *cancelButton() const { return _cancel; }

private:
    QPointer<OnlineAcctLogic> _logic;
    QStringList _payStates;
    QWidget *_modify = nullptr;
    QWidget *_cancel = nullptr;
};

class HDOnlineAcctView : public QWidget {
    Q_OBJECT
public:
    explicit HDOnlineAcctView(OnlineAcctLogic *logic, QWidget *parent = nullptr);
    OnlineAcctLogic *logic() const { return _logic; }
    void rebuild();
    QList<QWidget *> tiles() const { return _tiles; }
    QWidget *addButton() const { return _add; }
    HdOnlineAcctDetailView *detail() const { return _detail; }

private:
    QPointer<OnlineAcctLogic> _logic;
    QVBoxLayout *_col = nullptr;
    QWidget *_content = nullptr;
    QList<QWidget *> _tiles;
    QWidget *_add = nullptr;
    HdOnlineAcctDetailView *_detail = nullptr;
};

class OnlineAcctCell {
public:
    static constexpr int kHeight = 160;
    static void paint(QPainter &p, const QRect &r, const OnlineAcct &acct);
    // The name line: the name, then " (" + income type + ")" when there is one.
    static QString nameLine(const OnlineAcct &acct);
};

class MobileOnlineAcctPage : public BaseStateless<OnlineAcctLogic> {
    Q_OBJECT
public:
    explicit MobileOnlineAcctPage(OnlineAcctLogic *logic, QWidget *parent = nullptr);
    OnlineAcctLogic *logic() const { return _logic; }
    ICommonRefresher *list() const { return _list; }

private:
    QPointer<OnlineAcctLogic> _logic;
    ICommonRefresher *_list = nullptr;
};

class MobileOnlineAcctDetailPage : public QWidget {
    Q_OBJECT
public:
    MobileOnlineAcctDetailPage(OnlineAcctLogic *logic, const SendArguments &arguments, QWidget *parent = nullptr);
    void rebuild();
    // The value of a form row by its label.
    QString valueOf(const QString &label) const;

private:
    QPointer<OnlineAcctLogic> _logic;
    QVBoxLayout *_col = nullptr;
    QWidget *_content = nullptr;
};

// Colours of the state groups, by layout.
QColor onlineAcctToneColor(AcctStateTone tone, bool phone);
