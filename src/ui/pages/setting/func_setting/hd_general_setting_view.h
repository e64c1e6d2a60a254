/*
 * Draws the general settings out of GeneralSettingLogic and gives access to the cells standing
 * now. A rebuild deletes and replaces them, so a pointer taken from a cell accessor must not be
 * kept across one.
 */
#pragma once
// The desktop general settings pane of the settings hub.
#include <QPointer>
#include <QWidget>

#include "ui/pages/setting/func_setting/general_setting_logic.h"
#include "ui/view/base/base_page.h"

class ICheckCell;
class ISelectiveCell;

class HDGeneralSettingView : public BaseStateless<GeneralSettingLogic> {
    Q_OBJECT
public:
    explicit HDGeneralSettingView(QWidget *parent = nullptr);

    GeneralSettingLogic *logic() const { return _logic; }
    ICheckCell *shiftBox() const { return _shift; }
    ICheckCell *matchingBox() const { return _matching; }
    ISelectiveCell *priceCell() const { return _price; }
    ISelectiveCell *qtyCell() const { return _qty; }

    // The matching box's tap: switching off asks first.
    void tapMatching(bool on);

private:
    void rebuild();

    QPointer<GeneralSettingLogic> _logic;
    QWidget *_body = nullptr;
    ICheckCell *_shift = nullptr;
    // Null unless the industry is the common one, so test matchingBox() before use.
    ICheckCell *_matching = nullptr;
    ISelectiveCell *_price = nullptr;
    ISelectiveCell *_qty = nullptr;
};
