#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Per-user protection of the store's token values at rest.
// Windows: the system's per-user data protection. Elsewhere: AES-256-GCM with a random key kept
// in a file beside the store that only its owner may read (0600).
class StoreProtect {
public:
    // keyFile: where the per-user key lives (created on first use). Unused on Windows.
    explicit StoreProtect(QString keyFile);

    // `label` is bound into the sealed value, so a value cannot be moved under another key.
    std::optional<QByteArray> protect(const QByteArray &plain, const QByteArray &label);
    std::optional<QByteArray> unprotect(const QByteArray &sealed, const QByteArray &label);

private:
    bool ensureKey(bool create);

    QString _keyFile;
    QByteArray _key;
};
