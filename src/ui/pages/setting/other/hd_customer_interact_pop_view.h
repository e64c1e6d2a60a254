#pragma once
// The desktop user-group pop-up: a 640-unit panel centred on the window with the group's titles,
// its QR picture and three selling points; a close control at its top right.
#include "ui/pages/other/ad/i_ad_center.h"

#include "ui/view/base/base_page.h"

#include <QWidget>

class CustomerServiceHelper;
class Route;

class HDCustomerInteractPopView : public BaseStateless<> {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 640;

    HDCustomerInteractPopView(CustomerServiceHelper *helper, InteractGroupInfo info, QWidget *parent = nullptr);
    // Opens the pop-up with the group entry read now; onClosed runs once it has closed.
    static Route *show(std::function<void()> onClosed = {});

    CustomerServiceHelper *helper() const { return _helper; }
    const InteractGroupInfo &info() const { return _info; }
    QWidget *panel() const { return _panel; }
    QWidget *qrPicture() const { return _qr; }
    QWidget *closeButton() const { return _close; }

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    CustomerServiceHelper *_helper;
    InteractGroupInfo _info;
    QWidget *_panel = nullptr;
    QWidget *_qr = nullptr;
    QWidget *_close = nullptr;
};
