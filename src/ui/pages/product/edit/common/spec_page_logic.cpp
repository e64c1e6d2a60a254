/*
 * Toggles the ticked values of one attribute by id, after refusing values that bills already use.
 */
#include "ui/pages/product/edit/common/spec_page_logic.h"

#include "ui/component/toast/i_toast.h"

bool SpecPageLogic::isSelected(int64_t valueId) const
{
    const QList<SpecDetail> &l = selectedDetails.value();
    return std::any_of(l.cbegin(), l.cend(), [valueId](const SpecDetail &d) { return d.id == valueId; });
}

void SpecPageLogic::chooseSpecItem(const SpecListItem &value)
{
    if (value.has_bill == 1) {
        IToast::showToast(QStringLiteral("规格内容已关联单据，不可删除"));
        return;
    }
    if (isSelected(value.id)) {
        selectedDetails.update([&value](QList<SpecDetail> &l) { l.removeIf([&value](const SpecDetail &d) { return d.id == value.id; }); });
        return;
    }
    // The bill mark is copied along with the id and name, so the ticked entry still tells whether
    // bills use the value.
    SpecDetail d;
    d.id = value.id;
    d.name = value.name;
    d.has_bill = value.has_bill;
    selectedDetails.update([&d](QList<SpecDetail> &l) { l.append(d); });
}
