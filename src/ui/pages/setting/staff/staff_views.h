#pragma once
// The staff screens on the one StaffManageLogic: the hub's table, the edit and invitation
// dialogs (both layouts), and the phone list and edit pages.
#include "router/router_arguments.h"
#include "ui/pages/setting/staff/staff_manage_logic.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class Route;

class CommonListView;
class ICommonRefresher;
class HDNormalInputCell;
class ISelectiveCell;
class QVBoxLayout;
class QPainter;

// The registered staff controller, or one made now.
// The shared staff controller, made with ports at its first use.
StaffManageLogic *obtainStaffManageLogic(const StaffManagePorts &ports);
// The real dialogs behind the staff controller's ports.
StaffManagePorts staffScreenPorts();
// A QR code of text's UTF-8 bytes: black square modules on white, error correction L, the
// smallest version that holds the text; side pixels wide (wider only when a module would fall
// below one pixel). Null when the text is empty or too long for any version.
QImage staffQrImage(const QString &text, int side);
// The version staffQrImage draws (1 to 40), 0 when it draws nothing.
int staffQrVersion(const QString &text);
// The row-action labels of the desktop ("修改", "停用"/"启用"/"激活", "删除").
QString staffActionLabel(StaffOperatorStatus status, bool phone);

class HDStaffManageView : public QWidget {
    Q_OBJECT
public:
    explicit HDStaffManageView(StaffManageLogic *logic, QWidget *parent = nullptr);
    StaffManageLogic *logic() const { return _logic; }
    CommonListView *table() const { return _table; }
    QWidget *addButton() const { return _add; }
    void tapAction(int index, int slot);
    // Where button slot of row index stands, in the table's viewport (empty when there is none).
    QRect actionRect(int index, int slot) const;

private:
    QPointer<StaffManageLogic> _logic;
    CommonListView *_table = nullptr;
    QWidget *_add = nullptr;
};

class HDStaffEditView : public QWidget {
    Q_OBJECT
public:
    HDStaffEditView(StaffManageLogic *logic, Operation operation, OperatorRef op, QWidget *parent = nullptr);
    // The dialog's route: it leaves its navigator when the dialog closes.
    static Route *show(const StaffManagePorts &ports, Operation operation, OperatorRef op);

    Operation operation() const { return _operation; }
    OperatorRef record() const { return _op; }
    void rebuild();
    void chooseRole(const QString &name);
    void tapCCode();
    void sure();
    void close();
    ISelectiveCell *roleCell() const { return _roleCell; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    Operation _operation;
    OperatorRef _op;
    QPointer<StaffManageLogic> _logic;
    QWidget *_card = nullptr;
    QVBoxLayout *_fields = nullptr;
    ISelectiveCell *_roleCell = nullptr;
    bool _rolesOffered = false;
};

class HDStaffActivationView : public QWidget {
    Q_OBJECT
public:
    HDStaffActivationView(QString ticket, std::function<void()> close, QWidget *parent = nullptr);
    static void show(const QString &ticket, std::function<void()> close);
    QString url() const { return _url; }
    QImage qrImage() const;
    void tapClose();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QString _ticket;
    QString _url;
    std::function<void()> _close;
    QWidget *_card = nullptr;
};

class MobileStaffCell {
public:
    static constexpr int kHeight = 76;
    // dots is the page's more-actions picture, drawn into the row's more area.
    static void paint(QPainter &p, const QRect &r, const Operator &op, QWidget *dots);
    static QRect moreRect(const QRect &r);
    static bool showsMore(const Operator &op);
    // The mark after the name: "当前", "已停用", "未激活" or "".
    static QString markText(const Operator &op);
    static QString roleText(const Operator &op);
    // The sheet's entries: 编辑, 删除, then the status entry.
    static QList<StaffOperatorStatus> menuActions(const Operator &op);
    static void showMenu(StaffManageLogic *logic, const Operator &op);
};

class MobileStaffManagePage : public QWidget {
    Q_OBJECT
public:
    explicit MobileStaffManagePage(StaffManageLogic *logic, QWidget *parent = nullptr);
    StaffManageLogic *logic() const { return _logic; }
    ICommonRefresher *list() const { return _list; }
    QWidget *dots() const { return _dots; }

private:
    QPointer<StaffManageLogic> _logic;
    ICommonRefresher *_list = nullptr;
    QWidget *_dots = nullptr;
};

class MobileStaffEditPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileStaffEditPage(QWidget *parent = nullptr);
    StaffManageLogic *logic() const { return _logic; }
    void rebuild();
    void save();
    void applyRole(const QString &name);

private:
    QPointer<StaffManageLogic> _logic;
    QVBoxLayout *_col = nullptr;
    QWidget *_content = nullptr;
};
