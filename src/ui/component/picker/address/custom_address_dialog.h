/*
 * Declares the dialog that walks from province to district, together with the short call that
 * opens it. Arguments come in through CustomAddressDialogArgs, and the choice goes out through its
 * onConfirm, which receives names and no codes. The public tap methods are the same ones the lists
 * and bars call, so driving them directly takes the dialog through the same states as a user
 * would.
 */
#pragma once
// The region dialog: area tabs (China, overseas), one tab per level reached and an index list per
// level; answers with the chosen province, city and district names.
#include "ui/component/picker/address/address.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class ITabBar;
class ITabController;
class IndexCodeList;
class QStackedWidget;
class QVBoxLayout;

using AddressConfirm = std::function<void(const QString &province, const QString &city, const QString &town)>;

struct CustomAddressDialogArgs {
    Json areaTable = Json::object(); // empty: the built-in table
    QString initProvince, initCity, initTown;
    AreaType areaType = AreaType::all;
    AddressConfirm onConfirm;
};

class CustomAddressDialog : public QWidget {
    Q_OBJECT
public:
    explicit CustomAddressDialog(CustomAddressDialogArgs args, QWidget *parent = nullptr);

    const QStringList &areaTabs() const { return _areaTabs; }
    const QStringList &levelTabs() const { return _levelTabs; }
    int currentLevel() const { return _currentLevel; }
    int currentArea() const;
    int currentPage() const;
    bool isChinaArea() const;
    const QList<CCode> &rowsOf(int level) const;
    std::array<int, 3> positions() const { return isChinaArea() ? _chinaPositions : _overseasPositions; }
    IndexCodeList *list(int level) const { return _lists[level]; }
    ITabBar *areaBar() const { return _areaBar; }
    ITabBar *levelBar() const { return _levelBar; }
    bool showsIndicator() const;

    // row is an index into rowsOf(level), that is into the sorted rows and not the table's order.
    void getListItem(int level, int row);
    void tapLevelTab(int index);
    void tapAreaTab(int index);
    // Also the last step of answer(); called alone it leaves onConfirm uncalled.
    void closeWithoutAnswer();

private:
    void _initData();
    void reLoadView(const QString &city, const QString &province, const QString &town);
    QList<CCode> &_getProvinces();
    QList<CCode> &_getCities();
    QList<CCode> &_getTowns();
    std::array<int, 3> &_getPosition();
    QList<CCode> _transCodeCities();
    QList<CCode> _transCodeTowns();
    void _reInitTabController();
    void answer(const QString &p, const QString &c, const QString &t);
    void rebuild();
    QString nameAt(const QList<CCode> &rows, int position) const;

    CustomAddressDialogArgs _args;
    QStringList _areaTabs;
    QStringList _levelTabs{QStringLiteral("请选择")};
    // Null until _initData creates it; currentArea() then reports 0.
    QPointer<ITabController> _areaController;
    QPointer<ITabController> _levelController;
    QList<CCode> _provinceRows, _cityRows, _townRows;
    QList<CCode> _overseasProvinceRows, _overseasCityRows, _overseasTownRows;
    // Chosen row per level, -1 for none. Kept per area so that switching tabs loses nothing.
    std::array<int, 3> _chinaPositions{-1, -1, -1};
    std::array<int, 3> _overseasPositions{-1, -1, -1};
    // 0 province, 1 city, 2 district; getListItem raises it to 3 when the district has been
    // tapped.
    int _currentLevel = 0;

    QVBoxLayout *_col = nullptr;
    // Holds both tab bars and is replaced by each rebuild(), so _areaBar and _levelBar must not be
    // kept across one.
    QWidget *_bars = nullptr;
    ITabBar *_areaBar = nullptr;
    ITabBar *_levelBar = nullptr;
    QStackedWidget *_pages = nullptr;
    QWidget *_indicator = nullptr;
    std::array<IndexCodeList *, 3> _lists{};
    bool _answered = false;
};

class IAddressPicker {
public:
    // initNames: province, city and district names to preselect ("" for none).
    void showAddressPicker(const QStringList &initNames,
                           std::function<void(const QString &, const QString &, const QString &)> onResult,
                           QWidget *context, AreaType areaType = AreaType::all);
};
