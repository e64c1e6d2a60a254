/*
 * Exercises the address picker from its data up to its pixels: the built-in area table, conversion
 * between codes and names, the lettered row lists, the dialog that walks province, city and town,
 * and the scrolling list with its letter bar. The table is a map from a parent code to its
 * children, with "86" as the root for China and "0" as the root of the overseas table. Address
 * holds its tables in static state, so the tests that load one finish by resetting it. Dialog
 * tests run on a fixture that records the answer, while the list tests drive a bare widget with
 * mouse events at computed positions.
 */
#include "ui/component/refresh/i_common_refresher.h"
#include "picker_fixture.h"
#include "answers.h"
#include "common/utils/area_pinyin.h"
#include "common/utils/i_pinyin.h"
#include "ui/component/picker/address/custom_address_dialog.h"
#include "ui/component/picker/address/index_code_list.h"
#include "ui/component/picker/pickers.h"
#include "ui/component/dialog/i_show_alert_sheet.h"

#include "common/style/i_colors.h"

#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QRegularExpression>
#include "pictures.h"

namespace {

// Totals per level of an area table. parents counts all keys including the root "86", cityLevel
// the children of the provinces, cityParents those cities that are keys themselves, and
// districtLevel the rows below such cities.
struct AddressTableCounts {
    int parents = 0, cityLevel = 0, districtLevel = 0, cityParents = 0;
};

AddressTableCounts addressCounts(const Json &t)
{
    AddressTableCounts c;
    c.parents = int(t.size());
    // The walk goes from the root to provinces to cities. The table is const, so a lookup cannot
    // add a missing entry: each province listed under "86" must itself be a key. Cities are tested
    // with contains() first, because a table may end at the city level.
    for (auto p = t["86"].begin(); p != t["86"].end(); ++p)
        for (auto city = t[p.key()].begin(); city != t[p.key()].end(); ++city) {
            ++c.cityLevel;
            if (t.contains(city.key())) {
                ++c.cityParents;
                c.districtLevel += int(t[city.key()].size());
            }
        }
    return c;
}

TEST(AddressTable, BuiltInTableHasTheCountsAndTellingRows)
{
    const Json &t = Address::builtInArea();
    const AddressTableCounts c = addressCounts(t);
    // The totals check each other: 1 root + 34 provinces + 356 cities = 391 parents, which leaves
    // no parent that cannot be reached from "86".
    EXPECT_EQ(c.parents, 391);
    EXPECT_EQ(t["86"].size(), 34u);
    EXPECT_EQ(c.cityLevel, 356);
    EXPECT_EQ(c.cityParents, 356);
    EXPECT_EQ(c.districtLevel, 3150);
    EXPECT_EQ(t["110000"], Json({{"110100", "市辖区"}}));
    EXPECT_EQ(t["110100"].size(), 16u);
    EXPECT_EQ(t["500000"], Json({{"500100", "市辖区"}, {"500200", "县"}}));
    EXPECT_EQ(t["419000"], Json({{"419001", "济源市"}}));
    EXPECT_EQ(t["620200"], Json({{"620201", "市辖区"}}));
    EXPECT_EQ(t["370100"]["370116"], "莱芜区");
    EXPECT_EQ(t["370100"]["370171"], "济南高新技术产业开发区");
    EXPECT_EQ(t["341800"]["341882"], "广德市");
    EXPECT_EQ(t["441900"].size(), 35u);
    // The rows below this city have nine-digit codes that begin with the city's six digits, so
    // code that handles districts cannot assume a length of six.
    EXPECT_EQ(t["441900"]["441900003"], "东城街道");
    EXPECT_EQ(t["442000"].size(), 24u);
    EXPECT_EQ(t["460400"].size(), 18u);
    EXPECT_EQ(t["460300"].size(), 3u);
    EXPECT_EQ(t["710200"]["710203"], "芩雅区");
    // A child's code need not share its parent's first four digits: 810011 sits under 810300. The
    // parent has to come from the table, not from cutting the code.
    EXPECT_EQ(t["810300"]["810011"], "屯門区");
    EXPECT_EQ(t["820300"], Json({{"820007", "圣方济各堂区"}}));
    // Counts six-digit codes below city-level parents whose fifth digit is 7, such as 370171 under
    // 370100. The root and the province keys ending in 0000 are skipped, and the length test
    // leaves out nine-digit codes.
    int zones = 0;
    for (auto p = t.begin(); p != t.end(); ++p)
        if (p.key() != "86" && p.key().size() == 6 && p.key().substr(2) != "0000")
            for (auto d = p->begin(); d != p->end(); ++d)
                zones += (d.key().size() == 6 && d.key()[4] == '7') ? 1 : 0;
    EXPECT_EQ(zones, 142);
    // Ascending codes at every level.
    for (auto p = t.begin(); p != t.end(); ++p) {
        std::string prev;
        for (auto d = p->begin(); d != p->end(); ++d) {
            // Within one length, string order equals numeric order. A step from a shorter code to
            // a longer one passes without comparison, since comparing strings of different lengths
            // says nothing about their numbers.
            EXPECT_TRUE(prev.empty() || prev.size() < d.key().size() || prev < d.key()) << p.key() << " " << d.key();
            prev = d.key();
        }
    }
}

TEST(AddressTable, CodesAndNamesConvertBothWays)
{
    Address::resetForTest();
    AddressPickerDispatcher d;
    // Each level is a pair of name and code. The conversion works in place: it reads the half
    // named by the direction and fills in the other.
    AddressInfo byCode{{"", "110000"}, {"", "110100"}, {"", "110101"}};
    d.decodeCityCode(AreaTransferWay::codeToName, Address::builtInArea(), byCode);
    EXPECT_EQ(byCode.province.name, "北京市");
    EXPECT_EQ(byCode.city.name, "市辖区");
    EXPECT_EQ(byCode.region.name, "东城区");
    AddressInfo byName{{"北京市", ""}, {"市辖区", ""}, {"东城区", ""}};
    d.decodeCityCode(AreaTransferWay::nameToCode, Address::builtInArea(), byName);
    EXPECT_EQ(byName.province.code, "110000");
    EXPECT_EQ(byName.city.code, "110100");
    EXPECT_EQ(byName.region.code, "110101");

    // 449999 is not a city of 440000. The region 440303 would be found under 440300, but the
    // search goes down through the parents, so it is never reached.
    AddressInfo lostCity{{"", "440000"}, {"", "449999"}, {"", "440303"}};
    d.decodeCityCode(AreaTransferWay::codeToName, Address::builtInArea(), lostCity);
    EXPECT_EQ(lostCity.province.name, "广东省");
    EXPECT_EQ(lostCity.city.name, "");
    EXPECT_EQ(lostCity.region.name, ""); // not looked at below a missing level

    // A province China lacks goes to the overseas table; a table without "86" converts nothing.
    Address::initOverseasArea(Json{{"0", {{"1001", "日本"}}}, {"1001", {{"100101", "东京"}}}});
    // 1001 is not under "86", so it is looked up under "0" in the overseas table, and 100101 then
    // under "1001". The caller still passes the China table.
    AddressInfo abroad{{"", "1001"}, {"", "100101"}, {"", ""}};
    d.decodeCityCode(AreaTransferWay::codeToName, Address::builtInArea(), abroad);
    EXPECT_EQ(abroad.province.name, "日本");
    EXPECT_EQ(abroad.city.name, "东京");
    // The overseas table loaded above still knows 1001, yet the name stays empty: without the root
    // "86" in the table passed in, the overseas lookup does not happen either.
    AddressInfo none{{"", "1001"}, {"", ""}, {"", ""}};
    d.decodeCityCode(AreaTransferWay::codeToName, Json{{"110000", {{"110100", "市辖区"}}}}, none);
    EXPECT_EQ(none.province.name, "");
    // The overseas table would otherwise stay loaded for whichever test runs next.
    Address::resetForTest();
}

TEST(AddressTable, LookupsAndRows)
{
    Address::resetForTest();
    // An empty table does not replace the built-in one: the 34 provinces below are still there.
    Address::initArea(Json::object());
    EXPECT_EQ(Address::provinces.size(), 34);
    EXPECT_EQ(Address::provinces.first(), "北京市");
    const Json cities = Address::getCities("广东省");
    EXPECT_EQ(cities[0], Json({{"name", "广州市"}, {"cityCode", "440100"}}));
    // A blank or unknown code gives a list holding one empty string, not an empty list, so a
    // caller must not take a non-empty result for real towns.
    EXPECT_EQ(Address::getTowns("  "), QStringList{QString()});
    EXPECT_EQ(Address::getTowns("999999"), QStringList{QString()});
    EXPECT_EQ(Address::getOverseasTowns(""), QStringList{QString()});
    // Here the result really is empty: a non-blank code with no overseas entry differs from the
    // blank code one line up.
    EXPECT_TRUE(Address::getOverseasTowns("1").isEmpty());

    // Items may be plain names or objects, with the code under either "cityCode" or "code". The
    // empty name is dropped, so six items give five rows, sorted by letter: two under A, then B, C
    // and "#".
    const QList<CCode> rows =
        Address::getCodeList(Json::array({"成都市", {{"name", "北京市"}, {"cityCode", "110000"}}, "", "Ω区", "安徽省",
                                          {{"name", "澳门"}, {"code", "820000"}}}));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].tag, "A");
    // Only the first row of each letter opens a section; the list view relies on this flag to
    // place its headers.
    EXPECT_TRUE(rows[0].opensSection);
    EXPECT_EQ(rows[1].tag, "A");
    EXPECT_FALSE(rows[1].opensSection);
    EXPECT_EQ(rows[2].name, "北京市");
    EXPECT_EQ(rows[2].code, "110000");
    EXPECT_EQ(rows[3].tag, "C");
    EXPECT_EQ(rows.last().tag, "#"); // after every letter
    EXPECT_EQ(IPinyin::indexLetter("成都市"), "C");
    Address::resetForTest();
}

// Every name of the built-in table has its reading as a word, and the picker's list files it
// under that reading's letter (a table regenerated without its readings fails here).
TEST(AddressTable, EveryBuiltInNameUnderTheLetterOfItsReading)
{
    // A reading is lower-case syllables joined by commas, with no tones, digits or spaces. Its
    // first character is therefore always the index letter.
    const QRegularExpression syllables(QStringLiteral("^[a-z]+(,[a-z]+)*$"));
    int names = 0;
    const Json &t = Address::builtInArea();
    for (auto parent = t.begin(); parent != t.end(); ++parent) {
        Json items = Json::array();
        for (auto child = parent->begin(); child != parent->end(); ++child)
            items.push_back({{"name", *child}, {"code", child.key()}});
        // getCodeList() reorders the rows, so each row is checked by its own name and not by its
        // position in items.
        for (const CCode &row : Address::getCodeList(items)) {
            ++names;
            const char *reading = areaPinyin(row.name);
            ASSERT_NE(reading, nullptr) << row.name.toStdString();
            EXPECT_TRUE(syllables.match(QString::fromLatin1(reading)).hasMatch()) << reading;
            EXPECT_EQ(row.tag, QString(QChar(reading[0]).toUpper())) << row.name.toStdString();
        }
    }
    // Equals 34 provinces + 356 cities + 3150 districts, the totals of the count test, so no name
    // was lost on the way through getCodeList().
    EXPECT_EQ(names, 3540);
    // Readings are stored for whole names as the table spells them; the city without its suffix
    // has none, and the caller gets a null pointer.
    EXPECT_EQ(areaPinyin(QStringLiteral("长沙")), nullptr);

    Address::initArea(Json::object());
    // The first character of 长沙市 can also be read "zhang". A letter taken from the character alone
    // could file the city under Z; the reading of the whole name puts it under C.
    const QList<CCode> hunan = Address::getCodeList(Address::getCities("湖南省"));
    const auto changsha = std::find_if(hunan.begin(), hunan.end(), [](const CCode &c) { return c.name == "长沙市"; });
    ASSERT_NE(changsha, hunan.end());
    EXPECT_EQ(changsha->tag, "C");
    Address::resetForTest();
}

// Opens address dialogs over the fixture's page and keeps what they answer. The table is reset
// before the base class tears down, so this also happens after a test that left early on a failed
// ASSERT.
class AddressDialog : public PickerCloudFixture {
protected:
    // Returns once the dialog is on screen, settled and laid out, so a test can read its tabs and
    // rows at once. The tests do not delete the dialog; the pointer is of use only while it is
    // open.
    CustomAddressDialog *openDialog(CustomAddressDialogArgs args)
    {
        auto *dialog = new CustomAddressDialog(std::move(args));
        iShowCommonAlert(dialog, {.isGoldenScreen = true});
        settle();
        layout();
        return dialog;
    }
    void TearDown() override
    {
        Address::resetForTest();
        PickerCloudFixture::TearDown();
    }
    QStringList answer;
    // Counted apart from the texts, because a repeated answer with the same texts would not show
    // in answer.
    int answers = 0;
    // The returned callback captures this fixture, so it must not be called after the fixture is
    // gone. Each call overwrites the previous answer.
    AddressConfirm record()
    {
        return [this](const QString &p, const QString &c, const QString &t) {
            answer = {p, c, t};
            ++answers;
        };
    }
};

TEST_F(AddressDialog, PreselectsNamesAndAnswersLevelByLevel)
{
    // The initial values are names, matched level by level. All three are found, so the dialog
    // opens on the last level with nothing left to choose.
    CustomAddressDialog *d = openDialog({.initProvince = "北京市", .initCity = "市辖区", .initTown = "东城区",
                                         .areaType = AreaType::china, .onConfirm = record()});
    EXPECT_EQ(d->areaTabs(), QStringList({"中国"}));
    EXPECT_EQ(d->levelTabs(), QStringList({"北京市", "市辖区", "东城区"}));
    EXPECT_EQ(d->currentLevel(), 2);
    EXPECT_EQ(d->currentPage(), 2);
    // Back to the provinces; another province resets the labels.
    d->tapLevelTab(0);
    const QList<CCode> &provinces = d->rowsOf(0);
    // Rows are ordered by letter, not by code, so the index is searched by name. It stays at -1
    // when the name is absent, and the ASSERT then stops the test before a bad index is used.
    int gd = -1;
    for (int i = 0; i < provinces.size(); ++i)
        gd = provinces[i].name == "广东省" ? i : gd;
    ASSERT_GE(gd, 0);
    d->getListItem(0, gd);
    // Choosing on one level drops the labels of the levels below and adds a prompt for the next
    // one: three tabs become two.
    EXPECT_EQ(d->levelTabs(), QStringList({"广东省", "请选择"}));
    EXPECT_EQ(d->currentPage(), 1);
    int dg = -1;
    for (int i = 0; i < d->rowsOf(1).size(); ++i)
        dg = d->rowsOf(1)[i].name == "东莞市" ? i : dg;
    ASSERT_GE(dg, 0);
    d->getListItem(1, dg);
    EXPECT_EQ(d->levelTabs(), QStringList({"广东省", "东莞市", "请选择"}));
    EXPECT_EQ(d->rowsOf(2).size(), 35); // its towns and streets
    d->getListItem(2, 0);
    settle();
    // The first two choices only moved the dialog on; the answer comes once, after the choice on
    // the last level.
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(answer[0], "广东省");
    EXPECT_EQ(answer[1], "东莞市");
    EXPECT_FALSE(answer[2].isEmpty());
    EXPECT_FALSE(answer[2].contains("441900")); // names, not codes
}

TEST_F(AddressDialog, ShortTablesAnswerEarlyAndTheCloseButtonGivesNoAnswer)
{
    // 甲省 has no entry of its own and 乙市 has none either, so one path ends after the province and
    // the other after the city. Levels that do not exist are answered as empty strings.
    const Json table{{"86", {{"100000", "甲省"}, {"200000", "乙省"}}}, {"200000", {{"200100", "乙市"}}}};
    CustomAddressDialog *d = openDialog({.areaTable = table, .areaType = AreaType::all, .onConfirm = record()});
    EXPECT_EQ(d->areaTabs(), QStringList({"中国"})); // no overseas rows
    d->getListItem(0, 0); // 甲省: no cities
    settle();
    EXPECT_EQ(answer, QStringList({"甲省", "", ""}));
    d = openDialog({.areaTable = table, .onConfirm = record()});
    d->getListItem(0, 1);
    d->getListItem(1, 0); // 乙市: no districts
    settle();
    EXPECT_EQ(answer, QStringList({"乙省", "乙市", ""}));
    EXPECT_EQ(answers, 2);
    d = openDialog({.areaTable = table, .onConfirm = record()});
    d->closeWithoutAnswer();
    settle();
    // Still the two answers from before: closing must not call the callback, not even with empty
    // names.
    EXPECT_EQ(answers, 2);
    // Three dialogs were opened in this test. A depth of 1 shows that each of them, answered or
    // closed, has left the route stack.
    EXPECT_EQ(main->depth(), 1);
}

TEST_F(AddressDialog, OverseasProvinceOpensOnTheOverseasTab)
{
    Address::initOverseasArea(Json{{"0", {{"1001", "日本"}}}, {"1001", {{"100101", "东京"}}}});
    // The name is not a Chinese province, so the dialog looks it up among the overseas rows and
    // starts on that tab, with the next level waiting for a choice.
    CustomAddressDialog *d = openDialog({.initProvince = "日本", .areaType = AreaType::all, .onConfirm = record()});
    EXPECT_EQ(d->areaTabs(), QStringList({"中国", "海外"}));
    EXPECT_FALSE(d->isChinaArea());
    EXPECT_EQ(d->levelTabs(), QStringList({"日本", "请选择"}));
    d->tapAreaTab(0);
    // Changing the area tab discards the choice made on the other one, so a province and a city
    // cannot come from different tables.
    EXPECT_EQ(d->levelTabs(), QStringList({"请选择"}));
    // Without the root "86" there are no provinces to list, and the dialog shows an indicator in
    // place of rows.
    const Json noRoot{{"110000", {{"110100", "市辖区"}}}};
    CustomAddressDialog *waiting = openDialog({.areaTable = noRoot, .onConfirm = record()});
    EXPECT_TRUE(waiting->showsIndicator());
    auto *indicator = waiting->findChild<ActivityIndicator *>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->isAnimating()) << "a still indicator";
}

TEST_F(AddressDialog, PickerWaitsForTheTableThenOpensTheDialog)
{
    // The delay keeps the request in flight long enough for the loading box to be seen before the
    // dialog replaces it.
    cloud.setDelay("/v1/system/area/query/area", 200);
    QStringList got;
    // The city name tells which table was used: the built-in one has only 市辖区 under 110000, so
    // matching 北京市 as a city requires the table from the cloud.
    IAddressPicker().showAddressPicker({"北京市", "北京市", ""},
                                       [&](const QString &p, const QString &c, const QString &t) { got = {p, c, t}; },
                                       window.get());
    ASSERT_TRUE(LoadingManager::currentBox());
    EXPECT_EQ(LoadingManager::currentBox()->text, "正在加载");
    ASSERT_TRUE(testkit::waitUntil([&] { return main->depth() == 2; }));
    EXPECT_FALSE(LoadingManager::currentBox());
    auto *d = main->topRoute()->widget()->findChild<CustomAddressDialog *>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->levelTabs(), QStringList({"北京市", "北京市", "请选择"})); // the sandbox's own table
    d->getListItem(2, 0);
    settle();
    EXPECT_EQ(got[0], "北京市");
    EXPECT_EQ(got.size(), 3);
}

// The dialog opens when the table arrives, whoever asked for it.
TEST_F(AddressDialog, PickerOpensOnceTheTableArrivesEvenAfterItsCallerWent)
{
    cloud.setDelay("/v1/system/area/query/area", 300);
    auto *caller = new QWidget(main->topRoute()->widget());
    QStringList got;
    IAddressPicker().showAddressPicker({"", "", ""}, [&](const QString &p, const QString &c, const QString &t) { got = {p, c, t}; },
                                       caller);
    ASSERT_TRUE(LoadingManager::currentBox());
    // Deleted while the table is still on its way, so everything after this line has to work
    // without the caller.
    delete caller;
    EXPECT_TRUE(LoadingManager::currentBox()) << "the overlay waits for the table";
    ASSERT_TRUE(testkit::waitUntil([&] { return main->depth() == 2; }));
    EXPECT_FALSE(LoadingManager::currentBox());
    ASSERT_TRUE(main->topRoute()->widget()->findChild<CustomAddressDialog *>());
}

TEST_F(AddressDialog, ConverterWhoseCallerWentFirstAnswersNothing)
{
    std::optional<AddressInfo> got;
    auto *converter = new QObject;
    // The values go in as city, province, region, not from the top level down: 440300 is the city
    // and 440000 its province.
    AddressPickerDispatcher().findProvinceCityRegionCode(converter, "440300", "440000", "440305",
                                                         AreaTransferWay::codeToName, [&](const AddressInfo &i) { got = i; });
    delete converter;
    // A callback that must not come cannot be waited for, so the event loop runs for a fixed time.
    // Unlike the picker, the converter is bound to its caller and drops the answer with it.
    testkit::spin(700);
    EXPECT_FALSE(got.has_value());
}

TEST_F(AddressDialog, ConverterAsksTheCloudAndAFailedTableAnswersNothing)
{
    std::optional<AddressInfo> got;
    AddressPickerDispatcher().findProvinceCityRegionCode(window.get(), "440300", "440000", "440305", AreaTransferWay::codeToName,
                                                         [&](const AddressInfo &i) { got = i; });
    ASSERT_TRUE(testkit::waitUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->province.name, "广东省");
    EXPECT_EQ(got->city.name, "深圳市");
    EXPECT_EQ(got->region.name, "南山区");

    // The stored date of the area table is emptied so that the next conversion asks the cloud
    // again; the request count below depends on it.
    OtherStorage::saveAreaApiDate(QString());
    cloud.setEnvelope("/v1/system/area/query/area", Json{{"code", "A0400"}, {"msg", "服务繁忙"}, {"data", nullptr}});
    got.reset();
    // Taken before the call, so that asked + 1 means the request made by this conversion and not
    // the earlier one.
    const size_t asked = cloud.requestCount("/v1/system/area/query/area");
    AddressPickerDispatcher().findProvinceCityRegionCode(window.get(), "", "广东省", "", AreaTransferWay::nameToCode,
                                                         [&](const AddressInfo &i) { got = i; });
    // The region endpoint answers a failed China table with nothing at all, so the converter stays silent.
    ASSERT_TRUE(testkit::waitRequests(cloud, "/v1/system/area/query/area", asked + 1, 3000, 20));
    EXPECT_FALSE(got.has_value());
    // The failure is silent for the user as well: the message from the envelope is not shown as a
    // toast.
    EXPECT_NE(toastText(), "服务繁忙");
}

TEST_F(AddressDialog, PictureOfTheAddressPickerWithItsLetterBar)
{
    const QString dir = QCoreApplication::applicationDirPath() + "/../pictures";
    QDir().mkpath(dir);
    for (QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        main->setGeometry(QRect(QPoint(0, 0), size));
        // With the province preselected, list(1) holds its cities, enough of them to fill a letter
        // bar.
        CustomAddressDialog *d = openDialog({.initProvince = "广东省", .areaType = AreaType::china, .onConfirm = record()});
        EXPECT_GE(d->list(1)->letters().size(), 5);
        // Time passes and the layout is repeated before the grab, so the picture does not catch
        // the dialog on its way in.
        testkit::spin(300);
        layout();
        EXPECT_EQ(d->height(), size.height());
        const QImage shot = window->grab().toImage();
        // The title bar in the app's background colour, a little left of its close button.
        const QPoint bar = d->mapTo(window.get(), QPoint(d->width() - 4, 8));
        EXPECT_EQ(shot.pixelColor(bar), IColors::c_background());
        EXPECT_TRUE(testkit::savePicture(shot, dir + QStringLiteral("/address_picker_%1x%2.png").arg(size.width()).arg(size.height())));
        // Each size gets a fresh dialog; the old one has to go first, or the next would open on
        // top of it.
        IRouter::pop();
        settle();
    }
}

// Three sections of ten rows in a list of 300 x 400 (sections of 40 + 10 x 48 = 520 high).
std::unique_ptr<IndexCodeList> threeSections(bool codes)
{
    QList<CCode> rows;
    for (const char *tag : {"A", "B", "C"})
        for (int i = 0; i < 10; ++i) {
            CCode r;
            r.tag = QString::fromLatin1(tag);
            r.name = r.tag + QString::number(i);
            // The letter's character number keeps codes distinct between sections: A0 is +650 and
            // B1, which is rows[11], is +661.
            r.code = QStringLiteral("+%1%2").arg(int(*tag)).arg(i);
            r.opensSection = i == 0;
            rows << r;
        }
    auto list = std::make_unique<IndexCodeList>();
    list->resize(300, 400);
    if (codes)
        list->setCodeRows(rows, rows[11].code);
    else
        list->setRows(rows, QString());
    // The list is shown because the tests scroll it, send it mouse events and grab its picture.
    list->show();
    return list;
}

TEST(IndexCodeListView, TheTopSectionsHeaderStaysPinnedUntilTheNextPushesItAway)
{
    auto list = threeSections(false);
    QScrollBar *bar = list->verticalScrollBar();
    // Section A ends at 520. At scroll 500 the header of B stands 20 below the top, and the
    // 40-high pinned header is pushed to 20 - 40 = -20; at 520 B takes over at 0. C covers 1040 to
    // 1560, so the last case holds even if the scroll bar cuts 1184 down to its maximum.
    const struct {
        int scroll;
        const char *tag;
        int headerTop;
    } rows[] = {{0, "A", 0}, {200, "A", 0}, {500, "A", -20}, {520, "B", 0}, {700, "B", 0}, {1040 + 48 * 3, "C", 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.scroll);
        bar->setValue(row.scroll);
        EXPECT_EQ(list->pinnedTag(), QString::fromLatin1(row.tag));
        EXPECT_EQ(list->pinnedHeaderTop(), row.headerTop);
        // The header's grey band is what shows at the very top, over the rows that scroll under it.
        const QImage shot = list->viewport()->grab().toImage();
        const int y = row.headerTop + 10;
        // For the pushed header y is -20 + 10 = -10, above the picture, so there is no pixel to
        // read.
        if (y >= 0) {
            EXPECT_EQ(shot.pixelColor(4, y), IColors::c_background());
        }
    }
}

TEST(IndexCodeListView, AFingerDragScrollsAndOnlyAStillPressTaps)
{
    auto list = threeSections(false);
    QList<int> taps;
    list->onTapRow = [&](int row) { taps << row; };
    QWidget *vp = list->viewport();
    // Pressed on the second row of A (40 + 48 + 24 down), dragged 150 up, released: scrolled, no tap.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 112));
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(vp, QPoint(100, 112 - 15 * i));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, -38));
    // Ten moves of 15 give exactly 150: the content follows the finger one to one, and the
    // release, outside the viewport at -38, adds nothing.
    EXPECT_EQ(list->verticalScrollBar()->value(), 150);
    EXPECT_TRUE(taps.isEmpty());
    EXPECT_FALSE(list->isDragging());
    // Dragged down past the top: it stops at the top.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(vp, QPoint(100, 200));
    QTest::mouseMove(vp, QPoint(100, 390));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 390));
    // The drag of 290 starts from scroll 150 and would end at -140; the value is held at 0.
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(taps.isEmpty());
    // A press and release in place taps the row under it.
    QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(100, 112));
    // Rows are counted without headers: at scroll 0, the 40-high header and row 0 end at 88, so
    // 112 falls in row 1.
    EXPECT_EQ(taps, QList<int>{1});
}

TEST(IndexCodeListView, TheLetterBarJumpsHighlightsAndShowsTheBubbleWhileTouched)
{
    auto list = threeSections(true);
    QWidget *vp = list->viewport();
    // The bar stands centred at the right: three letters of 18, from (400 - 54) / 2 = 173.
    const int x = vp->width() - IndexCodeList::kBarWidth / 2;
    // 9 is half a letter's height, so the press lands in the middle of the second letter. The list
    // jumps at once to where B begins, 520, without waiting for the release.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(x, 173 + 18 + 9));
    EXPECT_EQ(list->touchedLetter(), QStringLiteral("B"));
    EXPECT_EQ(list->verticalScrollBar()->value(), 520);
    QTest::mouseMove(vp, QPoint(x, 173 + 36 + 9));
    EXPECT_EQ(list->touchedLetter(), QStringLiteral("C"));
    EXPECT_EQ(list->verticalScrollBar()->value(), 1040);
    const QImage shot = vp->grab().toImage();
    // The sample lies 4 inside the left edge of the centred bubble, clear of the letter drawn in
    // its middle.
    EXPECT_LT(qGray(shot.pixel(vp->width() / 2 - IndexCodeList::kBubble / 2 + 4, vp->height() / 2)), 130) << "the dark bubble";
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(x, 173 + 36 + 9));
    EXPECT_TRUE(list->touchedLetter().isEmpty());
}

} // namespace
