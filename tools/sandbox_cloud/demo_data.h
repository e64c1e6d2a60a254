#pragma once
// The demo shop of the sandbox cloud: one merchant with its goods, members, accounts, settings and
// sale bills, read from the JSON files of a folder (tools/sandbox_cloud/demo) and answered with
// real paging, search and look-ups. Sales created through the cloud are kept (in memory) and show
// up in the sale list. Paths it does not know stay with the plain fixtures.
//
//     sandbox::DemoData demo;            // declared before the cloud: it must outlive the serving
//     sandbox::SandboxCloud cloud;
//     demo.load(sandbox::DemoData::defaultDemoDir());
//     demo.install(cloud);
#include "sandbox_cloud.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sandbox {

class DemoData {
public:
    DemoData();

    static std::string defaultDemoDir(); // $SANDBOX_DEMO, else the source tree's demo folder

    // The demo shop's clock: its seeded dates count back from it and new records carry it. The
    // real time, unless a test sets the program's fake clock here too, so both agree on "today".
    static std::time_t now();
    static void setClockForTest(std::function<std::time_t()> clock);

    // Reads the data files; false when one is missing or malformed (the reason in error()).
    // A barcode with a wrong check digit or a goods item in an unknown category or unit counts
    // as malformed, so a broken data set never starts.
    bool load(const std::string &dir);
    const std::string &error() const { return _error; }

    // Answers every demo path on `cloud` (through its per-path handlers).
    void install(SandboxCloud &cloud);
    std::vector<std::string> paths() const;

    // The envelope the demo gives for a POST of `body` to `path` (null for a path it does not know).
    Json answer(const std::string &path, const Json &body);

    static bool isValidEan13(const std::string &code);

    // A test door: the goods' unit at unitIndex loses its barcode (false for an unknown goods or unit).
    bool clearBarcode(int64_t goodsId, size_t unitIndex);
    // The status of a goods item (1 in use, 2 stopped; 0 for an unknown id).
    int64_t goodsStatus(int64_t goodsId);

    // The sign-in road (demo_sign_in.cpp). A captcha pass for a bind key, as the captcha page
    // gets it when its slider is moved; the SMS code last sent to a phone ("" when none).
    std::string issueCaptcha(const std::string &bindKey);
    std::string sentSmsCode(const std::string &phone);
    // Moves a WeChat QR key on: 1 scanned, 2 refused, 3 bound elsewhere, 5 confirmed (the answer
    // then carries the demo user's phone). False for an unknown key.
    bool advanceWxScan(const std::string &key, int status);
    // The user centre (demo_data.cpp, end): whether the demo account applied for deletion.
    bool accountDeactivated();
    // The captcha page and the test door of the QR scan (plain GETs).
    void installSignInPages(SandboxCloud &cloud);
    static std::string captchaPageHtml();
    // Purchase and stocktake bills (demo_stock_bills.cpp). Test doors: a purchase bill linked to a
    // receipt or dated otherwise (false for an unknown bill), and a goods item's stock in its base unit.
    bool setPurLinkFund(int64_t billId, bool linked);
    bool setPurBillDate(int64_t billId, const std::string &date);
    double goodsStock(int64_t goodsId);
    // Test doors: the next sale bill (or return), or the next purchase bill, takes this id and the
    // ones after count on from it, as the cloud's ids past 2^31 and 2^53.
    void setNextSaleId(int64_t id);
    void setNextPurId(int64_t id);

private:
    struct GoodsUnit {
        int64_t unitId = 0;
        std::string name;
        double ratio = 1.0;   // base units in one of this unit (the base unit: 1)
        std::string barCode;
        double retail = 0.0;  // custom_prc1
        double member = 0.0;  // custom_prc2
        double pur = 0.0;
        bool weighing = false;
        bool sys = false;
    };
    struct Goods {
        int64_t id = 0;
        int64_t typeId = 0;
        std::string typeName;
        std::string name;
        std::string spec;
        std::string skuNumber;
        std::string remark;
        int64_t status = 1;
        double stock = 0.0; // in the base unit
        std::vector<GoodsUnit> units;
        std::string initials; // the name's pinyin initials (简拼), searched like the name
        int64_t skuId() const { return id * 10; }
    };
    using Handler = Json (DemoData::*)(const Json &body);

    bool loadGoods(const Json &j);
    // Optional goods_py.json beside goods.json: {"<goods id>": "<initials>"}.
    void loadGoodsInitials(const std::string &dir);
    // The category itself or one of its sub-categories.
    bool inCategory(int64_t goodsTypeId, int64_t typeId) const;
    bool loadMembers(const Json &j);
    bool loadSales(const Json &j);
    bool loadActivities(const Json &j);
    bool fail(const std::string &why);

    // Records in the shapes the client reads.
    Json unitJson(const GoodsUnit &u, size_t index) const;
    Json goodsRow(const Goods &g) const;
    Json goodsDetail(const Goods &g) const;
    Json skuBundle(const Goods &g) const;
    Json prcRows(const Goods &g) const;
    Json skuRows(const Goods &g) const;
    Json memberRow(const Json &m) const;
    Json memberDetail(const Json &m) const;
    Json saleRow(const Json &bill) const;

    const Goods *goodsById(int64_t id) const;
    const Goods *goodsByCode(const std::string &code) const;
    Json *memberById(int64_t id);
    Json *billById(int64_t id);
    std::string priceLevelName(int64_t id) const;
    std::string accountName(int64_t accountId) const;
    std::vector<const Goods *> filteredGoods(const Json &body) const;
    // Adds a saved bill with numbers normalised; with moveStock also moves the stock and the
    // member's points and stored value (the seeded bills are already in them).
    // Null when there is no customer to book it on.
    Json storeSale(Json bill, const std::string &type, bool moveStock);

    // Handlers, one per path (see the table in install()).
    Json userLogin(const Json &body);
    Json passwordLogin(const Json &body);
    Json vcodeLogin(const Json &body);
    Json smsSend(const Json &body);
    Json smsCheck(const Json &body);
    Json phoneExist(const Json &body);
    Json registerUser(const Json &body);
    Json passwordRetrieve(const Json &body);
    Json industryList(const Json &body);
    Json corporationCreate(const Json &body);
    Json captchaVerify(const Json &body);
    Json wxCreateKey(const Json &body);
    Json wxCheckKey(const Json &body);
    Json wxCheckUnionId(const Json &body);
    Json wxLogin(const Json &body);
    bool captchaValid(const Json &body);
    Json corporationList(const Json &body);
    Json corporationLogin(const Json &body);
    Json corporationGet(const Json &body);
    Json loginRefresh(const Json &body);
    Json verifyLoginStatus(const Json &body);
    Json operatorGet(const Json &body);
    Json operatorList(const Json &body);
    Json roleQuery(const Json &body);
    Json rolePermissions(const Json &body);
    Json shopList(const Json &body);
    Json warehouseList(const Json &body);
    Json goodsList(const Json &body);
    Json goodsDetailQuery(const Json &body);
    Json goodsByCodeQuery(const Json &body);
    Json libraryGoodsQuery(const Json &body);
    Json skuListByIds(const Json &body);
    Json skuList(const Json &body);
    Json categoryList(const Json &body);
    // Category editing and the bulk goods operations (at the end of demo_data.cpp).
    Json categoryCreate(const Json &body);
    Json categoryUpdate(const Json &body);
    Json categoryDelete(const Json &body);
    Json categorySort(const Json &body);
    Json genCodeBySkuId(const Json &body);
    // Goods created and edited in the goods editor (end of demo_data.cpp).
    Json productCreate(const Json &body);
    Json productUpdate(const Json &body);
    std::string readGoodsBody(const Json &body, Goods &g) const;
    Json stopById(const Json &body);
    Json recoverById(const Json &body);
    void setGoodsStatus(const Json &ids, int64_t status);
    // The goods of the body's page of matches (its page_num and page_size) take the status.
    Json startStopByCondition(const Json &body, int64_t status);
    Json stopByCondition(const Json &body) { return startStopByCondition(body, 2); }
    Json recoverByCondition(const Json &body) { return startStopByCondition(body, 1); }
    Json unitList(const Json &body);
    Json unitCreate(const Json &body);
    Json unitUpdate(const Json &body);
    Json unitDelete(const Json &body);
    Json specList(const Json &body);
    Json priceLevelList(const Json &body);
    Json memberList(const Json &body);
    Json memberDetailQuery(const Json &body);
    Json memberTypeList(const Json &body);
    Json memberInsert(const Json &body);
    Json memberUpdate(const Json &body);
    Json memberDelete(const Json &body);
    Json memberStatus(const Json &body);
    Json supplierList(const Json &body);
    Json supplierTypeList(const Json &body);
    Json supplierInsert(const Json &body);
    Json supplierUpdate(const Json &body);
    Json supplierDelete(const Json &body);
    Json payeeAccounts(const Json &body);
    Json onlineAccounts(const Json &body);
    Json payMerchant(const Json &body);
    Json barcodePay(const Json &body);
    Json tradeQuery(const Json &body);
    Json settingsQuery(const Json &body);
    Json corpCfgQuery(const Json &body);
    Json corpCfgInsert(const Json &body);
    Json productSettingUpdate(const Json &body);
    Json billSettingUpdate(const Json &body);
    Json commonSettingUpdate(const Json &body);
    Json preferentialUpdate(const Json &body);
    Json saleCreate(const Json &body);
    Json saleReturn(const Json &body);
    Json saleList(const Json &body);
    Json saleDetail(const Json &body);
    Json saleInvalid(const Json &body);
    Json saleSettle(const Json &body);
    bool saleListKeeps(const Json &bill, const Json &body) const;
    void bindReturn(Json &ret);
    Json shiftOpen(const Json &body);
    Json shiftStart(const Json &body);
    Json shiftFinish(const Json &body);
    Json shiftRecords(const Json &body);
    // The shift with its figures summed from the bills and top-ups booked in it, up to end
    // (exclusive; empty: an open shift, up to now).
    Json shiftWithSums(Json shift, const std::string &end) const;
    // The cash a bill took in (a return: gave back, negative).
    double billCash(const Json &bill) const;
    Json passwordChange(const Json &body);
    Json phoneChange(const Json &body);
    Json accountDeactivation(const Json &body);
    Json wxUnbind(const Json &body);
    Json *demoOperator();
    Json accepted(const Json &body);
    Json activityList(const Json &body);
    Json activityDetail(const Json &body);
    Json activityCreate(const Json &body);
    Json activityUpdate(const Json &body);
    Json activityFinish(const Json &body);
    Json goodsDetailsByIds(const Json &body);
    // The running activity a goods item takes part in, as goods records carry it (null: none).
    Json activityOf(int64_t goodsId) const;
    Json *activityById(int64_t id);
    Json bonusRecords(const Json &body);
    Json prepaidRecords(const Json &body);
    Json prepaidStoredRecords(const Json &body);
    Json prepaidRecharge(const Json &body);
    Json prepaidRefund(const Json &body);

    // The reports, computed from the bills, goods and stored-value records (demo_reports.cpp).
    void addReportHandlers();
    std::vector<const Json *> liveBillsIn(const std::string &start, const std::string &end) const;
    // The bills of `bills` not voided whose bill date lies in [start, end] (an empty end is open).
    static std::vector<const Json *> liveIn(const std::vector<Json> &bills, const std::string &start, const std::string &end);
    double lineBaseQty(const Json &line) const;
    double lineCost(const Json &line) const;
    double costPriceOf(const Goods &g) const;
    double refundedOn(int64_t saleId) const;
    Json reportSaleStatistics(const Json &body);
    Json reportSaleOrders(const Json &body);
    Json reportHotSale(const Json &body);
    Json reportTypeChart(const Json &body);
    Json reportProductStatistics(const Json &body);
    Json reportStockList(const Json &body);
    Json reportStockFlow(const Json &body);
    Json reportCostAdjust(const Json &body);
    Json reportFundOverview(const Json &body);
    Json reportFundAccounts(const Json &body);
    Json reportFundFlow(const Json &body);
    Json fundFlowRows(const Json &body) const;
    // A row of the fund flow and what each account took in (positive) or gave out (negative):
    // one for a bill paid one way, one per payment of a combined one.
    struct FundRow {
        Json row;
        int64_t tradeType = 0;
        std::vector<std::pair<int64_t, double>> accounts;
    };
    std::vector<FundRow> fundRows(const Json &body) const;

    // Ledger lines of a member's points and stored value, newest last.
    void addBonusRecord(const Json &member, int64_t origin, double bonus, const std::string &billCode,
                        const std::string &at);
    void addPrepaidRecord(const Json &member, int64_t type, double amt, double gift, int64_t acctId,
                          int64_t billId, const std::string &billCode, const std::string &at);
    std::string nextPayCode();

    std::map<std::string, Handler> _handlers;
    // Sign-in state: captcha passes by id (their bind keys), SMS codes by phone, phones whose
    // last password was wrong (they need a captcha), QR keys with their scan status, accounts
    // registered here and merchants created here (the last one signed in is "current").
    std::map<std::string, std::string> _captchas;
    std::map<std::string, std::string> _smsCodes;
    std::map<std::string, bool> _needCaptcha;
    std::map<std::string, int> _wxKeys;
    std::vector<Json> _users;
    std::vector<Json> _createdCorps;
    Json _currentUser = Json::object();
    int64_t _nextSeq = 1;
    std::mutex _mutex;
    std::string _error;

    Json _merchant = Json::object();
    Json _settings = Json::object();
    // The merchant's configuration values by key, as the cloud keeps them (a key never saved
    // answers an empty value).
    std::map<std::string, std::string> _corpCfg{
        {"retail_receipt_print_setting",
         R"({"title": "VelmoraAI零售", "show_shop_name": 1, "show_operator": 1, "footer": "谢谢惠顾，欢迎下次光临"})"}};
    Json _categories = Json::array();
    Json _units = Json::array(); // the merchant's unit library
    Json _library = Json::array(); // the cloud's goods library by barcode
    std::vector<Goods> _goods;
    Json _memberTypes = Json::array();
    Json _members = Json::array();
    Json _supplierTypes = Json::array();
    Json _suppliers = Json::array();
    std::vector<Json> _bills; // whole sale bills, oldest first
    Json _activities = Json::array(); // whole activities (activity_base, rules, products)
    int64_t _nextActivityId = 901;
    Json _bonusRecords = Json::array();
    Json _prepaidRecords = Json::array();
    Json _openShift = Json::object();
    Json _finishedShifts = Json::array();
    int64_t _nextBillId = 9001;
    int64_t _nextMemberId = 1001;
    int64_t _nextSupplierId = 301;
    int64_t _nextUnitId = 101;
    int64_t _payCodeSeq = 1;
    int64_t _nextRecordId = 1;
    // Roles and staff (end of demo_data.cpp): a role's permission tree with its ticked rights,
    // roles and staff added, changed and removed, and the join ticket of a new staff member.
    Json roleTree(const Json &body);
    Json roleInsert(const Json &body);
    Json roleUpdate(const Json &body);
    Json roleDelete(const Json &body);
    Json rolePermissionSet(const Json &body);
    Json operatorAdd(const Json &body);
    Json operatorUpdate(const Json &body);
    Json operatorStatus(const Json &body);
    Json operatorInvite(const Json &body);
    std::map<int64_t, std::vector<int64_t>> _roleRights;
    int64_t _nextOperatorId = 10101;
    // User centre: QR keys asked for a binding, and a deletion applied for.
    std::map<std::string, bool> _wxBindKeys;
    bool _deactivated = false;

    // Purchase and stocktake bills (demo_stock_bills.cpp), oldest first; a few are seeded on first use.
    Json purCreate(const Json &body);
    Json purReturn(const Json &body);
    Json purUpdate(const Json &body);
    Json purList(const Json &body);
    Json purDetail(const Json &body);
    Json purInvalid(const Json &body);
    Json pddCreate(const Json &body);
    Json pddList(const Json &body);
    Json pddDetail(const Json &body);
    Json pddInvalid(const Json &body);
    Json purSave(const Json &body, const std::string &type);
    Json normalisePur(Json bill, int64_t id, const std::string &code, const std::string &createAt);
    Json normalisePdd(Json bill, int64_t id, const std::string &createAt);
    Json purRow(const Json &bill) const;
    Json *purById(int64_t id);
    Json *pddById(int64_t id);
    // sign 1 books a bill's lines into the stock, -1 takes them out again.
    void moveStockOf(const Json &items, double sign);
    void moveStockByDiff(const Json &items, double sign);
    void seedStockBills();
    std::vector<Json> _purBills;
    std::vector<Json> _pddBills;
    int64_t _nextPurId = 7001;
    int64_t _nextPddId = 8001;
    bool _stockBillsSeeded = false;
    // Cost prices set by cost adjustments, by goods id.
    std::map<int64_t, double> _costPrices;

    // AI recognition of purchase bills (demo_ai_bills.cpp): matching tasks by id.
    struct AiTask {
        Json lines;
        int polls = 0;
    };
    void addAiBillHandlers();
    // The help desk and the file centre (demo_desk.cpp): the customer-service configuration whose
    // links and help page this sandbox serves, and the exports the clerk starts, each a file here.
    void addDeskHandlers();
    void installDeskPages(SandboxCloud &cloud);
    std::string selfUrl() const;
    Json helpConfig(const Json &body);
    Json startExport(int64_t modelType, int64_t contentType, const std::string &title, std::string csv);
    Json exportSaleList(const Json &body);
    Json exportSaleReport(const Json &body);
    Json exportProductReport(const Json &body);
    Json exportStockReport(const Json &body);
    Json exportStockFlow(const Json &body);
    Json exportFundReport(const Json &body);
    Json exportProductTemplate(const Json &body);
    Json fileCenterList(const Json &body);
    Json fileCenterByIds(const Json &body);
    double returnedCostOn(int64_t saleId) const;
    SandboxCloud *_cloud = nullptr;
    std::vector<Json> _fileTasks; // newest last
    int64_t _nextFileTaskId = 91001;
    Json aiRecognizeText(const Json &body);
    Json aiRecognizeTextMatched(const Json &body);
    Json aiRecognizePicture(const Json &body);
    Json aiRecognizeBillPicture(const Json &body);
    Json aiText2Product(const Json &body);
    Json aiMatchProducts(const Json &body);
    Json aiTaskStatus(const Json &body);
    Json aiMatchedLine(const std::string &name, const std::string &spec, const std::string &qtyText, const std::string &unit,
                       double price, double amount) const;
    std::map<int64_t, AiTask> _aiTasks;
    int64_t _nextAiTaskId = 880001;
};

} // namespace sandbox
