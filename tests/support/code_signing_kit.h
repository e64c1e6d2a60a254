#pragma once
// Throw-away code signing for tests: a minimal Windows executable, a self-signed code-signing
// certificate made with openssl, and the executable signed with it by osslsigncode (both
// installed by scripts/install-deps).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstring>

namespace signkit {

// A 64-bit PE image with one section that returns at once: enough for Authenticode.
inline QByteArray minimalExe(char filler = 0)
{
    QByteArray f(1024, '\0');
    auto put16 = [&f](int at, quint16 v) { std::memcpy(f.data() + at, &v, 2); };
    auto put32 = [&f](int at, quint32 v) { std::memcpy(f.data() + at, &v, 4); };
    auto put64 = [&f](int at, quint64 v) { std::memcpy(f.data() + at, &v, 8); };
    f[0] = 'M';
    f[1] = 'Z';
    put32(0x3c, 64);
    std::memcpy(f.data() + 64, "PE\0\0", 4);
    const int coff = 68, opt = coff + 20;
    put16(coff + 0, 0x8664); // x86-64
    put16(coff + 2, 1);      // one section
    put16(coff + 16, 240);   // optional header size
    put16(coff + 18, 0x0022);
    put16(opt + 0, 0x20b); // PE32+
    put32(opt + 16, 0x1000);
    put32(opt + 20, 0x1000);
    put64(opt + 24, 0x140000000ull);
    put32(opt + 32, 0x1000);
    put32(opt + 36, 0x200);
    put16(opt + 40, 6);
    put16(opt + 48, 6);
    put32(opt + 56, 0x2000);
    put32(opt + 60, 0x200);
    put16(opt + 68, 3);
    put64(opt + 72, 0x100000);
    put64(opt + 80, 0x1000);
    put64(opt + 88, 0x100000);
    put64(opt + 96, 0x1000);
    put32(opt + 108, 16);
    const int sec = opt + 240;
    std::memcpy(f.data() + sec, ".text", 5);
    put32(sec + 8, 0x200);
    put32(sec + 12, 0x1000);
    put32(sec + 16, 0x200);
    put32(sec + 20, 0x200);
    put32(sec + 36, 0x60000020);
    f[0x200] = char(0xc3);
    for (int i = 0x201; i < f.size(); ++i)
        f[i] = filler;
    return f;
}

inline bool runTool(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return false;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A self-signed code-signing certificate for commonName in dir: <name>.pem and <name>.key.
inline bool makeCertificate(const QDir &dir, const QString &name, const QString &commonName)
{
    return runTool(QStringLiteral("openssl"),
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir.filePath(name + QStringLiteral(".key")),
                    QStringLiteral("-out"), dir.filePath(name + QStringLiteral(".pem")), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName,
                    QStringLiteral("-addext"), QStringLiteral("extendedKeyUsage=codeSigning")});
}

// in signed with the certificate <name> of dir into out.
inline bool signFile(const QDir &dir, const QString &name, const QString &in, const QString &out)
{
    QFile::remove(out);
    return runTool(QStringLiteral("osslsigncode"),
                   {QStringLiteral("sign"), QStringLiteral("-certs"), dir.filePath(name + QStringLiteral(".pem")),
                    QStringLiteral("-key"), dir.filePath(name + QStringLiteral(".key")), QStringLiteral("-in"), in,
                    QStringLiteral("-out"), out});
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace signkit
