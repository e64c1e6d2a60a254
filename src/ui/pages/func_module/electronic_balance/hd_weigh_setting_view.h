#pragma once
// The scale settings: pick the scale's serial port, connect, disconnect, and watch the live weight
// beside the raw bytes read from the port. A thin view over the scale service, which owns the
// port, the reading timer and the stored port name.
#include "ui/base/rx.h"
#include "ui/component/bar/model/filter_model.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class ISelectiveCell;
class IImageView;
class QLabel;
class QHBoxLayout;
class Route;

struct HDWeighSettingViewArgs {
    bool isDialog = false;
};

class HDWeighSettingView : public QWidget {
    Q_OBJECT
public:
    explicit HDWeighSettingView(HDWeighSettingViewArgs args = {}, QWidget *parent = nullptr);
    ~HDWeighSettingView() override;

    // Opens the view as a dialog that only its close icon closes; callback runs once it is gone.
    // It hides QWidget::show: a view placed by hand is shown with QWidget::show().
    static Route *show(std::function<void()> callback = {});

    Rx<QString> weightText{QString()};
    Rx<QString> rawDataText;
    Rx<bool> isOpen{false};
    QList<FilterChecker> portOptions;
    FilterChecker chosenPort;
    QStringList portNames;

    // Reads continuously in the scale's unit with this view's callback.
    void _read();
    void build();
    void buildPortRow();
    void tapPortRow();
    void choosePort(const FilterChecker &port);
    void connectPort();
    void disconnectPort();

    bool isDialog() const { return _args.isDialog; }
    ISelectiveCell *portCell() const { return _portCell; }
    QWidget *connectButton() const { return _connect; }
    QWidget *disconnectButton() const { return _disconnect; }
    QWidget *closeButton() const { return _close; }
    QString statusText() const;
    QString statusIcon() const { return _statusIconName; }
    QString weightLine() const;
    QString rawLine() const;

    // Waits of the connect and disconnect steps (tests shorten them).
    double connectWaitSeconds = 1;
    double disconnectWaitSeconds = 3;

private:
    void onReading(double weight);
    void refreshStatus();

    HDWeighSettingViewArgs _args;
    ISelectiveCell *_portCell = nullptr;
    QWidget *_connect = nullptr;
    QWidget *_disconnect = nullptr;
    QWidget *_close = nullptr;
    QHBoxLayout *_statusRow = nullptr;
    IImageView *_statusIcon = nullptr;
    QString _statusIconName;
    QLabel *_status = nullptr;
    QLabel *_weight = nullptr;
    QLabel *_raw = nullptr;
};
