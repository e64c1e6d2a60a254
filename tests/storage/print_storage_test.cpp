/*
 * Tests the print settings over a Storage in a temporary folder: paper sizes, printers, the
 * switches and bottom text of receipts and labels, and the list of bluetooth devices. Each test
 * starts signed in as user 7 of merchant 100, so its values lie under "100.7." keys. Some tests
 * save through PrintStorage and look at the raw key; others write a raw value and check what the
 * getters make of it. Records from the server take a third path: fromJson() reads them and
 * savePrintStorage() puts them over the stored switches.
 */
#include "storage/print_storage.h"

#include "storage/storage.h"
#include "storage/user_storage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PrintStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        Storage::resetForTest();
        Storage::setFolderForTest(_dir.path());
        Storage::init();
        // Has to follow init(): writes made before the store is ready are dropped, as the last
        // test shows.
        printLogin(7, 100);
    }
    void TearDown() override
    {
        Storage::resetForTest();
        Storage::setFolderForTest(QString());
    }
    // Takes the user first, while the keys put the merchant first: printLogin(7, 100) leads to
    // "100.7.paperSize". Calling it again changes whose settings are read and leaves the others
    // stored.
    static void printLogin(int64_t uid, int64_t corpId)
    {
        UserStorage::saveUserInfo(Json{{"uid", uid}, {"access_token", "u-token"}});
        UserStorage::saveBaseCorpInfo(Json{{"corp_id", corpId}, {"access_token", "c-token"}});
    }
    QTemporaryDir _dir;
};

TEST_F(PrintStorageTest, FreshUserGetsTheDefaults)
{
    EXPECT_EQ(PrintStorage::getPaperSize(), PaperSize::size58mm);
    EXPECT_EQ(PrintStorage::getLabelPaperSize(), LabelPaperSize::size4030);
    EXPECT_EQ(PrintStorage::getPrintCount(), 1);
    EXPECT_FALSE(PrintStorage::getAutoPrint());
    EXPECT_EQ(PrintStorage::getPrintSettingValue(), QStringLiteral("谢谢惠顾, 欢迎下次光临!"));
    EXPECT_TRUE(PrintStorage::getSettingPrinter(PrintType::smallTicket).isEmpty());
    EXPECT_TRUE(PrintStorage::getSettingPrinter(PrintType::label).isEmpty());
    EXPECT_TRUE(PrintStorage::getAllBoundedBlueDeviceList().empty());

    // With nothing stored the receipt entries are off and the label entries on, except labelHyj.
    // yj holds the bottom text, yet asked for as a switch it reads as off, although
    // getPrintSettingValue() has a default text.
    const struct {
        PrintContentKey key;
        bool on;
    } defaults[] = {
        {PrintContentKey::unit, false},          {PrintContentKey::hy, false},       {PrintContentKey::czye, false},
        {PrintContentKey::syjf, false},          {PrintContentKey::dpdz, false},     {PrintContentKey::dpdh, false},
        {PrintContentKey::yj, false},            {PrintContentKey::labelGoodsName, true},
        {PrintContentKey::labelLsj, true},       {PrintContentKey::labelHyj, false}, {PrintContentKey::labelCode, true},
        {PrintContentKey::labelColor, true},     {PrintContentKey::labelSize, true},
    };
    for (const auto &row : defaults)
        EXPECT_EQ(PrintStorage::getPrintSetting(row.key), row.on) << enumName(row.key).toStdString();
}

TEST_F(PrintStorageTest, StoredKeysCarryMerchantUserAndTheirTexts)
{
    PrintStorage::savePaperSize(PaperSize::size110mm);
    PrintStorage::saveLabelPaperSize(LabelPaperSize::size3020);
    PrintStorage::savePrintCount(3);
    PrintStorage::saveAutoPrint(true);
    PrintStorage::saveSettingPrinter(Json{{"name", "XP-58"}, {"address", ""}}, PrintType::smallTicket);
    PrintStorage::saveLastConnectedBluetooth(Json{{"name", "BT"}, {"address", "AA"}});
    PrintStorage::savePrintSetting(PrintContentKey::hy, true);
    // Sizes are stored as these texts. If a text changed, settings already on a machine would no
    // longer be recognised and would fall back to the default size.
    EXPECT_EQ(Storage::getString(QStringLiteral("100.7.paperSize")), QStringLiteral("110mm"));
    // The lower-case p belongs to the stored key; spelling it like "paperSize" would lose the
    // saved label sizes.
    EXPECT_EQ(Storage::getString(QStringLiteral("100.7.labelpaperSize")), QStringLiteral("30*20mm"));
    EXPECT_EQ(Storage::getInt(QStringLiteral("100.7.printCount")), 3);
    EXPECT_EQ(Storage::getBool(QStringLiteral("100.7.printAuto")), true);
    // The receipt printer has "settingLabelPrinter" in its key as well; only the type name at the
    // end tells the two printers apart.
    EXPECT_EQ(Storage::getMap(QStringLiteral("100.7.settingLabelPrintersmallTicket")),
              (Json{{"name", "XP-58"}, {"address", ""}}));
    EXPECT_EQ(Storage::getMap(QStringLiteral("100.7.lastConnectedBluetooth")), (Json{{"name", "BT"}, {"address", "AA"}}));
    // The map holds just the entry that was written. Defaults are worked out on reading and are
    // not stored along with it.
    EXPECT_EQ(Storage::getMap(QStringLiteral("100.7.printContentSet")), (Json{{"hy", true}}));
}

TEST_F(PrintStorageTest, SettingsStayWithTheirMerchantAndUser)
{
    PrintStorage::savePaperSize(PaperSize::size80mm);
    PrintStorage::savePrintSetting(PrintContentKey::unit, true);
    PrintStorage::saveSettingPrinter(PrinterDevice{QStringLiteral("A"), QString()}.toJson(), PrintType::label);
    // Each pair changes one id only, first the user, then the merchant, so a key that lacked
    // either of them would fail here.
    for (auto [uid, corp] : {std::pair<int64_t, int64_t>{8, 100}, {7, 200}}) {
        printLogin(uid, corp);
        EXPECT_EQ(PrintStorage::getPaperSize(), PaperSize::size58mm);
        EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::unit));
        EXPECT_TRUE(PrintStorage::getSettingPrinter(PrintType::label).isEmpty());
    }
    printLogin(7, 100);
    EXPECT_EQ(PrintStorage::getPaperSize(), PaperSize::size80mm);
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::label).name, QStringLiteral("A"));
}

TEST_F(PrintStorageTest, ReceiptAndLabelPrintersAreSeparate)
{
    PrintStorage::saveSettingPrinter(Json{{"name", "receipt"}, {"address", ""}}, PrintType::smallTicket);
    PrintStorage::saveSettingPrinter(Json{{"name", "label"}, {"address", ""}}, PrintType::label);
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::smallTicket).name, QStringLiteral("receipt"));
    EXPECT_EQ(PrintStorage::getSettingPrinter(PrintType::label).name, QStringLiteral("label"));
    // A mistyped stored value reads as no printer.
    PrintStorage::saveSettingPrinter(Json{{"name", 5}}, PrintType::label);
    // The bad record has replaced the one named "label". A name that is a number and an address
    // that is missing both read as empty text.
    const PrinterDevice d = PrintStorage::getSettingPrinter(PrintType::label);
    EXPECT_TRUE(d.isEmpty());
    EXPECT_EQ(d.address, QString());
}

TEST_F(PrintStorageTest, PaperTextsReadBackOrFallBack)
{
    // The raw key lets the test store texts that the setters would not write, such as "80" or
    // "60x40mm".
    const QString paperKey = Storage::storeKeyBind(QStringLiteral("paperSize"), true, true);
    const QString labelKey = Storage::storeKeyBind(QStringLiteral("labelpaperSize"), true, true);
    const struct {
        const char *text;
        PaperSize paper;
    } papers[] = {{"58mm", PaperSize::size58mm}, {"80mm", PaperSize::size80mm}, {"110mm", PaperSize::size110mm},
                  {"80", PaperSize::size58mm},   {"", PaperSize::size58mm}};
    // The text must match in full: "80" without its unit gives 58mm, not 80mm, and so does an
    // empty text.
    for (const auto &row : papers) {
        Storage::setString(paperKey, QString::fromLatin1(row.text));
        EXPECT_EQ(PrintStorage::getPaperSize(), row.paper) << row.text;
    }
    const struct {
        const char *text;
        LabelPaperSize paper;
        // The size in millimetres is not always the one in the text: "30*20mm" gives 30 by 22.
        QSizeF mm;
    } labels[] = {{"30*20mm", LabelPaperSize::size3020, {30, 22}}, {"40*30mm", LabelPaperSize::size4030, {40, 30}},
                  {"50*30mm", LabelPaperSize::size5030, {50, 30}}, {"60*40mm", LabelPaperSize::size6040, {60, 40}},
                  {"60x40mm", LabelPaperSize::size4030, {40, 30}}};
    // "60x40mm" has an x where the stored form has *, so it falls back to 40 by 30, the same as
    // for a new user.
    for (const auto &row : labels) {
        Storage::setString(labelKey, QString::fromLatin1(row.text));
        EXPECT_EQ(PrintStorage::getLabelPaperSize(), row.paper) << row.text;
        EXPECT_EQ(getSize(PrintStorage::getLabelPaperSize()), row.mm) << row.text;
    }
    for (PaperSize p : {PaperSize::size58mm, PaperSize::size80mm, PaperSize::size110mm}) {
        PrintStorage::savePaperSize(p);
        EXPECT_EQ(PrintStorage::getPaperSize(), p);
    }
    // This text carries the enum's name in front, unlike the printer keys, which end in the bare
    // "smallTicket".
    EXPECT_EQ(enumText(PrintType::label), QStringLiteral("PrintType.label"));
    EXPECT_EQ(printTypeNumber(PrintType::none), 99);
}

TEST_F(PrintStorageTest, BottomTextStoredEmptyStaysEmpty)
{
    PrintStorage::savePrintSetting(PrintContentKey::yj, QString());
    // An empty text that was stored differs from none stored: only the latter gives the default
    // greeting, so a user can print receipts without a bottom line.
    EXPECT_EQ(PrintStorage::getPrintSettingValue(), QString());
    // Text in yj does not make it a switch that is on; the entry still reads as off.
    EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::yj));
    PrintStorage::savePrintSetting(PrintContentKey::yj, QStringLiteral("再见"));
    EXPECT_EQ(PrintStorage::getPrintSettingValue(), QStringLiteral("再见"));
    // A switch write keeps the other entries of the content object.
    PrintStorage::savePrintSetting(PrintContentKey::labelHyj, true);
    EXPECT_EQ(PrintStorage::getPrintSettingValue(), QStringLiteral("再见"));
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::labelHyj));
}

TEST_F(PrintStorageTest, ServerRecordsReadLooselyAndReplaceTheSwitches)
{
    // One record with a number, a null, a text and missing members. Null and missing read as off,
    // while 1 and "no" read as on.
    const SmallTicketSetContent r = SmallTicketSetContent::fromJson(Json{{"unit", 1}, {"hy", nullptr}, {"czye", "no"}, {"dpdh", true}});
    EXPECT_TRUE(r.unit);
    EXPECT_FALSE(r.hy);
    EXPECT_TRUE(r.czye); // any value that is not a boolean counts as on
    EXPECT_FALSE(r.syjf);
    EXPECT_TRUE(r.dpdh);
    EXPECT_EQ(r.yj, QString());
    // Comparing the dumped text pins the order of the members as well as their values.
    EXPECT_EQ(r.toJson().dump(),
              R"({"unit":true,"hy":false,"czye":true,"syjf":false,"dpdz":false,"dpdh":true,"yj":""})");
    r.savePrintStorage();
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::unit));
    EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::hy));
    EXPECT_EQ(PrintStorage::getPrintSettingValue(), QString()); // no "yj": an empty bottom text replaces the default

    // Members that the record lacks become false, not their defaults: labelCode is on for a new
    // user but off once this record is saved.
    const LabelSetContent l = LabelSetContent::fromJson(Json{{"labelGoodsName", false}, {"labelHyj", "1"}});
    EXPECT_EQ(l.toJson().dump(), R"({"labelGoodsName":false,"labelLsj":false,"labelHyj":true,"labelCode":false,"labelColor":false,"labelSize":false})");
    l.savePrintStorage();
    EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::labelGoodsName));
    EXPECT_FALSE(PrintStorage::getPrintSetting(PrintContentKey::labelCode));
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::labelHyj));
    // Both records go into the same content map, so saving the label part must write its own
    // entries only.
    EXPECT_TRUE(PrintStorage::getPrintSetting(PrintContentKey::unit)); // the receipt switches stay

    // An array in place of an object gives a record with everything off instead of throwing.
    EXPECT_FALSE(SmallTicketSetContent::fromJson(Json::array()).unit);
    const PrintContentItem item(PrintContentKey::labelHyj, QStringLiteral("会员价"));
    EXPECT_TRUE(item.enabled);
    EXPECT_EQ(item.title, QStringLiteral("会员价"));
}

// The merchant's receipt record at sign-in replaces the bottom text: with its own text, or with
// an empty one when it carries none; either way a page made before is told.
TEST_F(PrintStorageTest, ServerReceiptRecordReplacesTheBottomText)
{
    // The rows cover a record without yj, with null, with unrelated members only, with an empty
    // text and with a real one. Only the last leaves a text; the others end in an empty one
    // whatever was stored.
    const struct {
        const char *record;
        QString stored; // before the record; empty: nothing stored
        QString after;
    } rows[] = {
        {R"({"unit":false,"hy":false})", QString(), QString()},
        {R"({"unit":false,"yj":null})", QStringLiteral("再见"), QString()},
        {R"({"title":"店","footer":"谢谢"})", QStringLiteral("再见"), QString()},
        {R"({"unit":true,"yj":""})", QStringLiteral("再见"), QString()},
        {R"({"unit":true,"yj":"欢迎再来"})", QString(), QStringLiteral("欢迎再来")},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.record);
        // Emptying the content map takes away the text of the row before, so that an empty
        // "stored" really means nothing stored.
        Storage::setMap(Storage::storeKeyBind(printCfgKeyText(PrintCfgKey::printContentSet), true, true), Json::object());
        if (!r.stored.isEmpty())
            PrintStorage::savePrintSetting(PrintContentKey::yj, r.stored);
        int told = 0;
        // Connected after the old text is saved, so only the signal from the record is counted.
        // Without a receiver object the lambda runs at once, inside the save, and told is final
        // when that returns.
        const QMetaObject::Connection c =
            QObject::connect(&PrintContentNotifier::instance(), &PrintContentNotifier::receiptContentStored, [&told] { ++told; });
        SmallTicketSetContent::fromJson(Json::parse(r.record)).savePrintStorage();
        // The lambda refers to this round's told, so it must be gone before the next round begins.
        QObject::disconnect(c);
        EXPECT_EQ(PrintStorage::getPrintSettingValue(), r.after);
        // One signal for the whole record, not one per entry, and it comes even when the new text
        // is empty.
        EXPECT_EQ(told, 1);
    }
}

TEST_F(PrintStorageTest, DeviceListKeyedByAddressAndFiltered)
{
    // The address is the key in the map, so a device without one is not stored.
    PrintStorage::saveSingleBoundedBluetoothDevice(PrinterDevice{QStringLiteral("nameless"), QString()});
    EXPECT_TRUE(Storage::getMap(Storage::storeKeyBind(QStringLiteral("bluetooths"), true, true)).empty());
    PrintStorage::saveSingleBoundedBluetoothDevice(PrinterDevice{QStringLiteral("P1"), QStringLiteral("AA")});
    PrintStorage::saveSingleBoundedBluetoothDevice(PrinterDevice{QString(), QStringLiteral("BB")});
    // The same address again replaces the entry: "P1" becomes "P1 new", and AA and BB make two
    // entries, not three.
    PrintStorage::saveSingleBoundedBluetoothDevice(PrinterDevice{QStringLiteral("P1 new"), QStringLiteral("AA")});
    const Json stored = Storage::getMap(Storage::storeKeyBind(QStringLiteral("bluetooths"), true, true));
    EXPECT_EQ(stored.size(), 2u); // the entry without a name stays stored
    // BB is left out on reading because it has no name. The result stays keyed by address.
    EXPECT_EQ(PrintStorage::getAllBoundedBlueDeviceList(), (Json{{"AA", {{"name", "P1 new"}, {"address", "AA"}}}}));
}

TEST_F(PrintStorageTest, BeforeTheStoreIsReadyDefaultsAndNoWrites)
{
    // Undoes the init() of SetUp(), so the saves below meet a store that is not ready. They must
    // pass without effect, and the getters must answer with defaults.
    Storage::resetForTest();
    PrintStorage::savePaperSize(PaperSize::size80mm);
    PrintStorage::savePrintCount(4);
    EXPECT_EQ(PrintStorage::getPaperSize(), PaperSize::size58mm);
    EXPECT_EQ(PrintStorage::getPrintCount(), 1);
    Storage::init();
    printLogin(7, 100);
    // The default again, now from a store that is ready: the early save was not held back and
    // written later for this user.
    EXPECT_EQ(PrintStorage::getPaperSize(), PaperSize::size58mm);
}

} // namespace
