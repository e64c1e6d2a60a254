#pragma once
// The merchant's basic information (name, phone, industry, area, address), shown from the stored
// full record and changed one field at a time; each change goes to the cloud at once. Nothing is
// edited or sent before a load has succeeded, so a change never carries an empty placeholder.
#include "api_center/model/corporation/corporation.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

#include <QStringList>
#include <functional>

class CorpInfoLogic : public BaseController {
    Q_OBJECT
public:
    CorpInfoLogic();

    Rx<Corporation> corpDetail;
    // The province, city and region names handed to the area picker (the last picked).
    QStringList areaNames{QString(), QString(), QString()};
    // A load has succeeded: the editors may open.
    Rx<bool> isLoaded{false};

    void viewWillAppear() override;
    void viewDidAppear() override;

    void _fetchCorporationInfo();
    // Sends corpDetail; finish runs after a success. Refused without the modify right or a load.
    void updateCorporationInfo(std::function<void()> finish = {});

    // Whether the editors are offered: the modify right and a loaded record.
    bool canEdit() const;

    // The editors' effects (texts are trimmed before they are set).
    void changeName(const QString &text, std::function<void()> finish = {});
    void changePhone(const QString &text);
    void changeDetailAddress(const QString &text, std::function<void()> finish = {});
    // names and codes: province, city, region.
    void changeArea(const QStringList &names, const QStringList &codes);
    // The record the industry chooser sent.
    void applyIndustryRecord(const Corporation &record);

    static QString installProvinceCityRegion(const Corporation &corp);
    // The stored full record with id = corp_id.
    static Corporation storedRecord();
    static Corporation placeholder();
};
