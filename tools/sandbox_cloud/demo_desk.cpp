// The demo shop's help desk and file centre. The customer-service configuration carries the
// hotline, the online consultation and the help centre, whose pages this sandbox serves itself, so
// the demo never sends the clerk to an address that does not exist. Every export the clerk starts
// becomes a task of the file centre with a file this sandbox serves.
#include "demo_data.h"
#include "json_read.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace sandbox {

namespace {

// Anything that is not a string, null included, reads as empty text, so a code or date sent as a
// number does not come through as its digits.
std::string deskText(const Json &v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// Unlike rptInt in the reports, this reads a number written as text as 0. A fraction is rounded
// with halves going away from zero, so 2.5 gives 3.
int64_t deskInt(const Json &v)
{
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number())
        return int64_t(std::llround(v.get<double>()));
    return 0;
}

double deskNum(const Json &v) { return v.is_number() ? v.get<double>() : 0.0; }

// Formats the shop's clock as local time. The result must fit the buffer with its terminator,
// because strftime leaves the buffer's content undefined when it does not; the longest format in
// use here needs 19 characters.
std::string deskTime(const char *format)
{
    const std::time_t t = DemoData::now();
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string deskMoney(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string &s)
{
    if (s.find_first_of(",\"\n\r") == std::string::npos)
        return s;
    std::string out = "\"";
    // Each inner quote is doubled so a reader does not take it for the end of the field: a"b
    // becomes "a""b".
    for (char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// These paths are used twice, to mount the page and, behind selfUrl(), as the link in the
// configuration. Both uses must keep the same constant or the link leads nowhere.
const char *const kHelpPage = "/demo/help/index.html";
const char *const kConsultPage = "/demo/kefu/index.html";
const char *const kFilesPrefix = "/demo/files/";

// Title and body go into the markup as they are, so both must already be valid HTML.
std::string deskPage(const std::string &title, const std::string &body)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{font-family:sans-serif;margin:40px;color:#333}h1{font-size:22px}"
           "li{margin:6px 0}</style></head><body><h1>" +
           title + "</h1>" + body + "</body></html>\n";
}

} // namespace

// Ties each request path to the member that answers it. Assigning to a path that is already in the
// table replaces its handler.
void DemoData::addDeskHandlers()
{
    _handlers["/v1/system/config/global/query/bykey"] = &DemoData::helpConfig;
    _handlers["/v1/bill/export/retail/sale"] = &DemoData::exportSaleList;
    _handlers["/v1/bill/export/sale/retail/statistics/list"] = &DemoData::exportSaleReport;
    _handlers["/v1/report/export/sale/statistics/product"] = &DemoData::exportProductReport;
    _handlers["/v1/baseinfo/export/product/stock"] = &DemoData::exportStockReport;
    _handlers["/v1/report/export/stock/statistic/qty"] = &DemoData::exportStockFlow;
    _handlers["/v1/report/export/fund/retail/flow"] = &DemoData::exportFundReport;
    _handlers["/v1/baseinfo/export/product/import"] = &DemoData::exportProductTemplate;
    _handlers["/v1/baseinfo/filecenter/query/list"] = &DemoData::fileCenterList;
    _handlers["/v1/baseinfo/filecenter/query/by/ids"] = &DemoData::fileCenterByIds;
}

void DemoData::installDeskPages(SandboxCloud &cloud)
{
    // The pointer is kept for later exports, so the cloud must stay alive as long as this object
    // may use it. Before this call startExport still records tasks, but serves no file for them,
    // and selfUrl falls back to a plain local address.
    _cloud = &cloud;
    Behaviour help;
    help.contentType = "text/html; charset=utf-8";
    help.rawBody = deskPage("帮助中心", "<p>演示店铺的使用帮助。</p><ul><li>收银：扫码或点选商品，按 Enter 收款。</li>"
                                        "<li>挂单：F4 挂单，再按 F4 取单。</li><li>会员：F2 选择会员。</li>"
                                        "<li>导出：订单页的“导出”，导出的文件在“导出记录”中下载。</li></ul>");
    cloud.setBehaviour(kHelpPage, help);
    // Copying the help page carries its content type over; only the body is replaced.
    Behaviour consult = help;
    consult.rawBody = deskPage("在线咨询", "<p>演示环境没有真人客服。请拨打客服热线 400-820-6688（工作日 9:00-18:00）。</p>");
    cloud.setBehaviour(kConsultPage, consult);
}

std::string DemoData::selfUrl() const { return _cloud ? _cloud->baseUrl() : std::string("http://127.0.0.1"); }

Json DemoData::helpConfig(const Json &body)
{
    if (deskText(jsonField(body, "config_key")) != "retail_salesperson_contact")
        return nullptr; // other keys answer from their samples
    const std::string base = selfUrl();
    const Json items = Json::array({
        {{"type", 1}, {"title", "官方客服"}, {"content", "工作日 9:00-18:00"}, {"after_tel", "400-820-6688"}},
        {{"type", 3},
         {"title", "微信客服"},
         {"content", "工作日 9:00-18:00 在线解答"},
         {"after_vip_pc_url", base + kConsultPage}},
        {{"type", 4}, {"title", "帮助中心"}, {"url", base + kHelpPage}},
    });
    // The items travel as JSON text inside a string field, not as a nested array, so the receiver
    // has to parse config_value a second time.
    return SandboxCloud::ok(Json{{"config_key", "retail_salesperson_contact"}, {"config_value", items.dump()}});
}

// The common end of all exports: it mounts the finished CSV under its own path and enters a task
// for it. The file is built within the same call, so the task starts at 100 percent and no later
// step updates it. The caller gets only the id and finds the rest through the file centre queries.
Json DemoData::startExport(int64_t modelType, int64_t contentType, const std::string &title, std::string csv)
{
    const int64_t id = _nextFileTaskId++;
    const std::string name = title + "_" + deskTime("%Y%m%d");
    // The id forms a folder of its own, because two exports with one title on the same day get the
    // same file name. Without it the second would take over the first one's path.
    const std::string path = std::string(kFilesPrefix) + std::to_string(id) + "/" + name + ".csv";
    // A spreadsheet program takes the byte-order mark for UTF-8.
    csv.insert(0, "\xEF\xBB\xBF");
    // Taken after the byte-order mark is added and before the text is moved away, so file_size
    // counts the three mark bytes and matches what is served.
    const size_t size = csv.size();
    if (_cloud) {
        Behaviour file;
        file.rawBody = std::move(csv);
        file.contentType = "text/csv; charset=utf-8";
        _cloud->setBehaviour(path, file);
    }
    const std::string at = deskTime("%Y-%m-%d %H:%M:%S");
    // The cloud names the task without the file's type; the file itself carries it.
    _fileTasks.push_back(Json{{"id", id},
                              {"file_name", name},
                              {"file_extension", "csv"},
                              {"file_size", int64_t(size)},
                              {"model_type", modelType},
                              {"file_content_type", contentType},
                              {"file_path", selfUrl() + path},
                              {"task_progress", 100},
                              {"processing_status", 2},
                              {"processing_desc", ""},
                              {"status", 1},
                              {"creator", "店长"},
                              {"create_at", at},
                              {"revise_at", at},
                              {"file_generation_time", at},
                              {"file_desc", title + "导出"}});
    return SandboxCloud::ok(Json{{"id", id}});
}

Json DemoData::exportSaleList(const Json &body)
{
    // Cutting to ten characters drops a time of day, so the bounds and the bill date compare as
    // plain year-month-day text, whose order is the calendar order.
    const std::string start = deskText(jsonField(body, "start_date")).substr(0, 10);
    const std::string end = deskText(jsonField(body, "end_date")).substr(0, 10);
    std::string csv = "单据编号,单据日期,类型,客户,金额,状态\n";
    for (const Json &bill : _bills) {
        const Json &b = bill["base"];
        const std::string date = deskText(jsonField(b, "bill_date")).substr(0, 10);
        // Both ends are inclusive and an empty bound is open. A bill without a date sorts before
        // any start, so it drops out as soon as a start is given.
        if ((!start.empty() && date < start) || (!end.empty() && date > end))
            continue;
        // Returns and voided bills stay in the export and are told apart by their labels, whereas
        // the reports leave voided bills out. The amount keeps its stored sign.
        csv += csvField(deskText(jsonField(b, "code"))) + "," + csvField(deskText(jsonField(b, "create_at"))) + "," +
               (deskText(jsonField(b, "type")) == "RETURN" ? "退货" : "销售") + "," +
               csvField(deskText(jsonField(b, "company_name"))) + "," + deskMoney(deskNum(jsonField(b, "total_amt"))) + "," +
               (deskText(jsonField(b, "status")) == "INVALID" ? "已作废" : "正常") + "\n";
    }
    // The two numbers are stored on the task as model_type and file_content_type, the fields by
    // which fileCenterList filters.
    return startExport(35, 1, "销售单据", std::move(csv));
}

Json DemoData::exportSaleReport(const Json &) { return startExport(36, 1, "销售报表", "日期,销售额\n"); }
Json DemoData::exportProductReport(const Json &) { return startExport(5, 5, "商品销售统计", "商品名称,销售数量,销售额\n"); }

Json DemoData::exportStockReport(const Json &)
{
    std::string csv = "商品名称,条码,库存\n";
    for (const Goods &g : _goods) {
        char qty[32];
        // This format drops trailing zeros, so 3 prints as 3 and 2.50 as 2.5, with at most six
        // significant digits.
        std::snprintf(qty, sizeof qty, "%g", g.stock);
        // The bar code is that of the first unit; goods without units get an empty field so the
        // columns stay aligned.
        csv += csvField(g.name) + "," + csvField(g.units.empty() ? std::string() : g.units[0].barCode) + "," + qty + "\n";
    }
    return startExport(9, 1, "库存报表", std::move(csv));
}

Json DemoData::exportStockFlow(const Json &) { return startExport(3, 3, "库存流水", "日期,商品名称,变动数量\n"); }
Json DemoData::exportFundReport(const Json &) { return startExport(37, 1, "资金流水", "日期,账户,金额\n"); }
Json DemoData::exportProductTemplate(const Json &)
{
    return startExport(33, 5, "商品导入模板", "商品名称,条码,分类,单位,零售价,会员价,进货价,初始库存\n");
}

Json DemoData::fileCenterList(const Json &body)
{
    // Zero, which is also what a missing field gives, means no filter for both type fields. The
    // request calls the second one content_type, while the task holds it as file_content_type.
    const int64_t model = deskInt(jsonField(body, "model_type"));
    const int64_t content = deskInt(jsonField(body, "content_type"));
    const int64_t pageNum = std::max<int64_t>(1, deskInt(jsonField(body, "page_num")));
    const int64_t pageSize = std::max<int64_t>(1, deskInt(jsonField(body, "page_size")));
    // Pointers into the task list avoid copying tasks that fall outside the page. They hold only
    // while no task is added, which is the case until this method returns.
    std::vector<const Json *> hits;
    for (auto it = _fileTasks.rbegin(); it != _fileTasks.rend(); ++it) // newest first
        if ((model == 0 || deskInt((*it)["model_type"]) == model) &&
            (content == 0 || deskInt((*it)["file_content_type"]) == content))
            hits.push_back(&*it);
    Json list = Json::array();
    // Page 2 with a size of 10 takes hits 10 to 19. A page past the end gives an empty list, while
    // the total still counts all hits.
    for (int64_t i = (pageNum - 1) * pageSize; i < int64_t(hits.size()) && i < pageNum * pageSize; ++i)
        list.push_back(*hits[size_t(i)]);
    return SandboxCloud::ok(Json{{"list", list}, {"total", int64_t(hits.size())}});
}

Json DemoData::fileCenterByIds(const Json &body)
{
    Json list = Json::array();
    const Json &ids = jsonField(body, "ids");
    // The answer follows the order of the requested ids. An unknown id is passed over, an id asked
    // for twice gives its task twice, and anything but an array gives an empty list.
    if (ids.is_array())
        for (const Json &id : ids)
            for (const Json &task : _fileTasks)
                if (deskInt(task["id"]) == deskInt(id))
                    list.push_back(task);
    return SandboxCloud::ok(Json{{"list", list}});
}

// The goods cost that came back with the returns of a sale, always positive.
double DemoData::returnedCostOn(int64_t saleId) const
{
    double sum = 0;
    for (const Json &bill : _bills) {
        const Json &b = bill["base"];
        // A return counts through its link to the sale, whatever its date. A voided return is left
        // out because it no longer takes goods back.
        if (deskText(jsonField(b, "type")) != "RETURN" || deskText(jsonField(b, "status")) == "INVALID" ||
            deskInt(jsonField(b, "bind_sale_id")) != saleId)
            continue;
        for (const auto &l : bill["items"])
            sum += lineCost(l);
    }
    // The sum is left unrounded; reportSaleOrders rounds once, after taking it from the sale's
    // cost.
    return sum;
}

} // namespace sandbox
