#pragma once
// An alert of several rows, each a text input or a single-choice picker; hands back one value per
// row and validates nothing.
#include "common/utils/json_types.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/cell/i_cell_common.h"
#include "ui/component/dialog/i_common_alert_view.h"

#include <memory>

enum class FactorType { input, select };
ORVANE_ENUM_NAMES(FactorType, "input", "select");

// One row. The caller keeps the records: an input row writes every change back into value.
class NormalAlertFactor {
public:
    QString title;
    MarkPosition position = MarkPosition::top;
    QString value;
    QString hint;
    FactorType factorType = FactorType::input;
    QString tag;
    int64_t id = 0;
    // bold: an editable input row (normal would show it read-only).
    CellStyle cellStyle = CellStyle::bold;
    QList<FilterChecker> defFactors;
    QList<FilterChecker> factors;

    Json toJson() const;
};
using NormalAlertFactorPtr = std::shared_ptr<NormalAlertFactor>;

class NormalAlertValue {
public:
    int64_t id = 0;
    QString value;
    QString tag;
    Json toJson() const;
    bool operator==(const NormalAlertValue &) const = default;
};

struct IMultiNormalTextFieldAlertArgs {
    bool autofocus = false;
    std::optional<QString> rightButtonText; // none: "确定"
    std::function<void(const QList<NormalAlertValue> &)> rightOnTap;
    bool rightTapAutoDismiss = true;
    DialogClosed onClosed;
};

class HDNormalInputCell;
class ISelectiveCell;

class IMultiNormalTextFieldAlert : public ICommonAlertPage {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 20;

    IMultiNormalTextFieldAlert(QList<NormalAlertFactorPtr> rows, QString title, IMultiNormalTextFieldAlertArgs args,
                               QWidget *parent = nullptr);

    static Route *show(const QList<NormalAlertFactorPtr> &rows, const QString &title,
                       IMultiNormalTextFieldAlertArgs args = {});

    const QList<NormalAlertValue> &results() const { return _results; }
    // The control of each row, in order: an HDNormalInputCell or an ISelectiveCell.
    QList<QWidget *> rowViews() const { return _rowViews; }
    ICustomButton *leftButton() const { return _left; }
    ICustomButton *rightButton() const { return _right; }

private:
    QList<NormalAlertFactorPtr> _rows;
    IMultiNormalTextFieldAlertArgs _args;
    QList<NormalAlertValue> _results;
    QList<QWidget *> _rowViews;
    ICustomButton *_left = nullptr;
    ICustomButton *_right = nullptr;
};
