// The installer's code-signature test against real signatures: files signed in the test with a
// throw-away certificate, checked by the platform's verifier.
#include "platform/code_signature/installer_signature.h"

#include "code_signing_kit.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <optional>

namespace {

const QString kSigPublisher = QStringLiteral("VelmoraAI Test Publisher");

class InstallerSignatureTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QDir d{dir.path()};

    void SetUp() override
    {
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
    tampered[0x250] = char(0x90); // inside the signed section
    ASSERT_TRUE(signkit::writeFile(d.filePath("tampered.exe"), tampered));
    const QString anchors = d.filePath("anchors.pem");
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
        EXPECT_EQ(c.reason.isEmpty(), r.ok);
    }
}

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
