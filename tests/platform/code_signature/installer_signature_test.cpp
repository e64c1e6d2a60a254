// The installer's code-signature test against real signatures: files signed in the test with a
// throw-away certificate, checked by the platform's verifier.
#include "platform/code_signature/installer_signature.h"

#include "code_signing_kit.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Serves both as the common name of the certificate that should pass and as the publisher asked
// for, so a passing row compares two equal strings.
const QString kSigPublisher = QStringLiteral("VelmoraAI Test Publisher");

// A self-signed code-signing certificate <name>.pem / <name>.key in dir whose subject holds exactly
// the given entries (field, UTF-8 value: a value may hold "/" or "CN="), valid from `fromDays` to
// `toDays` days from now.
bool makeCertificateWithSubject(const QDir &dir, const QString &name,
                                const std::vector<std::pair<const char *, QString>> &subject, int fromDays = -1,
                                int toDays = 2)
{
    // Each object is held with its own OpenSSL free function, so every early return below releases
    // the key and the certificate.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert)
        return false;
    // The version field counts from zero: 2 means X.509 v3, the version that may carry the
    // extension added below.
    X509_set_version(cert.get(), 2);
    // Static, so certificates made in one run get different serial numbers: the first is 1001, the
    // next 1002.
    static long serial = 1000;
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), ++serial);
    // Offsets are in seconds from now. The defaults -1 and 2 give a certificate valid since
    // yesterday and for two more days; -30 and -1 give one that ran out yesterday.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), long(fromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), long(toDays) * 86400);
    X509_NAME *n = X509_get_subject_name(cert.get());
    for (const auto &[field, value] : subject) {
        const QByteArray utf8 = value.toUtf8();
        // The value goes in as raw UTF-8 and is not parsed, so "/" and "CN=" stay part of it.
        // Location -1 with set 0 appends a separate entry, which keeps the caller's order and lets
        // the same field appear twice.
        if (!X509_NAME_add_entry_by_txt(n, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(utf8.constData()),
                                        int(utf8.size()), -1, 0))
            return false;
    }
    // The issuer is a copy of the subject, so this has to follow the loop that fills the subject;
    // together with signing by its own key it makes the certificate self-signed.
    X509_set_issuer_name(cert.get(), n);
    X509_set_pubkey(cert.get(), key.get());
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    X509_EXTENSION *eku = X509V3_EXT_conf_nid(nullptr, &ctx, NID_ext_key_usage, "codeSigning");
    if (!eku)
        return false;
    // The certificate takes its own copy of the extension, so the original is freed here in either
    // case.
    X509_add_ext(cert.get(), eku, -1);
    X509_EXTENSION_free(eku);
    // Signing comes last because the signature covers the names, dates, key and extension set
    // above; a change after it would make the signature wrong. The call returns the signature's
    // length, or 0 on failure.
    if (!X509_sign(cert.get(), key.get(), EVP_sha256()))
        return false;
    // Gives false both when the file cannot be opened and when the PEM writer returns anything but
    // 1.
    const auto write = [](const QString &path, const std::function<int(BIO *)> &out) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(path.toLocal8Bit().constData(), "w"), BIO_free);
        return bio && out(bio.get()) == 1;
    };
    // The key is written without a cipher, so signing needs no passphrase. If the certificate
    // cannot be written, the key file is not attempted.
    return write(dir.filePath(name + QStringLiteral(".pem")), [&](BIO *b) { return PEM_write_bio_X509(b, cert.get()); }) &&
           write(dir.filePath(name + QStringLiteral(".key")),
                 [&](BIO *b) { return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}

// Gives each test a fresh directory with two signers, one unsigned program, a copy signed by each,
// and an anchor file holding both certificates. Tests add their own files beside these and pass
// them to check().
class InstallerSignatureTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir's path, so it must stay declared after dir: members are initialised in the
    // order of declaration.
    QDir d{dir.path()};

    void SetUp() override
    {
        // A machine without the verifier fails here and the test body does not run; the tests are
        // not silently skipped.
        ASSERT_FALSE(InstallerSignature::verifierProgram().isEmpty()) << "osslsigncode (scripts/install-deps)";
        ASSERT_TRUE(signkit::makeCertificate(d, QStringLiteral("ours"), kSigPublisher));
        ASSERT_TRUE(signkit::makeCertificate(d, QStringLiteral("theirs"), QStringLiteral("Someone Else")));
        ASSERT_TRUE(signkit::writeFile(d.filePath("plain.exe"), signkit::minimalExe()));
        ASSERT_TRUE(signkit::signFile(d, QStringLiteral("ours"), d.filePath("plain.exe"), d.filePath("ours.exe")));
        ASSERT_TRUE(signkit::signFile(d, QStringLiteral("theirs"), d.filePath("plain.exe"), d.filePath("theirs.exe")));
        // Both certificates are trusted: only the signer's name tells them apart.
        QByteArray anchors = signkit::readFile(d.filePath("ours.pem")) + signkit::readFile(d.filePath("theirs.pem"));
        ASSERT_TRUE(signkit::writeFile(d.filePath("anchors.pem"), anchors));
    }

    // Turns the callback of verify() into a return value by waiting up to 30 seconds. The file is
    // a name inside the test directory, while ca is a full path or empty. With no answer the
    // expectation fails and a default SignatureCheck is returned, so the caller's comparisons
    // still run.
    SignatureCheck check(const QString &file, const QString &publisher, const QString &ca)
    {
        QObject owner;
        std::optional<SignatureCheck> got;
        InstallerSignature::verify(&owner, d.filePath(file), publisher, ca, [&got](const SignatureCheck &c) { got = c; });
        EXPECT_TRUE(testkit::waitUntil([&got] { return got.has_value(); }, 30000));
        return got.value_or(SignatureCheck{});
    }
};

} // namespace

TEST_F(InstallerSignatureTest, OnlyAValidSignatureOfThePublisherPasses)
{
    QByteArray tampered = signkit::readFile(d.filePath("ours.exe"));
    // Changes one byte after signing, so the file's digest no longer matches the signed one. The
    // file must be longer than 0x250 bytes, and that byte must not be 0x90 already, or nothing
    // would be tampered with.
    tampered[0x250] = char(0x90); // inside the signed section
    ASSERT_TRUE(signkit::writeFile(d.filePath("tampered.exe"), tampered));
    const QString anchors = d.filePath("anchors.pem");
    // Each later row differs from the first in one input, the file, the publisher or the anchors,
    // so a refusal can be put down to that input. The signer is expected on some refusals too:
    // theirs.exe fails but still names "Someone Else".
    const struct {
        const char *name;
        const char *file;
        QString publisher;
        QString ca;
        bool ok;
        QString signer;
    } rows[] = {
        {"signed by the publisher", "ours.exe", kSigPublisher, anchors, true, kSigPublisher},
        {"unsigned", "plain.exe", kSigPublisher, anchors, false, QString()},
        {"signed by another", "theirs.exe", kSigPublisher, anchors, false, QStringLiteral("Someone Else")},
        {"changed after signing", "tampered.exe", kSigPublisher, anchors, false, QString()}, // no signer read past a wrong digest
        {"chain not trusted", "ours.exe", kSigPublisher, QString(), false, kSigPublisher},
        {"no publisher configured", "ours.exe", QString(), anchors, false, QString()},
        {"missing file", "gone.exe", kSigPublisher, anchors, false, QString()},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const SignatureCheck c = check(QString::fromLatin1(r.file), r.publisher, r.ca);
        EXPECT_EQ(c.ok, r.ok) << c.reason.toStdString();
        EXPECT_EQ(c.signer, r.signer);
        // A reason is given exactly when the file is refused; a pass with a reason or a refusal
        // without one fails here.
        EXPECT_EQ(c.reason.isEmpty(), r.ok);
    }
}

// Feeds report texts straight to the parser, with no files or verifier. A name counts only inside
// the "Signer's certificate" section, so the chain's later "/CN=Other" is passed over, and
// "/CN=A/B Trading/O=X" gives "A/B Trading": a slash ends the name only where another field
// starts.
TEST(InstallerSignatureReport, SignerIsThePrimarySignaturesCommonName)
{
    const struct {
        const char *report;
        const char *signer;
    } rows[] = {
        {"Signer's certificate:\n\tSigner #0:\n\t\tSubject: /C=CN/O=Shop/CN=VelmoraAI\n\t\tIssuer : /CN=CA\n"
         "Signing certificate chain verified using:\n\t\tSubject: /CN=Other\n",
         "VelmoraAI"},
        {"Signer's certificate:\n\t\tSubject: /CN=A/B Trading/O=X\n", "A/B Trading"},
        {"Subject: /CN=Before the section\n", ""},
        {"Signer's certificate:\n\t\tSubject: /O=No Name\n", ""},
        {"", ""},
    };
    for (const auto &r : rows)
        EXPECT_EQ(InstallerSignature::signerOfReport(QString::fromUtf8(r.report)), QString::fromUtf8(r.signer)) << r.report;
}

// Certificates that try to pass for the publisher, each trusted as an anchor and signing a valid
// signature: only a certificate whose subject has exactly one common name, equal to the publisher,
// and that is valid today, passes.
TEST_F(InstallerSignatureTest, PublisherIsMatchedOnTheCertificatesFields)
{
    const struct {
        const char *name;
        // A list of pairs and not a map, because the rows with two common names depend on repeated
        // fields and on their order.
        std::vector<std::pair<const char *, QString>> subject;
        int fromDays, toDays;
        bool ok;
        QString signer;
    } rows[] = {
        {"the publisher with an organisation", {{"C", "CN"}, {"O", "Shop"}, {"CN", kSigPublisher}}, -1, 2, true, kSigPublisher},
        {"a name holding '/CN=' and the publisher",
         {{"CN", QStringLiteral("Evil Ltd/CN=") + kSigPublisher}}, -1, 2, false, QStringLiteral("Evil Ltd/CN=") + kSigPublisher},
        {"an organisation holding '/CN=' and the publisher",
         {{"CN", QStringLiteral("Evil Ltd")}, {"O", QStringLiteral("x/CN=") + kSigPublisher}}, -1, 2, false, QStringLiteral("Evil Ltd")},
        {"two common names, the publisher last", {{"CN", QStringLiteral("Evil Ltd")}, {"CN", kSigPublisher}}, -1, 2, false, QString()},
        {"two common names, the publisher first", {{"CN", kSigPublisher}, {"CN", QStringLiteral("Evil Ltd")}}, -1, 2, false, QString()},
        {"no common name, the publisher as organisation", {{"O", kSigPublisher}}, -1, 2, false, QString()},
        {"the publisher with a trailing blank", {{"CN", kSigPublisher + QLatin1Char(' ')}}, -1, 2, false, kSigPublisher + QLatin1Char(' ')},
        {"expired", {{"CN", kSigPublisher}}, -30, -1, false, kSigPublisher},
        {"not valid yet", {{"CN", kSigPublisher}}, 1, 30, false, kSigPublisher},
    };
    int i = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // All rows share one directory, so the counter gives each its own files: crafted1.pem,
        // crafted1.key, crafted1.exe and so on.
        const QString name = QStringLiteral("crafted%1").arg(++i);
        ASSERT_TRUE(makeCertificateWithSubject(d, name, r.subject, r.fromDays, r.toDays));
        const QString signedFile = name + QStringLiteral(".exe");
        ASSERT_TRUE(signkit::signFile(d, name, d.filePath("plain.exe"), d.filePath(signedFile)));
        // The anchors hold only this row's certificate, so a refusal of one that is valid today
        // comes from its name and not from a missing anchor.
        const QString anchors = d.filePath(name + QStringLiteral("-anchors.pem"));
        ASSERT_TRUE(signkit::writeFile(anchors, signkit::readFile(d.filePath(name + QStringLiteral(".pem")))));
        const SignatureCheck c = check(signedFile, kSigPublisher, anchors);
        EXPECT_EQ(c.ok, r.ok) << c.reason.toStdString();
        // True only for certificates valid today. For the last two rows, -30 to -1 and 1 to 30,
        // the signer column is not compared.
        if (r.fromDays < 0 && r.toDays > 0) { // a refused chain gives only the verifier's text
            EXPECT_EQ(c.signer, r.signer);
        }
        EXPECT_EQ(c.reason.isEmpty(), r.ok) << c.reason.toStdString();
    }
}
