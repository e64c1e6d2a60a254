#pragma once
// Helpers every test area shares.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QApplication;

namespace testkit {

// The application the cases of an executable run in, made once by the shared main: a plain
// QApplication unless a file of the executable names another before main runs (the ui cases run
// in the program's own, whose guarded handler takes what escapes an event).
using ApplicationMaker = QApplication *(*)(int &argc, char **argv);
bool setApplicationMaker(ApplicationMaker make);
ApplicationMaker applicationMaker();

// Runs the event loop until cond() holds or the bound passes; gives cond()'s last value.
bool waitUntil(const std::function<bool()> &cond, int timeoutMs = 5000);
// Runs the event loop for ms milliseconds.
void spin(int ms);
// A bound the program itself keeps (a time-out it is given), stretched as waitUntil stretches its
// deadline: under the sanitizers everything runs several times slower.
int stretched(int ms);

// A private folder that stands in for the executable's folder for the life of the object.
class ExeDirScope {
public:
    ExeDirScope();
    ~ExeDirScope();
    QString path() const { return _dir.path(); }
    QString file(const QString &name) const { return _dir.filePath(name); }
    void write(const QString &name, const QByteArray &content) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir _dir;
};

} // namespace testkit
