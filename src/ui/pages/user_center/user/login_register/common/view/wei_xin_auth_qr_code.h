#pragma once
// Display pieces of the account dialogs: the two-step indicator and the WeChat QR panel.
#include "api_center/model/user/user_acct.h"
#include "common/enum/shared_enums.h"

#include <QImage>
#include <QWidget>
#include <functional>

class StepIndicator : public QWidget {
    Q_OBJECT
public:
    StepIndicator(int step, FromWhere from, QWidget *parent = nullptr);
    QString secondLabel() const;
    QSize sizeHint() const override { return {340, 60}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int _step;
    FromWhere _from;
};

class WeiXinAuthQRCode : public QWidget {
    Q_OBJECT
public:
    WeiXinAuthQRCode(WhereWxAuth where, QString key, QRCodeStatus status, std::function<void()> onRefresh,
                     QWidget *parent = nullptr);
    void setState(const QString &key, QRCodeStatus status);

    QString _qrCodeUrl() const;
    // The texts the panel shows now: cover lines and the red tip ("" when none).
    QStringList coverTexts() const;
    QString tip() const;
    bool showsQrImage() const { return _status != QRCodeStatus::none; }
    bool hasCover() const;
    // The loading ring turns while there is no key yet.
    bool isSpinning() const;
    // The code as black-and-white modules (empty for an empty text).
    static QImage qrImage(const QString &text, int side);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QRect codeRect() const;
    WhereWxAuth _where;
    QString _key;
    QRCodeStatus _status;
    std::function<void()> _onRefresh;
    QImage _image;
    class QTimer *_spin = nullptr;
    double _spinTurn = 0;
};
