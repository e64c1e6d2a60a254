#pragma once
// A folder that can no longer be written, as on a full disk or without write permission. The tests
// run as root, whom permissions do not stop, so the folder is moved aside whole and a plain file
// takes its place: nothing can be made in it, and what it held is back when the scope ends.
#include <QDir>
#include <QFile>
#include <QString>

namespace testkit {

class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString &path) : _path(QDir(path).absolutePath()), _aside(_path + QStringLiteral(".aside"))
    {
        _ok = QDir().rename(_path, _aside);
        QFile plain(_path);
        _ok = _ok && plain.open(QIODevice::WriteOnly) && plain.write("not a folder") > 0;
    }
    ~UnwritableFolder()
    {
        QFile::remove(_path);
        QDir().rename(_aside, _path);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;
    bool ok() const { return _ok; }
    // Where the folder's files are meanwhile.
    QString aside() const { return _aside; }

private:
    QString _path;
    QString _aside;
    bool _ok = false;
};

} // namespace testkit
