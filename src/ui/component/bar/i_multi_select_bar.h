#pragma once
// A wrap of option tiles that the user switches on and off; reports the chosen tags in the order
// they were switched on.
#include "common/utils/json_types.h"

#include <QWidget>
#include <functional>

class MultiSelectFactor {
public:
    QString title;
    QString tag;
    QString remark;

    Json toJson() const;
    bool operator==(const MultiSelectFactor &) const = default;
};

struct IMultiSelectBarArgs {
    QList<MultiSelectFactor> factors;
    QList<MultiSelectFactor> selectedFactors; // read only at creation
    std::function<void(const QString &joinedTags, const QList<MultiSelectFactor> &chosen)> onChanged;
};

class IMultiSelectBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileWidth = 72, kTileHeight = 48, kSpacing = 12;

    explicit IMultiSelectBar(IMultiSelectBarArgs args, QWidget *parent = nullptr);

    const QStringList &currentTags() const { return _tags; }
    bool isOn(int index) const;
    QRect tileRect(int index) const; // at the current width
    void toggle(int index);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QRect tileRectFor(int index, int width) const;
    // The first option with the tag; a tag without one is not dropped from the report.
    MultiSelectFactor factorFor(const QString &tag) const;

    IMultiSelectBarArgs _args;
    QStringList _tags;
};
