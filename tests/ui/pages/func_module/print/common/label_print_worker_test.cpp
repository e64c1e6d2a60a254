/*
 * Checks label printing in three layers: the task body that getPrintParams builds from goods rows,
 * stored switches and paper; the reading of the finished task's reply by _readJob; and whole runs
 * through labelPrint. For the runs the local cloud answers the task, while two hooks stand in for
 * the printer, one giving its resolutions and one taking the job. Tests steer the hooks through
 * printerAnswers and dpi and look at sent, the cloud's requests and the toast. The runs are
 * asynchronous, so a test prepares the reply before calling labelPrint and then waits for a
 * visible result.
 */
#include "../print_fixture.h"

#include "api_center/api/print_api.h"
#include "bridge/work/bluetooth_printer_work.h"
#include "ui/pages/func_module/print/common/label_print_worker.h"
#include "ui/pages/func_module/print/common/windows_printer_helper.h"

#include <functional>

namespace {

using printtest::PrintFixture;

// Starts from an empty JSON object, so fields not set here have the values that parsing gives to
// missing keys. The SKU list is filled as soon as a colour or a size is given; without both, the
// body carries empty color and size texts.
ProductTransItem labelRow(const QString &name, const QString &unit = QString(), double retail = 5, double member = 4.5,
                          const QString &colour = QString(), const QString &size = QString())
{
    ProductTransItem row = ProductTransItem::fromJson(Json::object());
    row.name = name;
    row.unit_name = unit;
    row.bar_code = QStringLiteral("6901234567892");
    row.min_custom_prc1 = retail;
    row.min_custom_prc2 = member;
    if (!colour.isEmpty() || !size.isEmpty()) {
        SpecUnitSkuItem sku = SpecUnitSkuItem::fromJson(Json::object());
        sku.spec1st_name = QStringLiteral("颜色");
        sku.spec_detail1st_name = colour;
        sku.spec2nd_name = QStringLiteral("尺码");
        sku.spec_detail2nd_name = size;
        row.spec_unit_sku_list = {sku};
    }
    return row;
}

// Writes all six switches at each call, so no value from a previous table row can leak into the
// next. With lsj on and hyj off, the tests expect unify_prc among the fields and no member_prc.
void labelSwitches(bool name, bool lsj, bool hyj, bool code, bool color = true, bool size = true)
{
    PrintStorage::savePrintSetting(PrintContentKey::labelGoodsName, name);
    PrintStorage::savePrintSetting(PrintContentKey::labelLsj, lsj);
    PrintStorage::savePrintSetting(PrintContentKey::labelHyj, hyj);
    PrintStorage::savePrintSetting(PrintContentKey::labelCode, code);
    PrintStorage::savePrintSetting(PrintContentKey::labelColor, color);
    PrintStorage::savePrintSetting(PrintContentKey::labelSize, size);
}

// Keeps the order of the body, so comparing the result checks the order of the fields as well as
// which ones are there.
QStringList labelBindings(const Json &body)
{
    QStringList out;
    for (const Json &f : body["exist_fields"])
        out << QString::fromStdString(f["binding"].get<std::string>());
    return out;
}

// The empty address marks a system printer.
const PrinterDevice labelPrinter{QStringLiteral("标签机"), QString()};

class LabelPrintWorkerTest : public PrintFixture {
protected:
    // One call of the job hook, with its arguments as the worker passed them.
    struct SentJob {
        QString printer;
        QByteArray bytes;
        bool isPdf = false;
        int count = 0;
    };
    std::vector<SentJob> sent;
    // Read by the job hook when a job arrives: true reports success, false reports an offline
    // printer together with a reason.
    bool printerAnswers = true;
    // What the resolution hook answers; nullopt plays a printer that cannot be read. Offered 203
    // and 300, the worker puts 203 in the task body.
    std::optional<QList<int>> dpi = QList<int>{203, 300};

    void SetUp() override
    {
        PrintFixture::SetUp();
        // Polls the task status every 10 ms, so a run finishes quickly; TearDown ends this with
        // -1.
        PrintApi::setPollDelayForTest(0.01);
        // Both hooks call done before they return, so no printer delay enters the tests. They
        // capture this, which is why TearDown must restore the printer before the fixture goes
        // away.
        LabelPrintWorker::setPrinterForTest([this](const QString &, LabelPrintWorker::DpiDone done) { done(dpi); },
                                            [this](const QString &p, const QByteArray &b, bool pdf, int n,
                                                   LabelPrintWorker::JobDone done) {
                                                sent.push_back({p, b, pdf, n});
                                                done(printerAnswers, printerAnswers ? QString() : QStringLiteral("打印机脱机"));
                                            });
    }
    void TearDown() override
    {
        LabelPrintWorker::restorePrinter();
        PrintApi::setPollDelayForTest(-1);
        PrintFixture::TearDown();
    }
    // The job is dumped to text first: the cloud delivers data as a string that itself holds JSON,
    // and the worker has to parse it a second time. Status "1" is the finished task.
    void finishTaskWith(const Json &job)
    {
        cloud.setData(printtest::kPrintStatus, Json{{"status", "1"}, {"msg", ""}, {"data", job.dump()}});
    }
};

} // namespace

TEST_F(LabelPrintWorkerTest, BodyDescribesFieldsPrinterAndPaper)
{
    // No switch is saved here, so this shows the defaults: name, barcode and retail price are
    // listed in exist_fields. The member price is not, although its text still travels in base.
    // The three copies end up in print_num.
    const Json body = LabelPrintWorker::getPrintParams({labelRow(QStringLiteral("可口可乐"), QStringLiteral("瓶"))}, 3,
                                                       labelPrinter, QStringLiteral("203"));
    const Json expected = Json::parse(R"({
        "exist_fields": [
            {"binding": "product_name", "label": "商品名称", "placeholder": "商品名称", "has_permission": true},
            {"binding": "barcode", "label": "条形码", "placeholder": "条形码", "has_permission": true},
            {"binding": "unify_prc", "label": "零售价", "placeholder": "零售价", "has_permission": true}],
        "batches_info": [{"print_num": 3, "base": {"product_name": "可口可乐", "color": "", "size": "",
            "unify_prc": "5.00/瓶", "member_prc": "4.50/瓶", "barcode": "6901234567892", "barcode_height": 48}}],
        "printer_info": "{\"driver_name\":\"标签机\",\"dpi\":\"203\"}",
        "layout_type": "flow", "bill_type": "RETAIL_SPBQ", "paper_type": 9, "type": "command"})");
    // Compared as text, which is stricter than comparing values: a 3 sent as 3.0 would be equal as
    // a number but fails here.
    EXPECT_EQ(body.dump(), expected.dump());
}

TEST_F(LabelPrintWorkerTest, ColourAndSizeFollowIndustryAndSwitches)
{
    // With both switches on, the size is appended to the colour's text after two blanks and just
    // color is listed as a field, giving "红色  尺码:M". With one switch on, that field is listed
    // alone and the colour's text stays plain. The size text is "M" in all four rows.
    const struct {
        bool clothing;
        bool color;
        bool size;
        QStringList fields;
        const char *colorText;
        const char *sizeText;
    } rows[] = {
        {true, true, true, {"product_name", "color", "barcode", "unify_prc"}, "红色  尺码:M", "M"},
        {true, true, false, {"product_name", "color", "barcode", "unify_prc"}, "红色", "M"},
        {true, false, true, {"product_name", "size", "barcode", "unify_prc"}, "红色", "M"},
        // Elsewhere the switches count as off, while the SKU's names still travel.
        {false, true, true, {"product_name", "barcode", "unify_prc"}, "红色", "M"},
    };
    for (const auto &r : rows) {
        signIn(true, {}, r.clothing);
        labelSwitches(true, true, false, true, r.color, r.size);
        const Json body = LabelPrintWorker::getPrintParams(
            {labelRow(QStringLiteral("连衣裙"), QString(), 90, 80, QStringLiteral("红色"), QStringLiteral("M"))}, 1,
            labelPrinter, QString());
        const Json &base = body["batches_info"][0]["base"];
        EXPECT_EQ(labelBindings(body), r.fields) << r.clothing << r.color << r.size;
        EXPECT_EQ(QString::fromStdString(base["color"].get<std::string>()), QString::fromUtf8(r.colorText));
        EXPECT_EQ(QString::fromStdString(base["size"].get<std::string>()), QString::fromUtf8(r.sizeText));
    }
}

// The cloud turns these texts into label commands: control characters of the goods' own texts
// arrive as blanks, while the name keeps the line breaks the label's wrapping puts in.
// The body is JSON: the goods' texts travel in it as they are, control characters and all.
TEST_F(LabelPrintWorkerTest, TheGoodsTextsTravelAsTheyAre)
{
    signIn(true, {}, true);
    // Size is off so that the colour text is compared alone; with both on, the size would be
    // joined to it.
    labelSwitches(true, true, true, true, true, false);
    const QString esc = QString::fromLatin1("\x1b");
    ProductTransItem row = labelRow(QStringLiteral("可乐") + esc + QStringLiteral("p"), QStringLiteral("瓶") + QChar(0x1d), 5, 4.5,
                                    QStringLiteral("红\r色"), QStringLiteral("M\x01"));
    row.bar_code = QStringLiteral("690\n1234");
    // Copied rather than bound to a reference: the body is a temporary that ends with this
    // statement, and a reference into it would dangle.
    const Json base = LabelPrintWorker::getPrintParams({row}, 1, labelPrinter, QString())["batches_info"][0]["base"];
    EXPECT_EQ(QString::fromStdString(base["product_name"].get<std::string>()), QStringLiteral("可乐") + esc + QStringLiteral("p"));
    EXPECT_EQ(QString::fromStdString(base["color"].get<std::string>()), QStringLiteral("红\r色"));
    EXPECT_EQ(QString::fromStdString(base["size"].get<std::string>()), QStringLiteral("M\x01"));
    // The price gets two decimals, a slash and the unit, so 5 becomes "5.00/" and the unit's
    // control character stays at the end.
    EXPECT_EQ(QString::fromStdString(base["unify_prc"].get<std::string>()), QStringLiteral("5.00/瓶") + QChar(0x1d));
    EXPECT_EQ(QString::fromStdString(base["barcode"].get<std::string>()), QStringLiteral("690\n1234"));
}

// A goods text of megabytes (or of only line breaks or control bytes) makes a task body of a few
// kilobytes: the name keeps the lines the label has room for, as an ordinary name does, and every
// other text is cut with "…".
TEST_F(LabelPrintWorkerTest, HugeGoodsTextsMakeABoundedBody)
{
    // About a million UTF-16 units each; this character takes three bytes in UTF-8, so one such
    // text alone would be some 3 MB.
    const QString huge(1 << 20, QChar(0x6536));
    const QString breaks(1 << 20, QLatin1Char('\n'));
    const QString controls(1 << 20, QChar(0x1b));
    // A name line has room for 11 wide characters or 22 narrow ones, and line breaks and control
    // characters count as narrow. The two allowed lines are therefore 11 + 11 or 22 + 22
    // characters with one break between them. The other texts keep 255 characters plus the
    // ellipsis. For the unit the limit applies before the price is put in front, so "5.00/" comes
    // on top of the 256.
    const struct {
        const char *what;
        std::function<void(ProductTransItem &)> make;
        const char *key;
        QString expected;
    } cases[] = {
        {"name", [&](ProductTransItem &r) { r.name = huge; }, "product_name",
         QString(11, QChar(0x6536)) + "\n" + QString(11, QChar(0x6536))},
        {"name of line breaks", [&](ProductTransItem &r) { r.name = breaks; }, "product_name",
         QString(22, QLatin1Char('\n')) + "\n" + QString(22, QLatin1Char('\n'))},
        {"name of control bytes", [&](ProductTransItem &r) { r.name = controls; }, "product_name",
         QString(22, QChar(0x1b)) + "\n" + QString(22, QChar(0x1b))},
        {"colour", [&](ProductTransItem &r) { r.spec_unit_sku_list[0].spec_detail1st_name = huge; }, "color",
         QString(255, QChar(0x6536)) + QChar(0x2026)},
        {"size", [&](ProductTransItem &r) { r.spec_unit_sku_list[0].spec_detail2nd_name = huge; }, "size",
         QString(255, QChar(0x6536)) + QChar(0x2026)},
        {"unit", [&](ProductTransItem &r) { r.unit_name = huge; }, "unify_prc",
         QStringLiteral("5.00/") + QString(255, QChar(0x6536)) + QChar(0x2026)},
        {"barcode", [&](ProductTransItem &r) { r.bar_code = QString(1 << 20, QLatin1Char('6')); }, "barcode",
         QString(255, QLatin1Char('6')) + QChar(0x2026)},
    };
    signIn(true, {}, true);
    labelSwitches(true, true, false, true, true, false); // two name lines; the colour alone
    for (const auto &c : cases) {
        // Colour and size are given here so that the SKU list has an entry: two of the cases write
        // to its element 0.
        ProductTransItem row =
            labelRow(QStringLiteral("连衣裙"), QStringLiteral("件"), 5, 4.5, QStringLiteral("红色"), QStringLiteral("M"));
        c.make(row);
        const Json body = LabelPrintWorker::getPrintParams({row, row}, 1, labelPrinter, QString());
        // An ordinary body of two labels is under a kilobyte.
        EXPECT_LT(body.dump().size(), 8u * 1024) << c.what;
        // Looks at the second label, to show that the cut applies beyond the first row. The size
        // limit leaves ample room: a cut text of 256 three-byte characters is 768 bytes, or 1536
        // for both labels.
        EXPECT_EQ(QString::fromStdString(body["batches_info"][1]["base"][c.key].get<std::string>()), c.expected) << c.what;
    }
}

TEST_F(LabelPrintWorkerTest, NameLinesAndBarcodeHeightFollowPaperAndPrices)
{
    const QString twoLines = QStringLiteral("一二三四五六七八九十甲乙丙丁"); // 14 units: 2 lines at 11
    // On size4030 the expected height follows the name lines plus the price lines: three give 48,
    // four give 42 and five give 30. The 14-character name with both prices and no code makes 2 +
    // 2 = 4 lines, so 42. With the code on, the name may use one line, 1 + 2 = 3, so 48. The
    // smaller size3020 already drops to 35 at one name line and one price.
    const struct {
        LabelPaperSize paper;
        bool lsj;
        bool hyj;
        bool code;
        QString name;
        int maxLines;
        int barcodeHeight;
    } rows[] = {
        {LabelPaperSize::size3020, false, false, true, QStringLiteral("可乐"), 3, 48},
        {LabelPaperSize::size3020, true, false, true, QStringLiteral("可乐"), 2, 35},
        {LabelPaperSize::size4030, true, true, false, twoLines, 3, 42},
        {LabelPaperSize::size4030, true, true, true, twoLines, 1, 48},
        {LabelPaperSize::size6040, true, true, true, twoLines, 2, 48},
        {LabelPaperSize::size4030, true, false, true, twoLines, 2, 48},
        // Three name lines and both prices: five lines leave the barcode its smallest height.
        {LabelPaperSize::size4030, true, true, false, QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉"), 3, 30},
        // Two full name lines split again: the break starts the second, whose last unit makes a
        // third; with both prices five lines.
        {LabelPaperSize::size4030, true, true, false, QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑"), 3, 30},
        {LabelPaperSize::size4030, true, false, false, QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑"), 3, 42},
    };
    for (const auto &r : rows) {
        // Paper and switches must be stored before the calls below: getNameMaxLinesLabel takes no
        // arguments and reads both from storage, and getPrintParams depends on them too.
        PrintStorage::saveLabelPaperSize(r.paper);
        labelSwitches(true, r.lsj, r.hyj, r.code);
        EXPECT_EQ(LabelPrintWorker::getNameMaxLinesLabel(), r.maxLines) << labelPaperSizeText(r.paper).toStdString() << r.lsj << r.hyj;
        const Json body = LabelPrintWorker::getPrintParams({labelRow(r.name)}, 1, labelPrinter, QString());
        EXPECT_EQ(body["batches_info"][0]["base"]["barcode_height"].get<int>(), r.barcodeHeight)
            << labelPaperSizeText(r.paper).toStdString() << " " << r.name.toStdString();
        EXPECT_EQ(body["paper_type"].get<int>(), LabelPrintWorker::paperType(r.paper));
    }
}

TEST_F(LabelPrintWorkerTest, ReplyGivesAPdfRawBytesOrNothing)
{
    // The data must be a text holding a JSON object. A non-empty printData wins over buffer and is
    // decoded from base64 as a PDF; an empty one falls through to buffer, whose numbers become one
    // byte each, zero included. An empty buffer is a readable job with no bytes, while having
    // neither key is an error, as is one element that is not a number.
    const struct {
        const char *name;
        Json result;
        bool ok;
        QByteArray bytes;
        bool isPdf;
    } rows[] = {
        {"pdf", Json{{"data", R"({"printData":"JVBERi0xLjQK"})"}}, true, QByteArray("%PDF-1.4\n"), true},
        {"pdf before buffer", Json{{"data", R"({"printData":"JVBERi0xLjQK","buffer":[1]})"}}, true, QByteArray("%PDF-1.4\n"), true},
        {"empty printData, buffer", Json{{"data", R"({"printData":"","buffer":[27,64,0,255]})"}}, true, QByteArray::fromHex("1b4000ff"), false},
        {"empty buffer", Json{{"data", R"({"buffer":[]})"}}, true, QByteArray(), false},
        {"text in buffer", Json{{"data", R"({"buffer":[27,"a"]})"}}, false, {}, false},
        {"buffer not a list", Json{{"data", R"({"buffer":"1b40"})"}}, false, {}, false},
        {"data not json", Json{{"data", "<html>"}}, false, {}, false},
        {"data a map, not a text", Json{{"data", Json{{"buffer", Json::array({27})}}}}, false, {}, false},
        {"data a list", Json{{"data", "[1,2]"}}, false, {}, false},
        {"nothing to print", Json{{"data", R"({"content":"x"})"}}, false, {}, false},
        {"no data", Json::object(), false, {}, false},
    };
    for (const auto &r : rows) {
        QString error;
        const auto job = LabelPrintWorker::_readJob(r.result, &error);
        ASSERT_EQ(job.has_value(), r.ok) << r.name;
        if (job) {
            EXPECT_EQ(job->bytes, r.bytes) << r.name;
            EXPECT_EQ(job->isPdf, r.isPdf) << r.name;
        } else {
            // A reply that cannot be read must also give its reason, since the caller gets no job
            // to explain the failure.
            EXPECT_FALSE(error.isEmpty()) << r.name;
        }
    }
}

// An empty buffer reaches the printer helper, which says there is nothing to send.
TEST_F(LabelPrintWorkerTest, AnEmptyBufferIsToldByThePrinterHelper)
{
    // Replaces the job hook from SetUp; the resolution hook answers as before. The printer name is
    // not passed on, so the helper looks it up itself, and the empty error text means the expected
    // toast has to come from the helper.
    LabelPrintWorker::setPrinterForTest([this](const QString &, LabelPrintWorker::DpiDone done) { done(dpi); },
                                        [](const QString &, const QByteArray &b, bool pdf, int n, LabelPrintWorker::JobDone done) {
                                            // The real road: the helper checks printer and content first.
                                            WindowsPrinterHelper::printReceipt(b, [done](bool ok) { done(ok, QString()); }, false, pdf, n);
                                        });
    // Without a bound label printer the run would end by asking for one and would not reach the
    // content check.
    PrintStorage::saveSettingPrinter(labelPrinter.toJson(), PrintType::label);
    finishTaskWith(Json{{"buffer", Json::array()}});
    LabelPrintWorker::labelPrint({labelRow(QStringLiteral("可口可乐"))}, 1);
    EXPECT_TRUE(waitToast(QStringLiteral("发送打印机内容为空！")));
}

TEST_F(LabelPrintWorkerTest, FinishedTaskPrintsOnTheBoundLabelPrinter)
{
    PrintStorage::saveSettingPrinter(labelPrinter.toJson(), PrintType::label);
    finishTaskWith(Json{{"printData", "JVBERi0xLjQK"}});
    LabelPrintWorker::labelPrint({labelRow(QStringLiteral("可口可乐"))}, 3);
    // An ASSERT, because the lines below index sent[0].
    ASSERT_TRUE(testkit::waitUntil([&] { return !sent.empty(); }));
    EXPECT_EQ(sent[0].printer, labelPrinter.name);
    EXPECT_TRUE(sent[0].isPdf);
    EXPECT_EQ(sent[0].count, 3); // a PDF prints once per copy
    EXPECT_EQ(sent[0].bytes, QByteArray("%PDF-1.4\n"));
    const Json body = cloud.lastRequest(printtest::kPrintTask)->json();
    // The printer description is a JSON text inside the JSON body, so its quotes are part of the
    // compared string.
    EXPECT_EQ(body["printer_info"], "{\"driver_name\":\"标签机\",\"dpi\":\"203\"}");

    // The wait below would otherwise end at once on the PDF job, which is still sent[0].
    sent.clear();
    finishTaskWith(Json{{"buffer", Json::array({27, 64})}});
    // The same three copies as before, but the hook is told 1: the number went to the cloud in
    // print_num, and sending the bytes three times would give nine labels.
    LabelPrintWorker::labelPrint({labelRow(QStringLiteral("雪碧"))}, 3);
    ASSERT_TRUE(testkit::waitUntil([&] { return !sent.empty(); }));
    EXPECT_FALSE(sent[0].isPdf);
    EXPECT_EQ(sent[0].count, 1); // raw bytes carry their own copies
    EXPECT_EQ(sent[0].bytes, QByteArray::fromHex("1b40"));
}

TEST_F(LabelPrintWorkerTest, CloudAndPrinterFailuresSayWhyAnUnusableJobOrPrinterEndsSilently)
{
    PrintStorage::saveSettingPrinter(labelPrinter.toJson(), PrintType::label);
    // The reasons go to the console log only: catch its lines for as long as the test runs.
    auto logs = std::make_shared<QStringList>();
    // The member initialiser stores the old console setting before the constructor body switches
    // it on. The destructor removes the sink and puts the setting back, also when an assertion
    // ends the test early. The sink shares ownership of the list, so a line cannot land in a
    // destroyed one.
    struct ConsoleCatch {
        bool was = MineLogUtil::consoleEnabled();
        explicit ConsoleCatch(std::shared_ptr<QStringList> into)
        {
            MineLogUtil::setConsoleEnabled(true);
            MineLogUtil::setConsoleSink([into](const QString &l) { *into << l; });
        }
        ~ConsoleCatch()
        {
            MineLogUtil::setConsoleSink({});
            MineLogUtil::setConsoleEnabled(was);
        }
    } caught(logs);
    // Waits for a line containing part. In the silent cases this is the one sign that the run has
    // come to its end.
    const auto logged = [logs](const QString &part) {
        return testkit::waitUntil([&] { return !logs->filter(part).isEmpty(); });
    };

    // The printer refuses the job.
    printerAnswers = false;
    finishTaskWith(Json{{"buffer", Json::array({27, 64})}});
    LabelPrintWorker::labelPrint({labelRow(QStringLiteral("可口可乐"))}, 1);
    EXPECT_TRUE(waitToast(QStringLiteral("打印机脱机")));
    // Turned back after the toast was seen, because the hook reads the flag when the job arrives
    // and not when labelPrint is called.
    printerAnswers = true;

    // The cloud gives up on the task.
    cloud.setData(printtest::kPrintStatus, Json{{"status", "2"}, {"msg", "排版失败"}});
    LabelPrintWorker::labelPrint({labelRow(QStringLiteral("可口可乐"))}, 1);
    EXPECT_TRUE(waitToast(QStringLiteral("排版失败")));

    // Replies with nothing printable or bytes that are no bytes: nothing is sent, nothing is said.
    const Json unusable[] = {Json{{"content", "x"}}, Json{{"buffer", Json::array({27, "a"})}}};
    for (const Json &job : unusable) {
        sent.clear();
        logs->clear();
        // Removes the toast of the previous run; otherwise the check for an empty toast would find
        // the old text.
        LoadingManager::dismiss();
        finishTaskWith(job);
        LabelPrintWorker::labelPrint({labelRow(QStringLiteral("可口可乐"))}, 1);
        // Has to come before the two checks for silence: until the run has ended, no toast and no
        // job would be true of a working run as well.
        EXPECT_TRUE(logged(QStringLiteral("标签打印数据有误"))) << job.dump();
        EXPECT_EQ(toast(), QString()) << job.dump();
        EXPECT_TRUE(sent.empty()) << job.dump();
    }

    // An unreadable printer: nothing is posted and nothing is said.
    logs->clear();
    LoadingManager::dismiss();
    dpi = std::nullopt;
    // Earlier runs in this test have posted tasks, so the check compares with the count taken here
    // and not with zero.
    const size_t posted = count(printtest::kPrintTask);
    LabelPrintWorker::labelPrint({labelRow(QStringLiteral("可口可乐"))}, 1);
    EXPECT_TRUE(logged(QStringLiteral("无法读取打印机")));
    EXPECT_EQ(toast(), QString());
    EXPECT_EQ(count(printtest::kPrintTask), posted);
    EXPECT_TRUE(sent.empty());
}

TEST_F(LabelPrintWorkerTest, WithoutBoundPrinterTheTaskEndsInAskingForOne)
{
    finishTaskWith(Json{{"buffer", Json::array({27, 64})}});
    LabelPrintWorker::labelPrint({labelRow(QStringLiteral("可口可乐"))}, 1);
    EXPECT_TRUE(waitToast(QStringLiteral("请选择打印机")));
    // The task is posted although no printer is bound: the printer is looked for after the cloud
    // has answered.
    EXPECT_EQ(count(printtest::kPrintTask), 1u);
    EXPECT_TRUE(sent.empty());

    // The printer is asked for when the answer comes: one let go meanwhile (a sign-out) prints nothing.
    LoadingManager::dismiss();
    PrintStorage::saveSettingPrinter(labelPrinter.toJson(), PrintType::label);
    // Holds the answer back for 300 ms, which opens a gap between the request and the reply in
    // which the printer can be dropped.
    cloud.setDelay(printtest::kPrintTask, 300);
    LabelPrintWorker::labelPrint({labelRow(QStringLiteral("可口可乐"))}, 1);
    // The second request counts from the start of the test, the first being the run above. Waiting
    // for it makes sure the printer is dropped after the task went out.
    ASSERT_TRUE(testkit::waitRequests(cloud, printtest::kPrintTask, 2, 5000, 40));
    IBluetoothPrinterWork().autoDisConnect();
    // The same words as in the first run, whose toast was dismissed beforehand so that it cannot
    // satisfy this wait.
    EXPECT_TRUE(waitToast(QStringLiteral("请选择打印机")));
    EXPECT_TRUE(sent.empty());
}
