#pragma once
// The member chooser's list: ten members a page from the cloud, searched by name or phone, with
// "全部" first when it serves a filter. The desktop pop-up and the phone page only show it.
#include "api_center/model/company/company.h"
#include "common/utils/i_hotkey.h"
#include "ui/base/base_list_controller.h"

#include <functional>
#include <optional>

class ChooseMemberLogic : public BaseListController<Company> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    Rx<QString> match;
    Rx<std::optional<Company>> currentMember;
    std::function<void(const Company &)> onPick;
    bool isContainWhole = false;
    bool isNeedAdd = true;
    // The page's search field takes the focus (F3); set by the page that shows the field.
    std::function<void()> focusSearch;
    // The page closes itself (Esc); set by the desktop pop-up.
    std::function<void()> closeView;

    void initConstant() override;
    void loadData(const ListTicket &ticket) override;
    CompanyListRequest requestBody() const;

    void searchChanged(const QString &text);
    void searchSubmitted(const QString &text);
    void hotkeyCallBack(Hotkey hotkey);
    // "新增会员": the member editor, then page 1 again whatever it returns.
    void jumperAddPage();
    bool showsAddButton() const;
    bool isCurrent(const Company &c) const { return currentMember().has_value() && currentMember()->id == c.id; }
    // A row picked: the callback hears it (the page closes itself).
    void pick(const Company &c);

    static Company wholeEntry();

    void viewWillDisappear() override;
};
