#pragma once
#include <QWidget>
#include <functional>

class ICommonText;

struct ISettingArrowCellArgs {
    QString title;
    QString subtitle;
    QString value;
    std::function<void()> onTap;
};

// A settings entry: title, optional description under it, a value and an arrow; every tap reports.
class ISettingArrowCell : public QWidget {
    Q_OBJECT
public:
    explicit ISettingArrowCell(ISettingArrowCellArgs args, QWidget *parent = nullptr);
    ICommonText *titleView() const { return _title; }
    ICommonText *subtitleView() const { return _subtitle; }
    ICommonText *valueView() const { return _value; }

private:
    ICommonText *_title = nullptr;
    ICommonText *_subtitle = nullptr;
    ICommonText *_value = nullptr;
};
