/*
 * Finds the program's folder and works with the files beside it: the configuration with the
 * first-run marker, the channel text and the web view installer. Their paths start from
 * getExeDirectory, which reports failure as a text beginning with "Error:", so a caller has to
 * test it with isExeDirectoryError before taking it for a folder. At start-up initCfg reads the
 * configuration, writes the marker and then clears the store on a first run. getFilesDirectory may
 * answer with the user's data folder instead when the program's own cannot be written.
 */
#include "common/helper_center/windows_cfg_helper.h"

#include "common/config_center/app_settings.h"
#include "common/helper_center/web_view_runtime.h"
#include "common/utils/check.h"
#include "common/utils/checked_file.h"
#include "common/utils/mine_log_util.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#ifdef Q_OS_WIN
#include <vector>
#include <windows.h>
#endif

namespace {

QString &exeOverride()
{
    static QString dir;
    return dir;
}

// error must not be null. It is written on failure alone, and the caller judges by it, as an empty
// result may also come from an empty file.
QString readTrimmed(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return QString();
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    // The decoder does its work on conversion to QString, so hasError means something only after
    // this line.
    const QString text = decode(f.readAll());
    if (decode.hasError()) {
        *error = QStringLiteral("FormatException: the file is not UTF-8 text");
        return QString();
    }
    return text.trimmed();
}

// The marker's bytes as UTF-8 text, trimmed; nullopt when they are not UTF-8.
std::optional<QString> utf8Trimmed(const QByteArray &bytes)
{
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    return text.trimmed();
}

// Whether a file can be made in the folder; asked by making one, as the access bits do not tell
// (root passes them on a read-only disk, a folder may not exist yet).
bool canMakeFilesIn(const QString &dir)
{
    // mkpath also succeeds when the folder is already there; a missing one is created and stays.
    if (!QDir().mkpath(dir))
        return false;
    QFile probe(dir + QStringLiteral("/.orvane_write_probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

} // namespace

QString WindowsCfgHelper::getFilesDirectory()
{
    const QString exe = getExeDirectory();
    if (isExeDirectoryError(exe))
        return exe;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Asked once per pair of folders: each read and write of the marker asks again.
    static QString checkedExe, checkedData, answer;
    // A new override or data folder changes the pair and brings a fresh probe; a change of access
    // rights alone does not.
    if (exe == checkedExe && data == checkedData)
        return answer;
    QString dir = exe;
    // The executable's folder wins whenever files can be made in it, and it also stays the answer
    // when neither folder passes.
    if (!canMakeFilesIn(exe) && !data.isEmpty() && canMakeFilesIn(data))
        dir = data;
    checkedExe = exe;
    checkedData = data;
    answer = dir;
    return dir;
}

void WindowsCfgHelper::setExeDirectoryOverride(const QString &dir) { exeOverride() = dir; }

bool WindowsCfgHelper::isExeDirectoryError(const QString &dir) { return dir.startsWith(QLatin1String("Error:")); }

QString WindowsCfgHelper::getExeDirectory()
{
    if (!exeOverride().isEmpty())
        return exeOverride();
#ifdef Q_OS_WIN
    // The two calls are taken from the system library by name.
    using ModuleFileName = DWORD(WINAPI *)(HMODULE, LPWSTR, DWORD);
    using LastError = DWORD(WINAPI *)();
    HMODULE kernel = LoadLibraryW(L"kernel32.dll");
    if (!kernel)
        return QStringLiteral("Error: Failed to get executable path (Code: %1)").arg(::GetLastError());
    // Through void(*)(): the one function-pointer cast the compiler takes as deliberate.
    const auto moduleFileName = reinterpret_cast<ModuleFileName>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetModuleFileNameW")));
    const auto lastError =
        reinterpret_cast<LastError>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetLastError")));
    QString answer;
    if (!moduleFileName || !lastError) {
        answer = QStringLiteral("Error: Failed to get executable path (Code: %1)").arg(::GetLastError());
    } else {
        std::vector<wchar_t> buffer(MAX_PATH, L'\0'); // a longer path comes back cut
        // 0 means failure; otherwise n is the length to convert, which keeps the buffer's unused
        // zeros out of the path.
        const DWORD n = moduleFileName(nullptr, buffer.data(), MAX_PATH);
        if (n == 0)
            answer = QStringLiteral("Error: Failed to get executable path (Code: %1)").arg(lastError());
        else
            answer = QFileInfo(QString::fromWCharArray(buffer.data(), int(n))).absolutePath();
    }
    // Both branches come through here, so the library is released once, after the last call
    // through its function pointers.
    FreeLibrary(kernel);
    return answer;
#else
    // applicationDirPath needs the application object, so its absence is answered as an error
    // first.
    if (!QCoreApplication::instance())
        return QStringLiteral("Error: Failed to get executable path (Code: 0)");
    const QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        return QStringLiteral("Error: Failed to get executable path (Code: 2)");
    return QDir(dir).absolutePath();
#endif
}

QString WindowsCfgHelper::getConfigPath()
{
    const QString path = getExeDirectory() + QStringLiteral("/config.json");
    MineLogUtil::log(QStringLiteral("executablePath:-------- ") + path);
    return path;
}

// Drops the state, so a missing file and a damaged one look alike; readConfigFile tells them
// apart.
Json WindowsCfgHelper::readConfig() { return readConfigFile().map; }

// Missing, unreadable and damaged files each set their state and leave the map at its default. An
// empty file is no damage: the result goes back as constructed.
WindowsCfgHelper::ConfigRead WindowsCfgHelper::readConfigFile()
{
    const QString path = getConfigPath();
    MineLogUtil::log(QStringLiteral("configPath:-------- ") + path);
    ConfigRead result;
    if (!QFileInfo::exists(path)) {
        result.state = ConfigRead::missing;
        return result;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        MineLogUtil::log(QStringLiteral("Error reading config: ") + f.errorString(), QString(), true);
        result.state = ConfigRead::unreadable;
        return result;
    }
    const std::optional<QString> text = utf8Trimmed(f.readAll());
    const auto failed = [&result](const QString &why) {
        MineLogUtil::log(QStringLiteral("Error reading config: ") + why, QString(), true);
        result.state = ConfigRead::damaged;
        return result;
    };
    if (!text)
        return failed(QStringLiteral("FormatException: the configuration is not UTF-8 text"));
    MineLogUtil::log(QStringLiteral("content:-------- ") + *text + QStringLiteral("   ") + path, QString(), true);
    if (text->isEmpty())
        return result;
    const std::optional<Json> parsed = parseJson(*text);
    if (!parsed)
        return failed(QStringLiteral("FormatException: invalid JSON"));
    // Valid JSON such as [1] still counts as damaged, because the settings are looked up by key.
    if (!parsed->is_object())
        return failed(QStringLiteral("the configuration is not a JSON object"));
    result.map = *parsed;
    return result;
}

// Replaces the whole file, so keys that map lacks are gone afterwards.
bool WindowsCfgHelper::writeConfig(const Json &map)
{
    const QString path = getConfigPath();
    const QString json = jsonText(map);
    MineLogUtil::log(QStringLiteral("content:-+++++++ ") + json + QStringLiteral("   ") + path);
    // The result is not looked at: if the folder cannot be made, the replace below fails and is
    // logged.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const FileWriteResult r = CheckedFile::replace(path, json.toUtf8()); !r) {
        MineLogUtil::log(QStringLiteral("Error writing config: ") + r.error, QString(), true);
        return false;
    }
    return true;
}

// Returns true for a first run whose marker was written, and calls removeAll in that case alone.
bool WindowsCfgHelper::initCfg(const std::function<void()> &removeAll)
{
    if (isExeDirectoryError(getExeDirectory())) {
        // Without the folder there is no marker to read; never take that for a first run.
        MineLogUtil::log(QStringLiteral("initCfg: executable folder unknown, first-run check skipped"), QString(), true);
        return false;
    }
    const ConfigRead config = readConfigFile();
    // Written at each start that knows its folder, even when the file already holds it.
    const Json marker{{"notFirstRunApp", true}};
    const auto it = config.map.find("notFirstRunApp");
    // A missing key, null or false means a first run; other values, such as true or 1, do not.
    const bool firstRun = it == config.map.end() || it->is_null() || (it->is_boolean() && !it->get<bool>());
    // The marker goes first: when it cannot be written (a read-only install folder), every start
    // would look like the first one and clear the store again.
    if (!writeConfig(marker)) {
        if (firstRun)
            MineLogUtil::log(QStringLiteral("initCfg: the program's folder cannot be written, the store is kept"),
                             QString(), true);
        return false;
    }
    if (firstRun && removeAll)
        removeAll();
    return firstRun;
}

QString WindowsCfgHelper::readChannel()
{
    const QString path = getExeDirectory() + QStringLiteral("/data/channel.txt");
    MineLogUtil::log(QStringLiteral("configPath:-------- ") + path);
    if (!QFileInfo::exists(path))
        return kDefaultChannel;
    QString error;
    const QString text = readTrimmed(path, &error);
    if (!error.isEmpty()) {
        MineLogUtil::log(QStringLiteral("Error reading config: ") + error, QString(), true);
        return kDefaultChannel;
    }
    MineLogUtil::log(QStringLiteral("content:-------- ") + text + QStringLiteral("   ") + path, QString(), true);
    // A file of blanks trims to nothing and counts as no channel, while " web " gives "web".
    return text.isEmpty() ? kDefaultChannel : text;
}

void WindowsCfgHelper::gotoInstallWebview2()
{
    WebViewRuntime::AlertSpec alert;
    alert.title = QStringLiteral("Saffel提醒");
    alert.message = QStringLiteral("当前计算机系统缺少Webview2运行环境，您需要安装相关工具才能使用。\n\n安装结束后重新运行程序即可");
    alert.leftText = QStringLiteral("取消");
    alert.rightText = QStringLiteral("快速安装");
    // Runs when the presenter calls it, possibly after this method has returned, so it captures no
    // locals.
    alert.onRight = [] {
        const QString setup = getExeDirectory() + QStringLiteral("/Webview2Setup.exe");
        // The installer beside the program is tried first; a missing file or a failed opening
        // leads to the download address from the settings.
        const bool opened = QFileInfo::exists(setup) && QDesktopServices::openUrl(QUrl::fromLocalFile(setup));
        if (!opened)
            QDesktopServices::openUrl(QUrl(AppSettings::text("webview2_download_url")));
    };
    WebViewRuntime::showAlert(alert);
}
