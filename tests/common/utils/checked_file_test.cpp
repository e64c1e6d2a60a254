/*
 * Checks that file writes either arrive whole or leave the old contents alone, for replacing,
 * filling piece by piece and appending. Most tests set a pretended number of free bytes around the
 * call under test and lift it before looking at the folder; the last one fills a real small disk.
 * Each then compares the bytes in the file, and where a temporary file could stay behind, the
 * folder listing too.
 */
#include "common/utils/checked_file.h"

#include "common/helper_center/process_state.h"
#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns void because the ASSERT macros need it. A failure here ends only this helper, and the
// calling test runs on.
void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden and system files are listed too, so that a leftover temporary file cannot go unnoticed.
QStringList filesIn(const QString &dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

class CheckedFileTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so process-wide state does not reach the
    // next test.
    void TearDown() override { ProcessState::resetAll(); }
    QTemporaryDir dir;
};

// The disk takes only part of a replacement: the old file stays whole and nothing is left beside it.
TEST_F(CheckedFileTest, AReplacementTheDiskCannotHoldLeavesTheOldFileWhole)
{
    const QByteArray next(4000, 'n');
    const struct {
        const char *name;
        qint64 space;
        bool ok;
    } rows[] = {{"no room at all", 0, false}, {"half", 2000, false}, {"one byte short", 3999, false}, {"exactly room", 4000, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath("store.json");
        // Written afresh for each row, before the limit is set, so each row starts from the same
        // old file.
        writePlain(path, "old contents");
        CheckedFile::setSpaceLeftForTest(row.space);
        const FileWriteResult r = CheckedFile::replace(path, next);
        CheckedFile::setSpaceLeftForTest(std::nullopt);
        EXPECT_EQ(r.ok, row.ok) << r.error.toStdString();
        EXPECT_EQ(r.diskFull, !row.ok);
        EXPECT_EQ(readAll(path), row.ok ? next : QByteArray("old contents"));
        EXPECT_EQ(filesIn(dir.path()), QStringList{"store.json"}) << "no temporary file stays";
    }
}

// A file filled piece by piece (a download) takes its name only when every byte received is in it.
TEST_F(CheckedFileTest, APieceWiseFileTakesItsNameOnlyWhole)
{
    const QString path = dir.filePath("setup.exe");
    writePlain(path, "the complete older file");
    {
        // The inner scope matters: a QSaveFile that was not committed drops its temporary file
        // when destroyed, and the listing at the end relies on that.
        QSaveFile f(path);
        ASSERT_TRUE(CheckedFile::openForPieces(f));
        EXPECT_TRUE(CheckedFile::write(f, QByteArray(100, 'a')));
        CheckedFile::setSpaceLeftForTest(50);
        EXPECT_FALSE(CheckedFile::write(f, QByteArray(100, 'b')));
        CheckedFile::setSpaceLeftForTest(std::nullopt);
        // There is room again by now, yet the commit must still fail and name the full disk as the
        // cause: the earlier short write has to be remembered.
        const FileWriteResult r = CheckedFile::commit(f, 200);
        EXPECT_FALSE(r) << "150 of 200 bytes";
        EXPECT_TRUE(r.diskFull);
    }
    EXPECT_EQ(readAll(path), QByteArray("the complete older file"));
    {
        QSaveFile f(path);
        ASSERT_TRUE(CheckedFile::openForPieces(f));
        EXPECT_TRUE(CheckedFile::write(f, QByteArray(100, 'a')));
        EXPECT_TRUE(CheckedFile::write(f, QByteArray(100, 'b')));
        EXPECT_TRUE(CheckedFile::commit(f, 200));
    }
    EXPECT_EQ(readAll(path), QByteArray(100, 'a') + QByteArray(100, 'b'));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"setup.exe"});
}

// An append that does not arrive whole is taken back: no half record, the old lines as they were.
TEST_F(CheckedFileTest, AShortAppendIsTakenBack)
{
    const QString path = dir.filePath("log.txt");
    writePlain(path, "[1] : first\n");
    // Room for 5 of the record's 20 bytes, so "[2] :" would stay behind if the append were not
    // taken back.
    CheckedFile::setSpaceLeftForTest(5);
    EXPECT_FALSE(CheckedFile::append(path, "[2] : second record\n"));
    CheckedFile::setSpaceLeftForTest(std::nullopt);
    EXPECT_EQ(readAll(path), QByteArray("[1] : first\n"));
    EXPECT_TRUE(CheckedFile::append(path, "[3] : third\n"));
    EXPECT_EQ(readAll(path), QByteArray("[1] : first\n[3] : third\n"));
}

// The same on a disk that is really full: a 64 KiB tmpfs.
TEST_F(CheckedFileTest, AReallyFullDiskLeavesTheOldFilesWhole)
{
    // Where such a disk cannot be set up the test is skipped, not failed.
    testkit::SmallDisk disk(64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why().toStdString();
    const QString store = disk.filePath("store.json");
    writePlain(store, QByteArray(8 * 1024, 'o'));
    // 80 KiB is more than the whole disk, so this fails however little the disk uses for itself.
    const FileWriteResult r = CheckedFile::replace(store, QByteArray(80 * 1024, 'n'));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.diskFull) << r.error.toStdString();
    EXPECT_EQ(readAll(store), QByteArray(8 * 1024, 'o'));
    EXPECT_EQ(filesIn(disk.path()), QStringList{"store.json"});

    // Needs the room that the failed replacement gave back.
    const QString log = disk.filePath("log.txt");
    writePlain(log, "[1] : first\n");
    EXPECT_FALSE(CheckedFile::append(log, QByteArray(80 * 1024, 'x')));
    EXPECT_EQ(readAll(log), QByteArray("[1] : first\n"));
}

} // namespace
