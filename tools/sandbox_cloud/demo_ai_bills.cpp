// AI recognition of purchase bills for the demo shop: a bill picture reads as a fixed table, an
// order text is split into lines, and matching runs as a task that answers "running" once and
// then "done" with the lines matched against the demo goods by name.
#include "demo_data.h"
#include "json_read.h"

#include <cmath>
#include <sstream>

namespace sandbox {

namespace {

// Accepts a field that arrives as a string or as a number, so 24 and "24" read the same. Null,
// booleans, arrays and objects give an empty text, which the callers treat like a field that was
// not sent.
std::string aiBillText(const Json &v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<int64_t>());
    if (v.is_number())
        return v.dump();
    return {};
}

// Reads the number a text starts with and ignores what follows: "24瓶" gives 24 and "1.70" gives
// 1.7. An empty cell or a text that starts with a word counts as 0.
double aiBillNum(const std::string &s)
{
    char *end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    return end != s.c_str() ? d : 0.0;
}

// Also removes the "\r" that getline leaves behind on a text with Windows line ends. A text of
// blanks alone gives "", which lets aiBillTextRows skip it.
std::string aiBillTrim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The values stay texts even for quantity and price, since aiMatchProducts reads them back through
// aiBillText and aiBillNum and an empty text can still say "not given".
Json aiBillFormRow(const std::string &name, const std::string &qty, const std::string &unit, const std::string &price,
                   const std::string &amount)
{
    return Json{{"product_name", name}, {"qty", qty}, {"unit_name", unit}, {"price", price}, {"amount", amount}};
}

// One order line such as "可乐3" or "矿泉水 24瓶": the name up to the first digit, the number,
// then the unit.
Json aiBillParseLine(const std::string &line)
{
    // Without a digit the position is npos, so the whole line becomes the name and quantity and
    // unit stay empty. A line that starts with a digit gets an empty name, and aiBillTextRows
    // drops it.
    size_t digit = line.find_first_of("0123456789");
    std::string name = aiBillTrim(line.substr(0, digit));
    std::string qty, unit;
    if (digit != std::string::npos) {
        // The number runs over digits and dots. In "矿泉水 24瓶" it starts at "2" and ends before "瓶",
        // so the quantity is "24" and the unit "瓶"; in "可乐3" it reaches the end of the line and
        // there is no unit.
        size_t end = line.find_first_not_of("0123456789.", digit);
        qty = line.substr(digit, end == std::string::npos ? std::string::npos : end - digit);
        if (end != std::string::npos)
            unit = aiBillTrim(line.substr(end));
    }
    return aiBillFormRow(name, qty, unit, "", "");
}

// The order lines of a pasted text, one goods per line or per comma-separated part.
Json aiBillTextRows(const Json &body)
{
    Json rows = Json::array();
    std::stringstream ss(aiBillText(jsonField(body, "text")));
    std::string line;
    while (std::getline(ss, line)) {
        size_t start = 0;
        // The bound includes line.size() on purpose: after a trailing comma start equals the size,
        // where substr still works and gives an empty part. "可乐3,矿泉水 24瓶" gives two rows.
        while (start <= line.size()) {
            size_t comma = line.find_first_of(",;", start);
            const std::string part = aiBillTrim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (!part.empty()) {
                Json row = aiBillParseLine(part);
                if (!aiBillText(row["product_name"]).empty())
                    rows.push_back(row);
            }
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    return rows;
}

} // namespace

// Must run before install, which registers a cloud handler for the paths that are in _handlers at
// that moment.
void DemoData::addAiBillHandlers()
{
    _handlers["/v1/info/recognition/by/text/v2"] = &DemoData::aiRecognizeText;
    _handlers["/v1/info/recognition/by/text"] = &DemoData::aiRecognizeTextMatched;
    _handlers["/v1/info/recognition/by/common/pic"] = &DemoData::aiRecognizePicture;
    _handlers["/v1/info/recognition/by/pic"] = &DemoData::aiRecognizeBillPicture;
    _handlers["/v1/info/recognition/text2product"] = &DemoData::aiText2Product;
    _handlers["/v1/info/recognition/match/products"] = &DemoData::aiMatchProducts;
    _handlers["/v1/baseinfo/recognition/record/query"] = &DemoData::aiTaskStatus;
}

// The older text path answers with the shop's goods matched to the lines at once.
Json DemoData::aiRecognizeTextMatched(const Json &body)
{
    // Uses the same line parser as aiRecognizeText but skips the task step: matching happens
    // inside this one answer. An order text carries no prices, so price and amount are 0.
    Json lines = Json::array();
    for (const Json &r : aiBillTextRows(body))
        lines.push_back(aiMatchedLine(aiBillText(jsonField(r, "product_name")), "", aiBillText(jsonField(r, "qty")),
                                      aiBillText(jsonField(r, "unit_name")), 0.0, 0.0));
    return SandboxCloud::ok(Json{{"product_detail_list", lines}});
}

// Answers the parsed rows unmatched. Because head and body are empty, sending this result on to
// aiMatchProducts takes its detail-list branch.
Json DemoData::aiRecognizeText(const Json &body)
{
    Json out{{"body", Json::array()},     {"company_id", 0},        {"company_name", ""},
             {"company_type", ""},        {"head", Json::array()},  {"product_detail_list", aiBillTextRows(body)},
             {"result_type", 2},          {"type", 1},              {"has_qty_data", true},
             {"has_unit_name_data", true}, {"company_is_sys", 0},   {"need_bundle_info", true}};
    return SandboxCloud::ok(out);
}

// Every picture reads as the same supplier bill: two goods of the shop and one it does not sell.
Json DemoData::aiRecognizePicture(const Json &)
{
    // The head words must stay among those aiMatchProducts looks for, and the cells of a body row
    // must keep the order of the head, since columns are found by head position.
    Json head = Json::array({"品名", "规格", "数量", "单位", "单价", "金额"});
    Json body = Json::array({Json::array({"矿泉水", "550ml", "24", "瓶", "0.90", "21.60"}),
                             Json::array({"可乐", "330ml罐装", "12", "罐", "1.70", "20.40"}),
                             Json::array({"进口榴莲糖", "200g", "5", "袋", "12.00", "60.00"})});
    Json out{{"body", body},
             {"company_id", 201},
             {"company_name", "华东饮品批发"},
             {"company_type", "supplier"},
             {"head", head},
             {"product_detail_list", Json::array()},
             {"result_type", 1},
             {"type", 2},
             {"has_qty_data", true},
             {"has_unit_name_data", true},
             {"company_is_sys", 0},
             {"need_bundle_info", true}};
    return SandboxCloud::ok(out);
}

Json DemoData::aiRecognizeBillPicture(const Json &)
{
    // The rows go under "ptext", the key aiText2Product reads, and not under the table keys of
    // aiRecognizePicture.
    Json ptext = Json::array({{{"code", ""}, {"product_name", "矿泉水"}, {"qty", 24.0}, {"sku_number", ""}, {"spec_name", "550ml"}, {"unit_name", "瓶"}},
                              {{"code", ""}, {"product_name", "进口榴莲糖"}, {"qty", 5.0}, {"sku_number", ""}, {"spec_name", ""}, {"unit_name", "袋"}}});
    return SandboxCloud::ok(Json{{"ptext", ptext}});
}

// A goods item matches when either name contains the other, and only while its status is 1. One
// match fills in the goods' ids and codes; several only raise multiple_product and leave the ids
// 0, so the user has to choose. What the user wrote is kept under "user_text" in each case.
Json DemoData::aiMatchedLine(const std::string &name, const std::string &spec, const std::string &qtyText,
                             const std::string &unit, double price, double amount) const
{
    std::vector<const Goods *> found;
    // An empty name is skipped because find("") succeeds in every string and would match the whole
    // shop.
    if (!name.empty())
        for (const Goods &g : _goods)
            if (g.status == 1 && (g.name.find(name) != std::string::npos || name.find(g.name) != std::string::npos))
                found.push_back(&g);
    double qty = aiBillNum(qtyText);
    Json line{{"code", ""},
              {"has_product", found.size() == 1},
              {"multiple_product", found.size() > 1},
              {"multiple_spec", false},
              {"name", ""},
              {"product_id", 0},
              {"product_sku_id", 0},
              {"product_type", 1},
              {"qty", qty},
              {"sku_number", ""},
              {"spec_detail_names", ""},
              {"unit_id", 0},
              {"unit_index", 0},
              {"unit_list", Json::array()},
              {"unit_name", unit},
              {"use_batch", false},
              {"use_shelf_life", false},
              {"user_text", {{"code", ""}, {"product_name", name}, {"qty", qtyText}, {"sku_number", ""}, {"spec_name", spec}, {"unit_name", unit}}},
              {"picture1", ""},
              {"picture2", ""},
              {"picture3", ""},
              {"picture4", ""},
              {"picture5", ""},
              {"amt", amount},
              {"oprc", price}};
    if (found.size() == 1) {
        const Goods &g = *found.front();
        line["name"] = g.name;
        line["product_id"] = g.id;
        line["product_sku_id"] = g.skuId();
        line["sku_number"] = g.skuNumber;
        line["spec_detail_names"] = g.spec;
        // units[0] exists here: loadGoods and readGoodsBody both refuse goods without a unit.
        line["unit_name"] = g.units[0].name;
        line["unit_id"] = g.units[0].unitId;
        line["code"] = g.units[0].barCode;
    }
    return line;
}

Json DemoData::aiMatchProducts(const Json &body)
{
    // The lines come from the table when it has one, else from the detail list.
    Json lines = Json::array();
    const Json &head = jsonField(body, "head");
    const Json &rows = jsonField(body, "body");
    if (rows.is_array() && !rows.empty() && head.is_array()) {
        auto column = [&head](std::initializer_list<const char *> names) -> int {
            int found = -1;
            for (size_t i = 0; i < head.size(); ++i)
                for (const char *n : names)
                    if (aiBillText(head[i]).find(n) != std::string::npos) {
                        found = int(i);
                        break;
                    }
            return found;
        };
        // For the head of aiRecognizePicture this gives 0, 1, 2, 3, 4 and 5. A column that is not
        // found is -1, which cell turns into an empty text.
        const int name = column({"名称", "品名", "商品"}), spec = column({"规格"}), qty = column({"数量"}),
                  unit = column({"单位"}), price = column({"单价", "价格"}), amount = column({"金额"});
        auto cell = [](const Json &row, int i) { return i >= 0 && row.is_array() && size_t(i) < row.size() ? aiBillText(row[size_t(i)]) : std::string(); };
        for (const Json &row : rows)
            lines.push_back(aiMatchedLine(cell(row, name), cell(row, spec), cell(row, qty), cell(row, unit),
                                          aiBillNum(cell(row, price)), aiBillNum(cell(row, amount))));
    } else if (jsonField(body, "product_detail_list").is_array()) {
        for (const Json &r : jsonField(body, "product_detail_list"))
            lines.push_back(aiMatchedLine(aiBillText(jsonField(r, "product_name")), "", aiBillText(jsonField(r, "qty")),
                                          aiBillText(jsonField(r, "unit_name")), aiBillNum(aiBillText(jsonField(r, "price"))),
                                          aiBillNum(aiBillText(jsonField(r, "amount")))));
    }
    // The lines are already matched when the id is handed out; the task only delays when
    // aiTaskStatus shows them.
    const int64_t id = _nextAiTaskId++;
    _aiTasks[id] = AiTask{lines, 0};
    return SandboxCloud::ok(Json{{"task_id", id}});
}

// A task answers "running" at 40 % on its first query and "done" from then on.
Json DemoData::aiTaskStatus(const Json &body)
{
    // The id may come as a number or a text. An unknown task is answered with status "3" inside a
    // success envelope, so the caller's polling sees an end and not a failed request.
    auto it = _aiTasks.find(int64_t(std::llround(aiBillNum(aiBillText(jsonField(body, "task_id"))))));
    if (it == _aiTasks.end())
        return SandboxCloud::ok(Json{{"status", "3"}, {"progress", 0}, {"product_detail_list", Json::array()}, {"msg", "识别任务不存在"}});
    AiTask &task = it->second;
    // The post-increment compares the old count: the first query sees 0 and answers "running", the
    // second sees 1 and gets the lines.
    if (task.polls++ == 0)
        return SandboxCloud::ok(Json{{"status", "1"}, {"progress", 40}, {"product_detail_list", Json::array()}, {"msg", ""}});
    return SandboxCloud::ok(Json{{"status", "2"}, {"progress", 100}, {"product_detail_list", task.lines}, {"msg", ""}});
}

Json DemoData::aiText2Product(const Json &body)
{
    Json lines = Json::array();
    if (jsonField(body, "ptext").is_array())
        for (const Json &r : jsonField(body, "ptext")) {
            const Json &q = jsonField(r, "qty");
            // A number such as 24.0 becomes the text "24.0", which aiMatchedLine both parses for
            // the quantity and keeps as the user's text.
            std::string qty = q.is_number() ? q.dump() : aiBillText(q);
            lines.push_back(aiMatchedLine(aiBillText(jsonField(r, "product_name")), aiBillText(jsonField(r, "spec_name")), qty,
                                          aiBillText(jsonField(r, "unit_name")), 0.0, 0.0));
        }
    return SandboxCloud::ok(Json{{"product_detail_list", lines}});
}

} // namespace sandbox
