#pragma once
// The rules that turn the camera's stream of detections into accepted codes: several sightings,
// a minimum gap, a held code taken once, QR codes giving way to linear codes, and the two rewrites.
// Plain C++ over an injectable clock, so the rules are tested without a camera.
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>

enum class ScanCodeFormat { qrCode, code128, ean13, ean8, upcA, upcE, code39, code93, itf, codabar, dataMatrix, pdf417, aztec, other };

struct ScanDetectedCode {
    std::optional<QString> text; // absent: the decoder gave no text
    ScanCodeFormat format = ScanCodeFormat::other;
};

struct ScanCodeOutcome {
    enum class Kind { none, accepted, refusedNotice };
    Kind kind = Kind::none;
    QString code; // the rewritten text of an accepted code
};

class IScanCodeRules {
public:
    static constexpr qint64 kMinimumGapMs = 100;
    static constexpr qint64 kProcessingGateMs = 1;
    static constexpr int kSightingsNeeded = 3;
    static constexpr qint64 kContinuousPauseMs = 300;
    static constexpr qint64 kNoticeDelayMs = 3000;

    using Clock = std::function<qint64()>; // milliseconds
    explicit IScanCodeRules(Clock clock = {});

    // One detection of the camera; codes empty: ignored.
    ScanCodeOutcome handleBarcode(const QList<ScanDetectedCode> &codes, bool pauseScan = false);

    // The code-128 prefix and the URL-form rewrites applied to an accepted code.
    static QString rewrite(const QString &text, ScanCodeFormat format);

    bool isContinuous() const { return _isContinuous; }
    QString lastCode() const { return _lastCode; }
    int heldCount() const { return int(_heldDetections.size()); }

private:
    qint64 now() const;
    Clock _clock;
    QList<ScanDetectedCode> _heldDetections;
    std::map<QString, int> _sightings;
    QString _lastCode;
    bool _isContinuous = false;
    qint64 _lastAcceptTime = 0;
    qint64 _lastDetectTime = 0;
    qint64 _lastProcessTime = 0;
};
