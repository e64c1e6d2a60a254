/*
 * Decides which camera detections count as a scan. Each detection passes the time gates, adds to a
 * count per text and is held; once a text has enough sightings, one held code is chosen, compared
 * with the last accepted one and rewritten. All times come from now(), so an injected clock
 * controls every rule.
 */
#include "ui/pages/func_module/scan/i_scan_code_rules.h"

#include "common/utils/mine_log_util.h"
#include "common/utils/mono_clock.h"
#include "ui/pages/func_module/scan/i_scan_code_logic.h"

#include <QDateTime>

IScanCodeRules::IScanCodeRules(Clock clock) : _clock(std::move(clock))
{
    _lastAcceptTime = _lastDetectTime = _lastProcessTime = now();
}

qint64 IScanCodeRules::now() const { return _clock ? _clock() : MonoClock::nowMs(); }

QString IScanCodeRules::rewrite(const QString &text, ScanCodeFormat format)
{
    QString out = text;
    if (format == ScanCodeFormat::code128 && out.startsWith(QLatin1String("]C1")))
        out = out.mid(3);
    return IScanCodeLogic::getNYCode(out);
}

ScanCodeOutcome IScanCodeRules::handleBarcode(const QList<ScanDetectedCode> &codes, bool pauseScan)
{
    if (codes.isEmpty())
        return {};
    // Empty detections have already returned, so time without a code adds up. After more than 300
    // ms the same code may be accepted again.
    const qint64 t = now();
    if (_isContinuous && t - _lastDetectTime > kContinuousPauseMs) {
        _isContinuous = false;
        _lastCode.clear();
    }
    // Updated even while paused, so a code kept in view does not look newly presented afterwards.
    _lastDetectTime = t;
    if (pauseScan)
        return {};
    if (t - _lastProcessTime < kProcessingGateMs)
        return {};
    _lastProcessTime = t;

    const ScanDetectedCode &current = codes.first();
    _heldDetections.append(current);
    const QString key = current.text.value_or(QString());
    auto it = _sightings.find(key);
    if (it == _sightings.end() || !current.text) {
        // A code without text is entered afresh each time and so never passes.
        _sightings[key] = 1;
        return {};
    }
    if (++it->second < kSightingsNeeded)
        return {};
    // The counts and held codes survive this return, so the next sighting can pass at once.
    if (t - _lastAcceptTime <= kMinimumGapMs)
        return {};

    ScanDetectedCode chosen = current;
    // The latest held code that is not a QR code wins: EAN-13 followed by three QR sightings
    // yields the EAN-13.
    if (_heldDetections.size() >= 2) {
        for (qsizetype i = _heldDetections.size() - 1; i >= 0; --i)
            if (_heldDetections[i].format != ScanCodeFormat::qrCode) {
                chosen = _heldDetections[i];
                break;
            }
    }
    _heldDetections.clear();
    _sightings.clear();

    if (!chosen.text) {
        MineLogUtil::log(QStringLiteral("Failed to scan Barcode"));
        return {};
    }
    const QString text = *chosen.text;
    if (text.isEmpty())
        return {};
    if (_isContinuous && !_lastCode.isEmpty() && text == _lastCode) {
        MineLogUtil::log(QStringLiteral("扫码重复，忽略：") + text);
        // A refusal leaves _lastAcceptTime alone, so the 3000 ms run from the last acceptance.
        if (t - _lastAcceptTime >= kNoticeDelayMs)
            return {ScanCodeOutcome::Kind::refusedNotice, QString()};
        return {};
    }
    _lastCode = text;
    _lastAcceptTime = t;
    _isContinuous = true;
    const QString out = rewrite(text, chosen.format);
    MineLogUtil::log(QStringLiteral("扫码接受：") + out);
    return {ScanCodeOutcome::Kind::accepted, out};
}
