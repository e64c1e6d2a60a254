#pragma once
#include "common/enum/enum_names.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

enum class IProject1stFolder { image, svg, data };
ORVANE_ENUM_NAMES(IProject1stFolder, "image", "svg", "data");
enum class IProject2ndFolder { bank, none, other };
ORVANE_ENUM_NAMES(IProject2ndFolder, "bank", "none", "other");
enum class IFileFormat { json, mp3, png, jpg, svg, gif };
ORVANE_ENUM_NAMES(IFileFormat, "json", "mp3", "png", "jpg", "svg", "gif");
enum class ISandboxFileName { area, overseasArea };
ORVANE_ENUM_NAMES(ISandboxFileName, "area", "overseasArea");

// Paths of the files that ship with the program, the program's own folder under the user's
// documents, and file names taken apart. Local files are small: they are read and written at once.
class IFile {
public:
    static QString getProjectFilePath(const QString &name, IProject1stFolder firstFolder,
                                      IFileFormat fileFormat = IFileFormat::svg,
                                      std::optional<IProject2ndFolder> project2ndFolder = std::nullopt);
    // The shipped files are built in; this is the path a loader opens.
    static QString resourcePath(const QString &projectFilePath) { return QStringLiteral(":/") + projectFilePath; }

    static QString getApplicationOfMineSandboxFolder();
    static QString sandboxFolderFilePath(const QString &name);
    static QString readSandboxFileBase(const QString &name);
    static QString readSandboxFile(ISandboxFileName sandboxFileName);
    static bool writeSandboxFileBaseAsString(const QString &text, const QString &name);
    static bool writeSandboxFileAsString(const QString &text, ISandboxFileName sandboxFileName);

    static QString getFileName(const QString &path, bool isSuffix = true);
    static QString getSuffix(const QString &path);
    static QString getNameSubFileUrlHash(const QString &url);

    // A plain GET with a client of its own (no tokens, no cloud headers); the answer arrives on
    // the UI thread: the body, or an error text.
    // progress, when given, hears the received bytes and the announced total (-1 when none).
    static void fetchNetworkImage(const QString &url,
                                  std::function<void(const QByteArray &body, const QString &error)> done,
                                  std::function<void(qint64 received, qint64 total)> progress = nullptr);

    static void setDocumentsFolderForTest(const QString &folder); // empty restores the real one
};
