#pragma once
// The unit chooser screens: the list of units with search, paging and management, the multi-unit
// editor of the main chooser, and the phone page "/unit_manage" over the same view.
#include "ui/pages/choose/unit/choose_unit_view_logic.h"

#include <QPointer>
#include <QWidget>

class ICommonRefresher;
class ICustomButton;
class ISearchBar;
class QLineEdit;
class QVBoxLayout;
class RebuildLater;
class Route;

// The list part: search row, the paged rows and the name dialogs.
class UnitListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;
    static constexpr int kButtonWidth = 56;

    UnitListView(ChooseUnitViewLogic *logic, QList<Unit> currentUnit, bool isOnlyChooseUnit, QWidget *parent = nullptr);

    ICommonRefresher *refresher() const { return _refresher; }
    // "暂无查询结果" in place of the list while no unit is loaded; it is not pulled.
    QWidget *emptyView() const { return _empty; }
    ISearchBar *searchBar() const { return _search; }
    ICustomButton *addButton() const { return _add; }
    // The units that take a row (those with a name), in list order.
    const QList<Unit> &rows() const { return _rows; }
    // Where the edit and delete buttons of a row lie, in the row's own coordinates.
    QRect editRect(const QRect &row) const;
    QRect deleteRect(const QRect &row) const;
    bool isGreyed(const Unit &unit) const;
    bool isTinted(const Unit &unit) const;

    void tapRow(int index, QPoint inRow = QPoint(-1, -1));
    void openCreate();
    void openEdit(const Unit &unit);
    void openDelete(const Unit &unit);

private:
    void syncRows();
    void paintRow(QPainter &p, const QRect &rect, int index);

    QPointer<ChooseUnitViewLogic> _logic;
    QList<Unit> _currentUnit;
    bool _nested;
    QList<Unit> _rows;
    ISearchBar *_search = nullptr;
    ICustomButton *_add = nullptr;
    ICommonRefresher *_refresher = nullptr;
    QWidget *_empty = nullptr;
};

class ChooseUnitView : public QWidget {
    Q_OBJECT
public:
    explicit ChooseUnitView(const ChooseUnitSend &send, QWidget *parent = nullptr);
    ~ChooseUnitView() override;

    // Opens the chooser as a white panel from 0.382 of the window width to its right edge.
    static Route *show(const ChooseUnitSend &send);
    static void registerPage();

    ChooseUnitViewLogic *logic() const { return _logic; }
    UnitListView *listView() const { return _list; }
    QWidget *multiSwitchRow() const { return _switchRow; }
    QWidget *multiPanel() const { return _multiPanel; }
    QWidget *footer() const { return _footer; }
    QString titleText() const { return _title; }
    // The bar's text action ("管理" / "取消管理"; "" when there is none).
    QString actionText() const { return _action; }
    QWidget *actionButton() const { return _actionButton; }
    QWidget *backButton() const { return _back; }
    ICustomButton *sureButton() const { return _sure; }
    ICustomButton *cancelButton() const { return _cancel; }
    ICustomButton *addUnitButton() const { return _addUnit; }
    QWidget *mainUnitRow() const { return _mainRow; }
    // The rows of the auxiliary slots, in slot order.
    const QList<QWidget *> &assistRows() const { return _assistRows; }
    QLineEdit *ratioField(int slot) const;
    QWidget *assistChooseArea(int slot) const;
    QWidget *assistDeleteButton(int slot) const;

    // A page of the main navigator (not the dialog) pops with the chosen units as its result.
    bool popsAsPage = false;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void scheduleRebuild();
    QWidget *buildMultiPanel();
    void close();

    ChooseUnitSend _send;
    QString _tag;
    QPointer<ChooseUnitViewLogic> _logic;
    QVBoxLayout *_column = nullptr;
    QWidget *_chrome = nullptr;
    UnitListView *_list = nullptr;
    QWidget *_switchRow = nullptr;
    QWidget *_multiPanel = nullptr;
    QWidget *_footer = nullptr;
    QWidget *_actionButton = nullptr;
    QWidget *_back = nullptr;
    ICustomButton *_sure = nullptr;
    ICustomButton *_cancel = nullptr;
    ICustomButton *_addUnit = nullptr;
    QWidget *_mainRow = nullptr;
    QList<QWidget *> _assistRows;
    QString _title;
    QString _action;
    RebuildLater *_rebuildLater = nullptr;
    bool _closing = false;
};

// "/unit_manage": the chooser as a page; a choice reaches the caller through onTap only.
class MobileChooseUnitPage : public QWidget {
    Q_OBJECT
public:
    explicit MobileChooseUnitPage(const SendArguments &arguments, QWidget *parent = nullptr);
    ChooseUnitView *view() const { return _view; }

private:
    ChooseUnitView *_view = nullptr;
};
