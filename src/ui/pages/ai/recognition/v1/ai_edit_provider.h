#pragma once
// The working object of the first-generation recognition entry page: the current tab (0 text,
// 1 picture, 2 scan), the titles and free badges by opener, and the three roads to the cloud:
// an order text, a picture of a bill or of a handwritten list, and a scanned bill code.
#include "common/enum/shared_enums.h"
#include "router/router_arguments.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/v1/ai_recognition_v1_ports.h"

#include <QObject>
#include <map>
#include <optional>

class AIEditProvider : public QObject {
    Q_OBJECT
public:
    static constexpr double kOverlaySeconds = 60;
    static constexpr double kOverlayTopFree = 60;
    static constexpr double kScanDelaySeconds = 0.2;

    AIEditProvider(AIBillPorts ports, AIRecognitionV1Ports pickers, QObject *parent = nullptr);

    int index() const { return _index; }
    // Another index is stored and announced; the same index does nothing.
    void setIndex(int index);

    FromWhere where = FromWhere::none;
    std::map<int, bool> badges;
    std::map<int, QString> tabTitles;
    bool startFlag = false;
    // The scanner's answer is kept; nothing reads it yet.
    std::optional<QString> scannedCode;

    // The page's start: the opener, the badges from the stored AI settings, the tab titles.
    void open(const SendArguments &arguments);
    // Opened from adding or changing a purchase bill.
    bool isFromPurEditor() const;
    // The text tab's field changed: the start flag follows whether it holds anything.
    void setText(const QString &text);

    bool titleHasBadge() const;
    QString titleText() const;

    void recognizeText(const QString &text);
    // "gallery" or "camera": pick, crop, then the bill or the handwriting road by opener.
    void getPicture(const QString &source);
    void recognizePicture(const QString &file);
    void scan();

signals:
    void changed();
    void startFlagChanged();

private:
    const AIBillPorts _ports;
    const AIRecognitionV1Ports _pickers;
    void _queryRecognitionImage(const QString &file);
    void _queryRecognitionCommonPic(const QString &file);

    int _index = 0;
};
