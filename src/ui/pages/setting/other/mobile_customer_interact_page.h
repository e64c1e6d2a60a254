#pragma once
// The phone page of the user exchange group: titles, the group's QR picture with "保存至相册",
// and the three selling points.
#include "ui/pages/other/ad/i_ad_center.h"

#include "ui/view/base/base_page.h"

#include <QWidget>

class CustomerServiceHelper;
class ICustomButton;

class MobileCustomerInteractPage : public BaseStateless<> {
    Q_OBJECT
public:
    MobileCustomerInteractPage(CustomerServiceHelper *helper, InteractGroupInfo info, QWidget *parent = nullptr);

    CustomerServiceHelper *helper() const { return _helper; }
    ICustomButton *saveButton() const { return _save; }

private:
    CustomerServiceHelper *_helper;
    InteractGroupInfo _info;
    ICustomButton *_save = nullptr;
};

void registerMobileCustomerInteractPage();
