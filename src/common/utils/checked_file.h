#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

class QFileDevice;
class QSaveFile;

// What became of one checked write.
struct FileWriteResult {
    bool ok = true;
    bool diskFull = false; // the disk had no room for the bytes
    QString error;         // for the log; empty when ok
    explicit operator bool() const { return ok; }
};

// File writes that check their bytes reached the disk before they replace anything. QSaveFile
// alone is not enough: its commit() can answer true after a failed flush of its buffer and rename
// an empty file over the old one, so every count, flush, size and sync is checked here first.
class CheckedFile {
public:
    // Replaces the file with bytes: written beside it under a temporary name, counted, flushed,
    // synced to the disk when sync, its size checked, then renamed over it. On any failure the
    // old file stays as it was and the temporary one is gone.
    static FileWriteResult replace(const QString &path, const QByteArray &bytes, bool sync = true);

    // For a QSaveFile filled piece by piece (open it with openForPieces): one piece.
    static bool openForPieces(QSaveFile &file);
    static FileWriteResult write(QFileDevice &file, const char *data, qint64 size);
    static FileWriteResult write(QFileDevice &file, const QByteArray &bytes) { return write(file, bytes.constData(), bytes.size()); }
    // Ends a QSaveFile filled piece by piece: it replaces its target only when exactly `expected`
    // bytes reached the disk; otherwise the target stays as it was.
    static FileWriteResult commit(QSaveFile &file, qint64 expected, bool sync = true);

    // Appends bytes to the file; an append that does not arrive whole is cut off again, so the
    // file keeps exactly what it held before.
    static FileWriteResult append(const QString &path, const QByteArray &bytes);

    // Test seam: the disk takes only this many more bytes in all (every checked write counts),
    // then refuses as a full disk does; nullopt is no limit.
    static void setSpaceLeftForTest(std::optional<qint64> bytes);
};
