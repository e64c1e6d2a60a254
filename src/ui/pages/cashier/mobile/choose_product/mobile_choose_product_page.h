#pragma once
// The phone goods chooser: the page of "/mobile_choose_product" and its body, which the phone
// cashier also embeds. Everything it shows and does belongs to the chooser registered for the
// bill type; the page keeps no cart.
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"
#include "ui/pages/shared/i_category.h"

#include "ui/pages/cashier/common/model/cashier_ports.h"
#include "ui/pages/cashier/mobile/choose_product/mobile_common_bottom_action_bar.h"

#include "ui/component/textfield/i_add_sub_text_field.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <memory>

class ChooseProductLogic;
class ICommonRefresher;
class IPopUpFollowerView;
class IScanCodeView;
class ISearchBar;
class ISearchBarController;
class MobileCommonBottomActionBar;
class MobileDidChooseProductView;
class QHBoxLayout;
class QListView;
class QScrollArea;

// {billType, isOpenScan}: whose chooser the page works on, and whether the camera opens at once.
class MobileChooseProductSend : public IParams {
public:
    MobileChooseProductSend(BillType billType, bool isOpenScan = false) : billType(billType), isOpenScan(isOpenScan) {}
    BillType billType = BillType::sale;
    bool isOpenScan = false;
    QString typeName() const override { return QStringLiteral("MobileChooseProductSend"); }
    Json toJson() const override { return Json::object(); }
};

// The top-level categories, one centred name per row; the chosen one (or its parent) marked.
class MobileChooseCategoryColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 88, kRowHeight = 52;
    explicit MobileChooseCategoryColumn(BillType billType, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    void tapRow(int index);
    bool isMarked(int index) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    ChooseProductLogic *logic() const;
    BillType _billType;
};

class MobileChooseProductView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kScanStartY = 0.21;
    // ports: the cashier's, for the chosen goods' activity strip of a sale.
    MobileChooseProductView(BillType billType, const CashierPorts &ports, QWidget *parent = nullptr);
    ~MobileChooseProductView() override;

    BillType billType() const { return _billType; }
    ISearchBar *searchBar() const { return _search; }
    MobileChooseCategoryColumn *categoryColumn() const { return _categories; }
    // The chips of the selected top category's children (empty when it has none).
    QList<MobileTapLabel *> subCategoryChips() const;
    ICommonRefresher *list() const { return _list; }
    MobileCommonBottomActionBar *bar() const { return _bar; }
    IScanCodeView *scanView() const { return _scanView; }
    MobileDidChooseProductView *scanChosenView() const { return _scanChosen; }
    QWidget *mainView() const { return _main; }
    QWidget *selectAllControl() const { return _selectAll; }
    bool isSelectAllTicked() const;
    void tapSelectAll();
    // The row's box in the list's viewport (empty when not laid out) and a tap at pos inside it.
    QRect rowRect(int index) const;
    void tapRow(int index, QPoint posInRow);
    // The stepper laid over a row on screen (null for a row without one or off screen).
    IAddSubTextField *stepperAt(int index) const;
    // The bubble of a row's "详情" (null when none is open).
    IPopUpFollowerView *activityBubble() const;
    // Flights started by the cart animation of scanned goods.
    int scanFlights() const { return _scanFlights; }
    QPointF lastScanFlightEnd() const { return _lastScanFlightEnd; }
    // Opens the camera scanner page; the code it reads filters the list.
    void scanIntoSearch();
    void onScannedSearch(const QString &code);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChooseProductLogic *logic() const;
    void buildMain();
    void rebuildChips();
    void rebuildSelectAll();
    void showScanViewIfOn();
    // The steppers follow the rows on screen: made for rows that came into view, rebuilt from the
    // chooser, dropped for rows gone (a field still typed into stays until it lets go).
    void scheduleSteppers();
    void syncSteppers();
    void endStepperEditing();
    void flyScanned(const QString &picture);
    QWidget *emptyView();

    BillType _billType;
    CashierPorts _cashierPorts;
    QWidget *_main = nullptr;
    std::unique_ptr<ISearchBarController> _searchController;
    ISearchBar *_search = nullptr;
    QWidget *_selectAll = nullptr;
    MobileChooseCategoryColumn *_categories = nullptr;
    QScrollArea *_chipScroll = nullptr;
    QWidget *_chipRow = nullptr;
    QList<QPointer<MobileTapLabel>> _chips;
    ICommonRefresher *_list = nullptr;
    MobileCommonBottomActionBar *_bar = nullptr;
    QWidget *_scanBox = nullptr;
    IScanCodeView *_scanView = nullptr;
    MobileDidChooseProductView *_scanChosen = nullptr;
    // By product id: the stepper and the row it sits on now.
    struct RowStepper {
        QPointer<IAddSubTextField> field;
        int index = -1;
    };
    QHash<int64_t, RowStepper> _steppers;
    QPointer<QListView> _stepperList;
    bool _stepperSyncQueued = false;
    QPointer<IPopUpFollowerView> _bubble;
    int _scanFlights = 0;
    QPointF _lastScanFlightEnd;
};

class MobileChooseProductPage : public QWidget {
    Q_OBJECT
public:
    MobileChooseProductPage(const SendArguments &args, const CashierPorts &ports, QWidget *parent = nullptr);

    std::optional<BillType> billType() const { return _billType; }
    MobileChooseProductView *body() const { return _body; }
    // Purchase only: the 进货 / 退货 switch (null on other bill types).
    QWidget *flagSwitch() const { return _switch; }
    void chooseFlag(int value);
    QString titleText() const { return _title; }
    void goBack();

private:
    std::optional<BillType> _billType;
    QPointer<ChooseProductLogic> _chooser;
    MobileChooseProductView *_body = nullptr;
    QWidget *_switch = nullptr;
    QString _title;
};
