// Reads fuzzed JSON as the client reads cloud answers: the first byte picks the reader (the
// Check coercions or one record's fromJson), the rest is the JSON text. A record may refuse a
// value with RecordReadError (the designed outcome); any other exception or a crash is a fault.
#include "api_center/model/acct/acct.h"
#include "api_center/model/ai/ai_product_model.h"
#include "api_center/model/ai/ai_recognition.h"
#include "api_center/model/bill/custom_header_item.h"
#include "api_center/model/bill/pay_record.h"
#include "api_center/model/bill/pdd.h"
#include "api_center/model/bill/pur.h"
#include "api_center/model/bill/sale.h"
#include "api_center/model/bill/sale_item.h"
#include "api_center/model/bill/sale_trans.h"
#include "api_center/model/company/company.h"
#include "api_center/model/company/prepaid_bonus.h"
#include "api_center/model/corporation/corporation.h"
#include "api_center/model/marketing/marketing.h"
#include "api_center/model/marketing/marketing_list.h"
#include "api_center/model/other/file_task.h"
#include "api_center/model/other/task_records.h"
#include "api_center/model/product/adjust_stock.h"
#include "api_center/model/product/product_detail.h"
#include "api_center/model/product/product_trans.h"
#include "api_center/model/product/skus.h"
#include "api_center/model/product/spec_prc_batch.h"
#include "api_center/model/product/unit.h"
#include "api_center/model/record_fields.h"
#include "api_center/model/report/chart_detail.h"
#include "api_center/model/user/user.h"
#include "storage/other_storage.h"
#include "common/utils/check.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Aborting turns a broken rule into a crash, which makes the fuzz driver keep the input. The line
// on stderr tells which rule failed.
[[noreturn]] void recordsMismatch(const char *what)
{
    std::fprintf(stderr, "records: %s\n", what);
    std::abort();
}

// A number handed on is one a money field can hold: never NaN, an infinity or beyond the bound.
void soundDouble(const Json &value)
{
    if (!Check::isMoneyNumber(Check::checkDoubleValue(value)))
        recordsMismatch("a number read is not finite or beyond the bound");
}

// Runs the coercions on one value whatever its JSON type is. Most results are dropped, because the
// test is that the call returns; numbers are also checked by soundDouble. Nothing is caught here,
// so unlike in readRecord even a RecordReadError ends the run.
void readChecks(const Json &value, std::string_view text)
{
    (void)Check::checkIntValue(value);
    (void)Check::checkIntValue(value, 7);
    soundDouble(value);
    (void)Check::checkStringValue(value);
    (void)Check::checkStringValue(value, QStringLiteral("默认"));
    (void)Check::checkBoolValue(value);
    (void)Check::checkStrictBoolValue(value);
    (void)Check::isClass(value, false);
    // The reference is used while value is still alive. The later calls that pass a temporary Json
    // keep nothing of their result.
    const Json &map = Check::checkMapValue(value);
    for (const auto &item : map.items()) {
        (void)Check::checkIntValue(item.value());
        (void)Check::checkStringValue(item.value());
    }
    // Elements go through soundDouble as well, so the money bound is tested for numbers inside a
    // list and not just for the value itself.
    const Json &list = Check::checkListValue(value);
    for (const Json &item : list) {
        soundDouble(item);
        (void)Check::checkBoolValue(item);
    }
    (void)Check::checkMapValue(Json(value));
    (void)Check::checkListValue(Json(value));
    (void)Check::parseIntText(text);
    (void)Check::parseDoubleText(text);
    // The text can be any bytes. The length is passed because a string_view has no terminator, and
    // fromUtf8 puts replacement characters where the bytes are not valid UTF-8.
    const QString qtext = QString::fromUtf8(text.data(), qsizetype(text.size()));
    (void)Check::checkNYScanCode(qtext);
    (void)Check::isAvailablePayBarcode(qtext);
    // A text that is no number gives no value, so doubleToString runs only on what the parser
    // accepted.
    if (const auto d = Check::parseDoubleText(text))
        (void)Check::doubleToString(*d);
}

// R needs a static fromJson, while toJson is optional. The text parameter is unused and is there
// to match the Reader signature. Only RecordReadError is caught, so a JSON type error, for
// example, leaves the function and ends the run.
template <typename R>
void readRecord(const Json &value, std::string_view)
{
    try {
        // A number key takes any scalar ("NaN", "Infinity" and numbers beyond a bill included)
        // without stopping the read.
        const R first = R::fromJson(value);
        // What a record writes it must read again (stored carts and settings take this road).
        if constexpr (requires(const R &r) { r.toJson(); }) {
            // Compiled only for records whose toJson can be called on a const object; the others
            // stop after the first read. The second toJson runs the writer on a record built from
            // its own output, and the two results are not compared.
            const Json written = first.toJson();
            (void)R::fromJson(written).toJson();
        }
    } catch (const RecordReadError &) {
    }
}

using Reader = void (*)(const Json &, std::string_view);

// The position in this table is part of the input format. With 89 entries, bytes 22, 111 and 200
// all pick Sale. Adding, removing or moving an entry changes what stored inputs test: with a 90th
// entry, byte 111 would pick SaleBase. Beyond 256 entries a single byte could not reach them all.
const Reader kRecordReaders[] = {
    &readChecks,
    &readRecord<Acct>,
    &readRecord<OnlineAcct>,
    &readRecord<UserText>,
    &readRecord<AIProductModel>,
    &readRecord<AIProductFormModel>,
    &readRecord<AIProductCommon>,
    &readRecord<CustomHeaderItem>,
    &readRecord<PayRecord>,
    &readRecord<RefundRecord>,
    &readRecord<Delivery>,
    &readRecord<PddBase>,
    &readRecord<PddBatchItem>,
    &readRecord<PddItem>,
    &readRecord<Pdd>,
    &readRecord<PddTransItem>,
    &readRecord<PddTrans>,
    &readRecord<PurBase>,
    &readRecord<Pur>,
    &readRecord<PurTransItem>,
    &readRecord<PurTrans>,
    &readRecord<SaleBase>,
    &readRecord<Sale>,
    &readRecord<PrcDetail>,
    &readRecord<SaleItem>,
    &readRecord<SaleTransItem>,
    &readRecord<SaleTrans>,
    &readRecord<Company>,
    &readRecord<CCategory>,
    &readRecord<CompanyContact>,
    &readRecord<CompanyDetail>,
    &readRecord<BonusRecord>,
    &readRecord<PrepaidRecord>,
    &readRecord<PreStoreBouns>,
    &readRecord<PreStoreGiftItem>,
    &readRecord<PreStoreGift>,
    &readRecord<BaseCorporation>,
    &readRecord<Corporation>,
    &readRecord<ChoiceCorporation>,
    &readRecord<Industry>,
    &readRecord<Shop>,
    &readRecord<House>,
    &readRecord<ActivityBase>,
    &readRecord<ActivityFullDiscRules>,
    &readRecord<ActivityProducts>,
    &readRecord<Marketing>,
    &readRecord<MarketingProductDetail>,
    &readRecord<ActivityDetail>,
    &readRecord<MarketingList>,
    &readRecord<ExportTask>,
    &readRecord<ImportTask>,
    &readRecord<BeginnerTask>,
    &readRecord<ChangeShifts>,
    &readRecord<AIPictureModel>,
    &readRecord<ProductSearch>,
    &readRecord<Base>,
    &readRecord<CustomAttributeItem>,
    &readRecord<ProductType>,
    &readRecord<StockWarn>,
    &readRecord<UnitStockItem>,
    &readRecord<StockListItem>,
    &readRecord<ProductDetail>,
    &readRecord<SpecUnitSkuItem>,
    &readRecord<ProductTransItem>,
    &readRecord<ProductTrans>,
    &readRecord<SkuBase>,
    &readRecord<Stock>,
    &readRecord<BundleStock>,
    &readRecord<Skus>,
    &readRecord<SpecUnitSku>,
    &readRecord<ProductBatchItem>,
    &readRecord<SpecDetail>,
    &readRecord<SpecItem>,
    &readRecord<SpecListItem>,
    &readRecord<PrcItem>,
    &readRecord<Prc>,
    &readRecord<PriceLevel>,
    &readRecord<BatchItem>,
    &readRecord<Unit>,
    &readRecord<UnitList>,
    &readRecord<UnitStocks>,
    &readRecord<BaseUser>,
    &readRecord<BaseWeiXinLogin>,
    &readRecord<WeiXinLogin>,
    &readRecord<Operator>,
    &readRecord<Role>,
    &readRecord<RoleAuthLevel>,
    &readRecord<ProxyIP>,
    &readRecord<ChartDetail>,
};

} // namespace

// Called once before the first input, so the log is already quiet when the readers start.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quietLogs();
    return 0;
}

// An input is one selector byte followed by JSON text: byte 1 and then {"a":1} goes to the Acct
// reader. Returning normally means that the input passed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // This must come first: an empty input has no selector byte to read, and size - 1 would wrap
    // round to a huge length.
    if (size == 0)
        return 0;
    constexpr size_t count = sizeof(kRecordReaders) / sizeof(kRecordReaders[0]);
    const Reader reader = kRecordReaders[data[0] % count];
    // A view into the driver's buffer, without a copy or terminator, valid for this call. An input
    // of one byte gives an empty text.
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    // The nullptr means no parser callback, and false turns parse exceptions off, so bad JSON
    // comes back as a discarded value.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    // The text 12 kg is not JSON and becomes the string value "12 kg"; an empty text becomes an
    // empty string. Readers therefore see a usable value for every input.
    if (value.is_discarded())
        value = Json(std::string(text)); // a text the cloud sent where a value was expected
    // This works through its lifetime, so it needs a name: an unnamed temporary would be gone
    // before the reader runs.
    const CloudNumbers fromCloud; // read as an answer of the cloud is
    reader(value, text);
    return 0;
}
