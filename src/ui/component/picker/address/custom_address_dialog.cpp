/*
 * Runs the region dialog and the calls that open it. showAddressPicker fetches the table, builds
 * the dialog and shows it; the dialog then keeps rows and positions for China and overseas apart
 * and works on whichever area tab is current. A row tap goes through getListItem, which stores the
 * position, loads the next level and either rebuilds the tabs or answers. Rows of a level are
 * derived from the position chosen one level up, so cities have to be loaded before towns. answer
 * reports the names once and closes the route.
 */
#include "ui/component/picker/address/custom_address_dialog.h"

#include "api_center/api/area_api.h"
#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "ui/view/router/navigator_view.h"
#include "ui/component/bar/i_app_bar.h"
#include "ui/component/bar/i_tab_bar_view.h"
#include "ui/component/dialog/i_show_alert_sheet_view.h"
#include "ui/component/picker/address/index_code_list.h"
#include "ui/component/picker/pickers.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "common/i18n/i18n_text.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Returns the first match. An empty name means nothing was preselected and gives -1, the same
// value the position arrays use for no choice.
int indexByName(const QList<CCode> &rows, const QString &name)
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return i;
    return -1;
}

// Wrapping the names as JSON texts lets getCodeList tag, sort and section them. Such rows have an
// empty code, so provinces and towns are identified by name alone.
QList<CCode> namesToRows(const QStringList &names)
{
    Json items = Json::array();
    for (const QString &n : names)
        items.push_back(toStd(n));
    return Address::getCodeList(items);
}

} // namespace

CustomAddressDialog::CustomAddressDialog(CustomAddressDialogArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumHeight(dialogWindowSize().height()); // the panel runs the full height of the window
    _col = new QVBoxLayout(this);
    _col->setContentsMargins(0, 0, 0, 0);
    _col->setSpacing(0);
    // The app bar takes slot 0 of the column; rebuild() relies on that when it inserts the tab
    // bars at slot 1.
    _col->addWidget(IAppBar::navigationBar([this](const QString &) { closeWithoutAnswer(); },
                                           {.appBarStyle = AppBarStyle::normalStateOrWinSysToolNull,
                                            .backgroundColor = IColors::c_background(),
                                            .leadIconStyle = LeadIconStyle::close,
                                            .radius = 0,
                                            .titleText = QStringLiteral("请选择所在地区")},
                                           this));
    _pages = new QStackedWidget(this);
    for (int level = 0; level < 3; ++level) {
        _lists[level] = new IndexCodeList(_pages);
        // Each list reports just a row number, so its level is bound in here.
        _lists[level]->onTapRow = [this, level](int row) { getListItem(level, row); };
        _pages->addWidget(_lists[level]);
    }
    // While there are no provinces: a still activity indicator in the middle.
    _indicator = new QWidget(this);
    auto *centre = new QVBoxLayout(_indicator);
    centre->addWidget(new ActivityIndicator(_indicator, false), 0, Qt::AlignCenter);
    // Has to come last: it ends in rebuild(), which uses the column, the pages, the three lists
    // and the indicator.
    _initData();
}

void CustomAddressDialog::_initData()
{
    switch (_args.areaType) {
    case AreaType::all: _areaTabs = {iTr(QStringLiteral("中国")), iTr(QStringLiteral("海外"))}; break;
    case AreaType::china: _areaTabs = {iTr(QStringLiteral("中国"))}; break;
    case AreaType::overseas: _areaTabs = {iTr(QStringLiteral("海外"))}; break;
    }
    // An empty areaTable selects the built-in one. Address::provinces is filled by this call, so
    // it must precede the reading of the province rows.
    Address::initArea(_args.areaTable);
    _provinceRows = namesToRows(Address::provinces);
    _overseasProvinceRows = namesToRows(Address::overseasProvinces);
    // Without overseas rows China is the only tab, whatever areaType asked for.
    if (_overseasProvinceRows.isEmpty())
        _areaTabs = {iTr(QStringLiteral("中国"))};
    _areaController = new ITabController(int(_areaTabs.size()), 0, this);
    // Opens on the overseas tab only if the initial province is unknown in China and known
    // overseas; a name found in both stays with China. reLoadView takes its rows by the
    // controller's index, so the tab is moved before it is called.
    if (_args.areaType == AreaType::all && _areaTabs.size() == 2 &&
        indexByName(_provinceRows, _args.initProvince) < 0 && indexByName(_overseasProvinceRows, _args.initProvince) >= 0)
        _areaController->animateTo(1);
    reLoadView(_args.initCity, _args.initProvince, _args.initTown);
}

int CustomAddressDialog::currentArea() const
{
    return _areaController ? _areaController->index() : 0;
}

// Compares the tab's text and not its index, because index 0 is the overseas tab when that is the
// only one. The text has to be the same translated string _initData put there.
bool CustomAddressDialog::isChinaArea() const
{
    return _areaTabs.value(currentArea()) == iTr(QStringLiteral("中国"));
}

// These four return references into the current area's own members, so assigning through them
// fills that area and leaves the other as it was. The area is looked up again on each call.
QList<CCode> &CustomAddressDialog::_getProvinces() { return isChinaArea() ? _provinceRows : _overseasProvinceRows; }
QList<CCode> &CustomAddressDialog::_getCities() { return isChinaArea() ? _cityRows : _overseasCityRows; }
QList<CCode> &CustomAddressDialog::_getTowns() { return isChinaArea() ? _townRows : _overseasTownRows; }
std::array<int, 3> &CustomAddressDialog::_getPosition() { return isChinaArea() ? _chinaPositions : _overseasPositions; }

const QList<CCode> &CustomAddressDialog::rowsOf(int level) const
{
    // The accessors are not const because others assign through them; here they just select a
    // list, and nothing is changed.
    auto *self = const_cast<CustomAddressDialog *>(this);
    return level == 0 ? self->_getProvinces() : (level == 1 ? self->_getCities() : self->_getTowns());
}

// The position may be -1 or lie beyond the rows, and then there are no cities. Provinces are
// looked up by name, and the resulting rows carry the city codes that _transCodeTowns needs.
QList<CCode> CustomAddressDialog::_transCodeCities()
{
    const int p = _getPosition()[0];
    const QList<CCode> &provinces = _getProvinces();
    if (p < 0 || p >= provinces.size())
        return {};
    const QString name = provinces[p].name;
    return Address::getCodeList(isChinaArea() ? Address::getCities(name) : Address::getOverseasCities(name));
}

QList<CCode> CustomAddressDialog::_transCodeTowns()
{
    // The position is an index into the city rows as they are now, so _getCities() must already
    // belong to the chosen province.
    const int c = _getPosition()[1];
    const QList<CCode> &cities = _getCities();
    if (c < 0 || c >= cities.size())
        return {};
    const QString code = cities[c].code;
    return namesToRows(isChinaArea() ? Address::getTowns(code) : Address::getOverseasTowns(code));
}

// Rebuilds tabs, positions and rows from names, going down as far as they are found. Province and
// city known but town unknown gives the tabs province, city, "请选择" and level 2; an unknown city
// gives province, "请选择" and level 1; an unknown province leaves one "请选择" tab and level 0.
void CustomAddressDialog::reLoadView(const QString &city, const QString &province, const QString &town)
{
    _currentLevel = 0;
    _levelTabs.clear();
    const bool china = isChinaArea();
    std::array<int, 3> &pos = _getPosition();
    const int p = indexByName(_getProvinces(), province);
    if (p < 0) {
        _levelTabs = {QStringLiteral("请选择")};
    } else {
        if (!china && _areaController)
            _areaController->animateTo(int(_areaTabs.indexOf(iTr(QStringLiteral("海外")))));
        _levelTabs << _getProvinces()[p].name;
        pos[0] = p;
        _getCities() = _transCodeCities();
        // A province in China gets a city tab even if it has no cities, while an overseas one
        // without cities stays on level 0 with its single tab. The town level below follows the
        // same rule.
        if (china || !_getCities().isEmpty()) {
            const int c = indexByName(_getCities(), city);
            pos[1] = c;
            _currentLevel = 1;
            if (c < 0) {
                _levelTabs << QStringLiteral("请选择");
            } else {
                _levelTabs << _getCities()[c].name;
                _getTowns() = _transCodeTowns();
                if (china || !_getTowns().isEmpty()) {
                    const int t = indexByName(_getTowns(), town);
                    pos[2] = t;
                    _currentLevel = 2;
                    _levelTabs << (t < 0 ? QStringLiteral("请选择") : _getTowns()[t].name);
                }
            }
        }
    }
    _reInitTabController();
}

// A controller is created for a fixed number of tabs, so a change of _levelTabs needs a new one.
// The bars are rebuilt before animateTo so that the new level bar is already attached when the
// index moves.
void CustomAddressDialog::_reInitTabController()
{
    delete _levelController;
    _levelController = new ITabController(int(_levelTabs.size()), 0, this);
    // Keeps _currentLevel in step when the controller's index changes by other means than
    // getListItem.
    connect(_levelController, &ITabController::indexChanged, this, [this](int i) { _currentLevel = i; });
    rebuild();
    _levelController->animateTo(qBound(0, _currentLevel, int(_levelTabs.size()) - 1));
    // The pages do not listen to the controller and are switched separately.
    _pages->setCurrentIndex(qBound(0, _currentLevel, 2));
}

void CustomAddressDialog::rebuild()
{
    if (_bars) { // may be inside one of its own taps
        _col->removeWidget(_bars);
        _bars->hide();
        _bars->deleteLater();
    }
    // Tab texts and controllers are given to the bars at construction, so the bars are made anew
    // instead of being updated.
    _bars = new QWidget(this);
    auto *bl = new QVBoxLayout(_bars);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    _areaBar = new ITabBar({.controller = _areaController,
                            .tabs = ITextTab::of(_areaTabs),
                            .onTap = [this](int i) { tapAreaTab(i); },
                            .tabAlignment = Qt::AlignCenter},
                           _bars);
    TextSet selected = TextSet::normal(QString(), {.color = IColors::c_main_default()});
    TextSet other = TextSet::normal(QString(), {.color = IColors::c_text_title()});
    _levelBar = new ITabBar({.controller = _levelController,
                             .tabs = ITextTab::of(_levelTabs),
                             .onTap = [this](int i) { tapLevelTab(i); },
                             .unselectedTextSet = other,
                             .selectedTextSet = selected,
                             .isScrollable = true,
                             .tabAlignment = Qt::AlignLeft},
                            _bars);
    bl->addWidget(_areaBar);
    bl->addWidget(_levelBar);
    // Slot 1 lies between the app bar and the content, since the old bars have already left the
    // column.
    _col->insertWidget(1, _bars);
    // Both are taken out and one is put back with stretch 1, so exactly one of them fills the
    // height under the bars.
    _col->removeWidget(_pages);
    _col->removeWidget(_indicator);
    const bool waiting = _provinceRows.isEmpty();
    _indicator->setVisible(waiting);
    _pages->setVisible(!waiting);
    _col->addWidget(waiting ? _indicator : _pages, 1);
    // The tab text doubles as the name to check in that level's list. "请选择" or a missing tab
    // leaves the list without a check mark unless a row has that very name.
    for (int level = 0; level < 3; ++level)
        _lists[level]->setRows(rowsOf(level), _levelTabs.value(level));
}

bool CustomAddressDialog::showsIndicator() const
{
    return _provinceRows.isEmpty();
}

int CustomAddressDialog::currentPage() const
{
    return _pages->currentIndex();
}

QString CustomAddressDialog::nameAt(const QList<CCode> &rows, int position) const
{
    // A position of -1 yields an empty name, so callers can pass positions on without testing
    // them.
    return (position >= 0 && position < rows.size()) ? rows[position].name : QString();
}

// Handles a tap by storing the row for the current level and stepping one level down. Tapping
// province row 4 at level 0 sets pos[0] to 4, makes the level 1, shows the tabs province and "请选择"
// and loads the cities. If the next level has no rows, the choice is complete and is answered at
// once with empty names for the rest.
void CustomAddressDialog::getListItem(int level, int row)
{
    // The list can still deliver taps after the answer; this keeps onConfirm from running twice.
    if (_answered)
        return;
    std::array<int, 3> &pos = _getPosition();
    if (_currentLevel >= 0 && _currentLevel < 3)
        pos[_currentLevel] = row;
    _currentLevel += 1;
    if (_currentLevel == 1) {
        _levelTabs = {nameAt(_getProvinces(), pos[0]), QStringLiteral("请选择")};
        _getCities() = _transCodeCities();
        if (_getCities().isEmpty()) {
            answer(nameAt(_getProvinces(), pos[0]), QString(), QString());
            return;
        }
    } else if (_currentLevel == 2) {
        _getTowns() = _transCodeTowns();
        // Choosing another city while the tabs are province, city, town drops the old town first.
        // The city text is then replaced and "请选择" appended, which makes three tabs again.
        if (_levelTabs.size() == 3)
            _levelTabs.removeLast();
        if (level >= 0 && level < _levelTabs.size())
            _levelTabs[level] = nameAt(_getCities(), pos[1]);
        if (_getTowns().isEmpty()) {
            answer(nameAt(_getProvinces(), pos[0]), nameAt(_getCities(), pos[1]), QString());
            return;
        }
        _levelTabs << QStringLiteral("请选择");
    } else if (_currentLevel == 3) {
        if (level >= 0 && level < _levelTabs.size())
            _levelTabs[level] = nameAt(_getTowns(), pos[2]);
        answer(nameAt(_getProvinces(), pos[0]), nameAt(_getCities(), pos[1]), nameAt(_getTowns(), pos[2]));
        return;
    }
    // Reached only while a level is left to choose; the finished cases above have returned.
    _reInitTabController();
}

// Moves between levels already reached. Tabs and controller stay as they are, so the lists are
// refilled directly without a rebuild(), with the rows derived again from the stored positions.
void CustomAddressDialog::tapLevelTab(int index)
{
    _currentLevel = index;
    if (index == 1)
        _getCities() = _transCodeCities();
    else if (index == 2)
        _getTowns() = _transCodeTowns();
    for (int level = 0; level < 3; ++level)
        _lists[level]->setRows(rowsOf(level), _levelTabs.value(level));
    _pages->setCurrentIndex(qBound(0, index, 2));
}

void CustomAddressDialog::tapAreaTab(int index)
{
    // The controller has to move first, because the position and row accessors below choose the
    // area by its index.
    if (_areaController && index >= 0 && index < _areaTabs.size() && _areaController->index() != index)
        _areaController->animateTo(index);
    // Each area keeps its own positions, so returning to a tab brings back its earlier choice.
    // nameAt returns copies, which stay valid while reLoadView replaces the city and town rows.
    const std::array<int, 3> pos = _getPosition();
    reLoadView(nameAt(_getCities(), pos[1]), nameAt(_getProvinces(), pos[0]), nameAt(_getTowns(), pos[2]));
}

void CustomAddressDialog::answer(const QString &p, const QString &c, const QString &t)
{
    // Set before the callback, so a tap arriving while onConfirm runs is already ignored.
    _answered = true;
    if (_args.onConfirm)
        _args.onConfirm(p, c, t);
    closeWithoutAnswer();
}

void CustomAddressDialog::closeWithoutAnswer()
{
    // Pops only if the dialog's own route is on top; otherwise the pop would close whatever lies
    // above it. Outside a route nothing happens.
    if (Route *route = Route::of(this); route && route->navigator() && route->isCurrent())
        route->navigator()->pop();
}

void Pickers::showAddressPicker(QWidget *context, AreaType areaType, const QString &province, const QString &city,
                                const QString &town,
                                std::function<void(const QString &, const QString &, const QString &)> onChoose,
                                PickerStyle pickerStyle)
{
    if (!pickerStyle.context)
        pickerStyle.context = context;
    IToast::showLoading();
    Address::connectAreaApi();
    // The result code is not looked at: an answer that is no object becomes an empty table, and
    // the dialog then uses the built-in one. The arguments are captured by value since the answer
    // may come after this call has returned.
    AreaApi::getWorldAreaInfo(ApiContext::none(), [=](BackCode, const QString &, const Json &result) {
        LoadingManager::dismiss();
        auto *dialog = new CustomAddressDialog(
            {.areaTable = result.is_object() ? result : Json::object(),
             .initProvince = province,
             .initCity = city,
             .initTown = town,
             .areaType = areaType,
             .onConfirm = [onChoose](const QString &p, const QString &c, const QString &t) {
                 MineLogUtil::log(p + QLatin1Char('-') + c + QLatin1Char('-') + t);
                 if (onChoose)
                     onChoose(p, c, t);
             }});
        iShowCommonAlert(dialog, {.isGoldenScreen = true});
    });
}

void IAddressPicker::showAddressPicker(const QStringList &initNames,
                                       std::function<void(const QString &, const QString &, const QString &)> onResult,
                                       QWidget *context, AreaType areaType)
{
    PickerStyle style;
    style.context = context;
    // value() gives an empty name for a missing entry, so initNames may hold fewer than three.
    Pickers::showAddressPicker(context, areaType, initNames.value(0), initNames.value(1), initNames.value(2),
                               [onResult](const QString &p, const QString &c, const QString &t) {
                                   if (onResult)
                                       onResult(p, c, t);
                               },
                               style);
}
