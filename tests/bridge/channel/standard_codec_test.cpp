/*
 * Pins the binary message format to exact bytes and checks that broken input comes back as an
 * error instead of a value. Expected messages are written by hand as hex, so encoder and decoder
 * are each held to the same bytes and cannot drift together. The method codec tests build on the
 * value format: a call is two values in a row, and an envelope is a status byte followed by
 * values. The JSON tests cover the step from values to JSON, where map keys of other kinds must
 * become text. Limits on depth, size and time keep hostile-looking nesting cheap to refuse or
 * convert.
 */
#include "bridge/channel/standard_codec.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Spaces in the text group the bytes by field and are dropped before decoding. Two digits make one
// byte, so "03 01000000" is five bytes: the kind, then a little-endian 1.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray repeated(char c, int n)
{
    return QByteArray(n, c);
}

// One row serves both directions: value must encode to exactly bytes, and bytes must decode to an
// equal value.
struct RoundTrip {
    const char *name;
    EncodableValue value;
    QByteArray bytes;
};

TEST(StandardMessageCodec, EveryKindRoundTripsByteExactly)
{
    // These lengths sit on the edges of the size field. Up to 253 the size is a single byte, from
    // 254 to 65535 it is fe and two bytes, and from 65536 it is ff and four bytes, low byte first.
    // So 254 is written fe fe00 and 65536 is written ff 00000100.
    const QString s254(254, QLatin1Char('x'));
    const QString s65535(65535, QLatin1Char('y'));
    const QString s65536(65536, QLatin1Char('z'));
    // Padding is counted from the start of the message, not from the value. A lone float64 has its
    // kind at offset 0 and seven zero bytes, so the number starts at 8. In the list 0c 02 01 06
    // the kind is at offset 3, so four zero bytes are enough. A single int64 takes no padding,
    // while an int64 list does.
    const std::vector<RoundTrip> rows = {
        {"null", EncodableValue(), hex("00")},
        {"true", EncodableValue(true), hex("01")},
        {"false", EncodableValue(false), hex("02")},
        {"int32", EncodableValue(int32_t(1)), hex("03 01000000")},
        {"negative int32", EncodableValue(int32_t(-2)), hex("03 feffffff")},
        {"int64", EncodableValue(int64_t(0x0102030405060708)), hex("04 0807060504030201")},
        {"int64 holding a small value", EncodableValue(int64_t(1)), hex("04 0100000000000000")},
        {"float64 padded to 8", EncodableValue(1.0), hex("06 00000000000000 000000000000f03f")},
        {"empty text", EncodableValue(QString()), hex("07 00")},
        {"text", EncodableValue("hello"), hex("07 05 68656c6c6f")},
        {"text in UTF-8", EncodableValue("收银"), hex("07 06 e694b6e993b6")},
        {"size 253 in one byte", EncodableValue(QString(253, QLatin1Char('x'))), hex("07 fd") + repeated('x', 253)},
        {"size 254 in three bytes", EncodableValue(s254), hex("07 fe fe00") + repeated('x', 254)},
        {"size 65535 in three bytes", EncodableValue(s65535), hex("07 fe ffff") + repeated('y', 65535)},
        {"size 65536 in five bytes", EncodableValue(s65536), hex("07 ff 00000100") + repeated('z', 65536)},
        {"uint8 list", EncodableValue(std::vector<uint8_t>{1, 2, 255}), hex("08 03 0102ff")},
        {"empty uint8 list", EncodableValue(std::vector<uint8_t>{}), hex("08 00")},
        {"int32 list padded to 4", EncodableValue(std::vector<int32_t>{1, -1}), hex("09 02 0000 01000000 ffffffff")},
        {"int64 list padded to 8", EncodableValue(std::vector<int64_t>{1}), hex("0a 01 000000000000 0100000000000000")},
        {"float64 list padded to 8", EncodableValue(std::vector<double>{0.5, -2.0}),
         hex("0b 02 000000000000 000000000000e03f 00000000000000c0")},
        {"float32 list padded to 4", EncodableValue(std::vector<float>{1.0f}), hex("0e 01 0000 0000803f")},
        {"list", EncodableValue(EncodableList{int32_t(1), "a"}), hex("0c 02 03 01000000 07 01 61")},
        {"real inside a list aligns from the message start", EncodableValue(EncodableList{true, 1.0}),
         hex("0c 02 01 06 00000000 000000000000f03f")},
        {"map keeps its order and any key kind",
         EncodableValue(EncodableMap{{"a", EncodableValue()}, {int32_t(1), false}}),
         hex("0d 02 07 01 61 00 03 01000000 02")},
        {"nested", EncodableValue(EncodableMap{{"l", EncodableList{EncodableList{}, EncodableMap{}}}}),
         hex("0d 01 07 01 6c 0c 02 0c 00 0d 00")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Comparing as hex text makes a failed row show readable bytes.
        EXPECT_EQ(StandardMessageCodec::encode(row.value).toHex(), row.bytes.toHex());
        QString error;
        const auto decoded = StandardMessageCodec::decode(row.bytes, &error);
        ASSERT_TRUE(decoded.has_value()) << error.toStdString();
        EXPECT_TRUE(*decoded == row.value);
        // Encoding the decoded value again shows that its kind survived. An int64 holding 1 that
        // came back as an int32 would give 03 and four bytes here instead of 04 and eight.
        EXPECT_EQ(StandardMessageCodec::encode(*decoded), row.bytes);
    }
}

TEST(StandardMessageCodec, BadMessagesAreErrors)
{
    // One hundred thousand lists of one element each, closed by a null. The bytes are complete, so
    // depth is the sole reason to refuse them, and a decoder that recursed without a limit could
    // run out of stack.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += hex("0c 01");
    deep += hex("00");
    // Each row breaks one rule. The size fe promises two more bytes and gets one; c3 opens a
    // two-byte UTF-8 sequence that 28 cannot continue; 01 01 is a complete true with a byte left
    // over. The counts of ffffffff claim over four billion elements with one byte behind them, so
    // a count must be checked against the remaining bytes before room is made for it.
    const std::vector<std::pair<const char *, QByteArray>> rows = {
        {"empty", QByteArray()},
        {"truncated int32", hex("03 0100")},
        {"truncated int64", hex("04 01020304")},
        {"real cut inside its padding", hex("06 0000")},
        {"real cut after its padding", hex("06 00000000000000 0000")},
        {"old big-integer kind", hex("05 02 3130")},
        {"unknown kind 15", hex("0f")},
        {"unknown kind 255", hex("ff")},
        {"truncated text", hex("07 05 6869")},
        {"truncated size", hex("07 fe 01")},
        {"text not UTF-8", hex("07 02 c328")},
        {"list missing an element", hex("0c 02 01")},
        {"map missing a value", hex("0d 01 07 01 61")},
        {"typed list longer than the message", hex("09 ff ffffffff 00")},
        {"list count beyond the message", hex("0c ff ffffffff 00")},
        {"bytes after the value", hex("01 01")},
        {"nested beyond reason", deep},
    };
    for (const auto &[name, bytes] : rows) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(StandardMessageCodec::decode(bytes, &error).has_value());
        // Callers rely on the text to report what went wrong, so a refusal without one fails too.
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(StandardMessageCodec, EveryTruncationOfAMessageIsAnError)
{
    // Mixes kinds so that the cuts fall in many different places: inside texts, padding, typed
    // lists and nested maps. The 300 bytes need the three-byte size form, so a cut can also split
    // a size.
    const EncodableValue rich = EncodableMap{
        {"text", "收银台"},
        {int32_t(7), EncodableList{1.5, int64_t(1) << 40, std::vector<int32_t>{1, 2}, std::vector<double>{0.25}}},
        {"bytes", std::vector<uint8_t>(300, 9)},
        {"more", EncodableMap{{true, std::vector<int64_t>{-1}}, {EncodableValue(), std::vector<float>{2.0f}}}},
    };
    const QByteArray whole = StandardMessageCodec::encode(rich);
    // The whole message has to decode first, otherwise the failures below would prove nothing
    // about truncation.
    ASSERT_TRUE(StandardMessageCodec::decode(whole).has_value());
    // Runs from the empty message to one byte short of the whole. The outer map announces four
    // entries, so a shorter message leaves at least one of them incomplete.
    for (qsizetype n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(StandardMessageCodec::decode(whole.left(n)).has_value()) << n;
}

TEST(StandardMethodCodec, CallsAndEnvelopes)
{
    // The name and the arguments follow each other without a wrapper, yet padding still counts
    // from the start of the message. The name takes offsets 0 to 2 and the kind 06 offset 3, so
    // four zero bytes bring the number to offset 8.
    const QByteArray call = hex("07 01 6d 06 00000000 000000000000f03f");
    EXPECT_EQ(StandardMethodCodec::encodeMethodCall({"m", 1.0}), call);
    const auto decoded = StandardMethodCodec::decodeMethodCall(call);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->method, "m");
    EXPECT_TRUE(decoded->arguments == EncodableValue(1.0));

    // The leading 00 marks success and counts towards alignment: with the kind at offset 1, six
    // zero bytes are needed here, not the seven of a lone float64.
    const QByteArray success = hex("00 06 000000000000 0000000000000040");
    EXPECT_EQ(StandardMethodCodec::encodeSuccessEnvelope(2.0), success);
    const auto ok = StandardMethodCodec::decodeEnvelope(success);
    ASSERT_TRUE(ok.ok());
    EXPECT_TRUE(ok.value == EncodableValue(2.0));

    // The leading 01 marks an error, followed by code, message and details as three ordinary
    // values.
    const QByteArray error = hex("01 07 01 63 07 02 6e6f 03 07000000");
    EXPECT_EQ(StandardMethodCodec::encodeErrorEnvelope("c", QString("no"), int32_t(7)), error);
    const auto failed = StandardMethodCodec::decodeEnvelope(error);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error->kind, ChannelError::Kind::platform);
    EXPECT_EQ(failed.error->code, "c");
    EXPECT_EQ(failed.error->message, "no");
    EXPECT_TRUE(failed.error->details == EncodableValue(int32_t(7)));

    // A null message and a trailing stack trace are both valid.
    EXPECT_EQ(StandardMethodCodec::encodeErrorEnvelope("c"), hex("01 07 01 63 00 00"));
    // After the null message and null details comes a fourth value, the text "t". It must be
    // accepted, so the result is the platform's error and not a format error.
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(hex("01 07 01 63 00 00 07 01 74")).error->kind,
              ChannelError::Kind::platform);
}

TEST(StandardMethodCodec, BadEnvelopesAndCallsAreFormatErrors)
{
    // A decoded error envelope and an undecodable one both give a failed result, and the kind
    // tells them apart. These rows must give format. For instance 01 07 01 63 01 00 has true where
    // the message should be a text or null, and 00 00 00 has a byte left after its null value.
    const std::vector<std::pair<const char *, QByteArray>> envelopes = {
        {"nothing", QByteArray()},
        {"unknown first byte", hex("02 00")},
        {"success without a value", hex("00")},
        {"success with bytes after it", hex("00 00 00")},
        {"error code not a text", hex("01 03 01000000 00 00")},
        {"error message not a text", hex("01 07 01 63 01 00")},
        {"error without details", hex("01 07 01 63 00")},
        {"stack trace not a text", hex("01 07 01 63 00 00 01")},
        {"unknown kind inside", hex("00 0f")},
    };
    for (const auto &[name, bytes] : envelopes) {
        SCOPED_TRACE(name);
        const auto result = StandardMethodCodec::decodeEnvelope(bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error->kind, ChannelError::Kind::format);
    }
    // A call without arguments still carries a null for them, so a name on its own is refused.
    const std::vector<std::pair<const char *, QByteArray>> calls = {
        {"no arguments", hex("07 01 6d")},
        {"method name not a text", hex("03 01000000 00")},
        {"bytes after the arguments", hex("07 01 6d 00 00")},
        {"empty", QByteArray()},
    };
    for (const auto &[name, bytes] : calls) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(StandardMethodCodec::decodeMethodCall(bytes, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(EncodableValue, JsonBridge)
{
    // The integers choose their width by size: 5 fits in 32 bits, while 5000000000 is above
    // 2147483647 and becomes an int64. Converting back must give the same JSON.
    const Json json = Json::parse(R"({"path":"/a.png","n":5,"big":5000000000,"r":1.5,"ok":true,"l":[null]})");
    const EncodableValue value = EncodableValue::fromJson(json);
    EXPECT_TRUE(value["n"].is<int32_t>());
    EXPECT_TRUE(value["big"].is<int64_t>());
    EXPECT_EQ(value.toJson(), json);
}

// Maps keyed by maps, many levels deep: every level escapes the inner key texts once more, so
// the key texts are cut instead of doubling with each level. Making the JSON costs steps in
// proportion to the message and to the JSON made, however deep the keys nest (each inner key text
// once made on its own and escaped again at every level above it cost a kilobyte per level).
TEST(EncodableValue, JsonOfDeeplyKeyedMapsStaysSmall)
{
    // Each pass makes the value so far the key of a new map. Two levels over "leaf" give {{"leaf":
    // 0}: 1}. The optional second entry adds an integer key beside the nested one, so a level has
    // more than a single key to write.
    const auto keyedChain = [](int levels, EncodableValue v, bool withSecondEntry) {
        for (int i = 0; i < levels; ++i) {
            EncodableMap m;
            m.emplace_back(std::move(v), EncodableValue(int32_t(i)));
            if (withSecondEntry)
                m.emplace_back(EncodableValue(int32_t(i)), EncodableValue(true));
            v = EncodableValue(std::move(m));
        }
        return v;
    };
    EncodableList chains;
    // The same forty deep chains are later used as both the key and the value of one map, so they
    // are converted once as key text and once as ordinary JSON.
    for (int i = 0; i < 40; ++i)
        chains.push_back(keyedChain(200, EncodableValue(int32_t(i)), false));
    EncodableList shortChains; // quotes double at each of 12 levels: a short message makes a full key text
    for (int i = 0; i < 40; ++i)
        shortChains.push_back(keyedChain(12, EncodableValue(QStringLiteral("\"\x01%1").arg(i)), false));
    EncodableMap many;
    for (int i = 0; i < 50000; ++i)
        many.emplace_back(EncodableValue(int32_t(i)), EncodableValue(true));
    const std::vector<std::pair<const char *, EncodableValue>> cases = {
        {"60 levels, two entries each", keyedChain(60, EncodableValue(QStringLiteral("leaf")), true)},
        {"250 levels", keyedChain(250, EncodableValue(), false)},
        {"40 keys of 200 levels", EncodableValue(EncodableMap{{EncodableValue(chains), EncodableValue(chains)}})},
        {"40 short chains of quoted keys", EncodableValue(shortChains)},
        {"50000 integer keys", EncodableValue(many)},
    };
    for (const auto &[name, value] : cases) {
        SCOPED_TRACE(name);
        // Counts the steps of the conversion, which makes the cost check independent of the
        // machine's speed.
        JsonCost cost;
        const Json j = value.toJson(&cost);
        const size_t text = j.dump().size();
        const size_t message = size_t(StandardMessageCodec::encode(value).size());
        EXPECT_LT(text, size_t(1) << 20);
        // The bound is linear in input plus output. Escaping inner keys afresh at each level would
        // make the steps grow faster than both and break it.
        EXPECT_LE(cost.steps, 4 * (message + text)) << "message " << message << " bytes, JSON " << text << " bytes";
        // Looks at the outermost keys, which hold the most nesting; a key text may not exceed 1024
        // bytes.
        for (const auto &item : j.items())
            EXPECT_LE(item.key().size(), 1024u);
    }

    // A key inside a key is a JSON string in the outer key's text, escaped once more.
    const EncodableValue inner(EncodableMap{{EncodableValue(EncodableList{"a\"\n", int32_t(1), 2.5}), EncodableValue()}});
    // The list key becomes ["a\"\n",1,2.5] as text. As a key of inner, its quotes and backslashes
    // are escaped, and the text of that whole object is then the key of the outer map.
    EXPECT_EQ(EncodableValue(EncodableMap{{inner, EncodableValue(true)}}).toJson(),
              Json({{R"({"[\"a\\\"\\n\",1,2.5]":null})", true}}));

    // The value map keeps both "a" entries, but JSON has room for one, and the later one wins. The
    // integer key 7 becomes the text "7".
    const EncodableValue dup(EncodableMap{{"a", int32_t(1)}, {int32_t(7), "seven"}, {"a", int32_t(2)}});
    EXPECT_EQ(dup.toJson(), Json::parse(R"({"a":2,"7":"seven"})"));
    EXPECT_EQ(EncodableValue(many).toJson().size(), 50000u);
}

// Every level of a nested message claims the whole rest of it: the decoder refuses it without
// setting aside room for each claim (64 KiB of bytes would ask for hundreds of megabytes).
TEST(StandardMessageCodecLimits, NestedClaimsOfTheWholeRestFailQuickly)
{
    // Each of the 200 lists claims 65536 elements, and at least 65536 bytes do follow, so
    // comparing a count with the remaining bytes refuses none of them. The nulls can fill the
    // innermost list, and the list around it then runs out.
    QByteArray bytes;
    for (int level = 0; level < 200; ++level) {
        bytes.append(char(12)); // a list
        bytes.append(char(0xff));
        // The four bytes are copied in the machine's own order, which on a little-endian machine
        // is the order the format uses.
        const quint32 claim = 1u << 16;
        bytes.append(reinterpret_cast<const char *>(&claim), 4);
    }
    bytes.append(QByteArray(1 << 16, char(0))); // nulls, but fewer than claimed
    QElapsedTimer t;
    t.start();
    QString error;
    EXPECT_FALSE(StandardMessageCodec::decode(bytes, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    // A generous limit, meant to catch work that grows with the claims and not to measure speed.
    EXPECT_LT(t.elapsed(), 3000);
}

} // namespace
