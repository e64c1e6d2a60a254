/*
 * Holds the merchant record that the views show and sends its edits to the cloud. After a load
 * corpDetail is read from UserStorage; an edit changes corpDetail first and then sends the whole
 * record. Either answer sets corpDetail from storage again, which a success has overwritten just
 * before. isLoaded gates the sending, and isNeedRefresh remembers a failed load for the next
 * appearance.
 */
#include "ui/pages/setting/corp/corp_info_logic.h"

#include "api_center/api/user_corp_api.h"
#include "common/utils/mine_log_util.h"
#include "storage/user_storage.h"
#include "ui/component/toast/i_toast.h"
#include "ui/component/toast/loading/loading_manager.h"
#include "common/helper_center/global.h"
#include "ui/mainstay/common_tab_helper.h"
#include "ui/pages/shared/auth_checks.h"

CorpInfoLogic::CorpInfoLogic() : corpDetail(placeholder()) {}

Corporation CorpInfoLogic::placeholder()
{
    // Shown until the first load succeeds; isLoaded keeps it from being sent.
    Corporation c;
    c.industry_id = 1;
    c.type = 2;
    return c;
}

Corporation CorpInfoLogic::storedRecord()
{
    Corporation c = UserStorage::getFullCorp();
    // Every fill of corpDetail from storage comes through here, so its id matches corp_id after a
    // load, an answer or an industry change.
    c.id = c.corp_id;
    return c;
}

QString CorpInfoLogic::installProvinceCityRegion(const Corporation &corp) { return corp.province + corp.city + corp.region; }

void CorpInfoLogic::viewWillAppear()
{
    MineLogUtil::log(QStringLiteral("CorpInfoLogic viewWillAppear"));
    _fetchCorporationInfo();
    if (CommonTabHelper *helper = ICommonTabHelper())
        helper->loadIndustryInfo(this);
}

void CorpInfoLogic::viewDidAppear()
{
    MineLogUtil::log(QStringLiteral("CorpInfoLogic viewDidAppear"));
    // A failed load raises this flag and a successful one lowers it, so a page left without fresh
    // data asks again.
    if (isNeedRefresh)
        _fetchCorporationInfo();
}

void CorpInfoLogic::_fetchCorporationInfo()
{
    CommonTabHelper *helper = ICommonTabHelper();
    // Leaves before the loading sign is shown, as no callback would come to take it down.
    if (!helper)
        return;
    IToast::showLoading();
    helper->loadCorpFullDetailInfo(
        this, true,
        [this](BackCode, const QString &msg) {
            IToast::showToast(msg);
            isNeedRefresh = true;
        },
        [this] {
            corpDetail.set(storedRecord());
            LoadingManager::dismiss();
            isNeedRefresh = false;
            // Set after corpDetail, so whoever reacts to it finds the loaded record and not the
            // placeholder.
            isLoaded = true;
        });
}

// Nothing in this class sets isLoaded back to false, so a later failed reload leaves editing open
// on the last record.
bool CorpInfoLogic::canEdit() const { return isLoaded() && AuthSetting::corpInfoModify(); }

void CorpInfoLogic::updateCorporationInfo(std::function<void()> finish)
{
    if (!isLoaded()) {
        MineLogUtil::log(QStringLiteral("merchant information not loaded yet: nothing sent"));
        return;
    }
    IToast::showLoading({.message = QStringLiteral("正在更新")});
    UserCorpApi::updateCorporationInfo(
        this, corpDetail(),
        [this](BackCode, const QString &msg) {
            IToast::showToast(msg);
            // Undoes the edit, which is already in corpDetail: with "A" stored and "B" refused,
            // the views show "A" again.
            corpDetail.set(storedRecord());
        },
        [this, finish](BackCode, const QString &msg, const Json &) {
            IToast::showToast(msg);
            // Save before reading back: the other way round, storedRecord would return the values
            // from before the edit.
            UserStorage::saveFullCorpInfo(corpDetail().toJson());
            corpDetail.set(storedRecord());
            if (finish)
                finish();
        });
}

void CorpInfoLogic::changeName(const QString &text, std::function<void()> finish)
{
    corpDetail.update([&text](Corporation &c) { c.name = text.trimmed(); });
    updateCorporationInfo(std::move(finish));
}

void CorpInfoLogic::changePhone(const QString &text)
{
    corpDetail.update([&text](Corporation &c) { c.phone = text.trimmed(); });
    updateCorporationInfo();
}

void CorpInfoLogic::changeDetailAddress(const QString &text, std::function<void()> finish)
{
    corpDetail.update([&text](Corporation &c) { c.detail_address = text.trimmed(); });
    updateCorporationInfo(std::move(finish));
}

void CorpInfoLogic::changeArea(const QStringList &names, const QStringList &codes)
{
    // All three levels are needed, since indexes 0 to 2 are read below; a shorter list changes and
    // sends nothing.
    if (names.size() < 3 || codes.size() < 3)
        return;
    areaNames = names.mid(0, 3);
    corpDetail.update([&](Corporation &c) {
        c.province = names[0];
        c.province_code = codes[0];
        c.city = names[1];
        c.city_code = codes[1];
        c.region = names[2];
        c.region_code = codes[2];
    });
    updateCorporationInfo();
}

void CorpInfoLogic::applyIndustryRecord(const Corporation &record)
{
    // Sends nothing: the record is only stored and then read back, which also sets its id.
    UserStorage::saveFullCorpInfo(record.toJson());
    corpDetail.set(storedRecord());
}
