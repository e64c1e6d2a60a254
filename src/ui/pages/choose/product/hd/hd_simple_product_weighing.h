#pragma once
// The desktop pop-up in which goods sold by weight are weighed before the line enters the cart:
// the goods name, one quantity field the scale fills continuously, the scale's state with a way
// to connect it, "取消" and "确定". The working line and the scale reading belong to its
// ChooseProductDetailLogic.
#include "api_center/model/product/product_detail.h"
#include "common/utils/i_hotkey.h"
#include "ui/pages/choose/product/common/choose_product_detail_logic.h"
#include "ui/pages/choose/product/hd/hd_choose_product_detail_view.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class INumberTextField;
class QLabel;
class Route;

class HDSimpleProductWeighing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSettingsTaps = 7;

    HDSimpleProductWeighing(ChooseProductDetailLogic *logic, ChooseLineCallback callback, QWidget *parent = nullptr);
    ~HDSimpleProductWeighing() override;

    // skuId: the SKU a scanned code named; the line keeps it. onClosed runs whenever it has closed.
    static Route *show(BillType billType, const ProductDetail &product, ChooseLineCallback callback,
                       std::optional<int64_t> skuId = std::nullopt, std::function<void()> onClosed = {});
    // Opens the scale settings; the given function runs when they close (tests put their own).
    static std::function<void(std::function<void()> closed)> &weighSettings();

    ChooseProductDetailLogic *logic() const { return _logic; }
    void confirm();
    void cancel();
    void handleHotkey(Hotkey hotkey);
    void close();
    void tapHidden();
    void tapStatus();

    QString titleText() const;
    INumberTextField *field() const { return _field; }
    QString statusText() const;
    QWidget *hiddenArea() const { return _hidden; }
    QWidget *statusRow() const { return _status; }
    int hiddenTaps() const { return _hiddenTaps; }

private:
    void _refresh();

    QPointer<ChooseProductDetailLogic> _logic;
    ChooseLineCallback _callback;
    QLabel *_title = nullptr;
    INumberTextField *_field = nullptr;
    QLabel *_suffix = nullptr;
    QWidget *_status = nullptr;
    QWidget *_readyIcon = nullptr;
    QWidget *_warnIcon = nullptr;
    QLabel *_statusText = nullptr;
    QLabel *_connect = nullptr;
    QWidget *_hidden = nullptr;
    int _hiddenTaps = 0;
    bool _done = false;
};
