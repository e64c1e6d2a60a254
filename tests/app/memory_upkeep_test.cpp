// The idle trim: once the user leaves the program alone, the memory it freed and the buffers the
// JSON reader kept for the next answer go back to the system; input postpones it.
#include "app/memory_upkeep.h"

#include "common/utils/json_types.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace memory_upkeep_test {

// The process's resident anonymous memory, in KiB.
long residentAnonymousKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLong();
    return -1;
}

// True when the trim gave back what was freed; says the figures on stderr otherwise.
bool trimGivesBackWhatWasFreed()
{
    IdleMemoryTrim trim;
    // A big answer read on this thread: its reader keeps buffers of its size for the next one.
    std::string big = "{\"list\":[";
    for (int i = 0; i < 40000; ++i)
        big += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) + ",\"name\":\"goods " + std::to_string(i) + "\"}";
    big += "]}";
    if (!parseJson(QByteArray::fromStdString(big)).has_value())
        return false;
    // Many small blocks, written and freed: they stay in the heap's free lists, resident.
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 40000; ++i) {
            blocks.emplace_back(new char[400]);
            std::fill_n(blocks.back().get(), 400, char(i));
        }
    }
    const long before = residentAnonymousKiB();
    if (!QTest::qWaitFor([&] { return trim.trims() == 1; }, 10 * IdleMemoryTrim::kIdleMs)) {
        std::fprintf(stderr, "no trim\n");
        return false;
    }
    // About 6 MiB from the reader's buffers and 8 MiB from the freed blocks: both must go.
    const long after = residentAnonymousKiB();
    if (after < before - 12 * 1024)
        return true;
    std::fprintf(stderr, "before: %ld KiB, after: %ld KiB\n", before, after);
    return false;
}

TEST(IdleMemoryTrim, AnIdleProgramGivesBackWhatItFreedAndWhatTheReaderKept)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heaps";
#endif
    if (residentAnonymousKiB() < 0)
        GTEST_SKIP() << "no /proc/self/status";
    // In a process started afresh for this case alone: the heap the cases before it left (live
    // objects among the freed blocks) holds pages that no trim can give back.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool ok = trimGivesBackWhatWasFreed();
            std::fflush(stderr);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(IdleMemoryTrim, InputPostponesTheTrim)
{
    IdleMemoryTrim trim(60000);
    QWidget w;
    w.resize(100, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(300);
    const int left = trim.msUntilTrim();
    EXPECT_LE(left, 59700);
    QTest::mouseClick(&w, Qt::LeftButton);
    EXPECT_GT(trim.msUntilTrim(), std::max(left, 59000));
    EXPECT_EQ(trim.trims(), 0);
}

TEST(IdleMemoryTrim, TrimsOncePerIdleSpell)
{
    IdleMemoryTrim trim(200);
    QWidget w;
    w.resize(100, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trim.trims() == 1; }));
    // However long the program then stays idle, nothing more until the next input.
    QTest::qWait(600);
    EXPECT_EQ(trim.trims(), 1);
    EXPECT_EQ(trim.msUntilTrim(), -1);
    QTest::mouseClick(&w, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trim.trims() == 2; }));
}

} // namespace memory_upkeep_test
