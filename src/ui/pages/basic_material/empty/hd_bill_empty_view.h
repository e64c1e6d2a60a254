#pragma once
// What a bill's line list shows while it has no line: the picture and one grey text, centred.
#include <QString>
#include <QWidget>
#include <optional>

class ICommonText;

class HdBillEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit HdBillEmptyView(std::optional<QString> text = std::nullopt, QWidget *parent = nullptr);
    static QString defaultText() { return QStringLiteral("扫条形码或从右边选择"); }
    QString shownText() const;
    ICommonText *textView() const { return _text; }
    QWidget *picture() const { return _picture; }

private:
    QWidget *_picture = nullptr;
    ICommonText *_text = nullptr;
};
