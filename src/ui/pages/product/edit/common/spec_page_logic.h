#pragma once
// The phone attribute chooser's state: the attribute and the ticked values.
#include "api_center/model/product/spec_prc_batch.h"
#include "ui/base/base_controller.h"
#include "ui/base/rx.h"

class SpecPageLogic : public BaseController {
    Q_OBJECT
public:
    Rx<int64_t> specId{0};
    Rx<QList<SpecDetail>> selectedDetails;

    bool isSelected(int64_t valueId) const;
    // Ticks or unticks a value; a value used by bills can be neither.
    void chooseSpecItem(const SpecListItem &value);
};
