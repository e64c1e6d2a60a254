/*
 * Checks the framing of a JSON stream, where a 4-byte length stands before the body. The tests
 * feed a buffer to take, which moves whole objects into a list and returns false once the bytes
 * cannot be a valid stream.
 */
#include "platform/second_window/second_window_launcher.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The length is passed apart from the body, so a header can claim a size the body does not have.
QByteArray swRawFrame(quint32 len, const QByteArray &body)
{
    QByteArray head(4, Qt::Uninitialized);
    qToBigEndian<quint32>(len, head.data());
    return head + body;
}

TEST(SecondWindowFrames, SplitsTheStreamIntoObjects)
{
    const QByteArray a = SecondWindowFrames::encode(Json{{"op", "show"}});
    const QByteArray b = SecondWindowFrames::encode(Json{{"op", "call"}, {"arguments", {{"t", "中文"}}}});
    QByteArray buffer;
    QList<Json> frames;
    // Byte by byte: nothing until a frame is whole.
    const QByteArray both = a + b;
    for (qsizetype i = 0; i < both.size(); ++i) {
        buffer.append(both[i]);
        ASSERT_TRUE(SecondWindowFrames::take(buffer, frames));
        // After step i the buffer has received i + 1 bytes, so the first object may appear at
        // a.size() bytes and no sooner.
        if (i + 1 < a.size()) {
            EXPECT_TRUE(frames.isEmpty());
        }
    }
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0], (Json{{"op", "show"}}));
    EXPECT_EQ(frames[1]["arguments"]["t"], "中文");
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(SecondWindowFrames, BrokenStreamsAreRefused)
{
    struct Row {
        const char *name;
        QByteArray bytes;
    };
    // The first row carries two body bytes behind its oversized length, so take must refuse on the
    // header alone. The other lengths match their bodies, such as 600 for 300 + 300 brackets,
    // which leaves the content as the reason.
    const Row rows[] = {
        {"longer than the bound", swRawFrame(SecondWindowFrames::maxFrameBytes + 1, "{}")},
        {"not JSON", swRawFrame(5, "{oops")},
        {"JSON but not an object", swRawFrame(7, "[1,2,3]")},
        {"deeply nested", swRawFrame(600, QByteArray(300, '[') + QByteArray(300, ']'))},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        QByteArray buffer = r.bytes;
        QList<Json> frames;
        EXPECT_FALSE(SecondWindowFrames::take(buffer, frames));
        EXPECT_TRUE(frames.isEmpty());
    }
}

} // namespace
