#pragma once
#include <QMargins>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

class IImageView;
class ICommonText;
class ICustomButton;

struct IEmptyViewArgs {
    QString icon; // png of the folder none
    QString svg;  // SVG of the folder none, or a web address
    QSizeF iconSize = QSizeF(160, 120);
    double gap = 12;
    std::optional<QString> text; // absent: "暂无数据"
    QMargins padding;
    QWidget *child = nullptr;
};

// The full-area view of an empty list.
class IEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit IEmptyView(const IEmptyViewArgs &args = {}, QWidget *parent = nullptr);
    IImageView *picture() const { return _picture; }
    ICommonText *textView() const { return _text; }

private:
    IImageView *_picture = nullptr;
    ICommonText *_text = nullptr;
};

struct IBadNetworkViewArgs {
    QMargins padding;
    std::function<void()> onRetry; // absent: no retry button
};

// The full-area view of a failed network, with a retry button.
class IBadNetworkView : public QWidget {
    Q_OBJECT
public:
    explicit IBadNetworkView(const IBadNetworkViewArgs &args = {}, QWidget *parent = nullptr);
    ICustomButton *retryButton() const { return _retry; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ICustomButton *_retry = nullptr;
    std::function<void()> _onRetry;
};
