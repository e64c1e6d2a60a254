#include "common/enum/shared_enums.h"

int smallChangeCode(SmallChange value) { return static_cast<int>(value); }

QString smallChangeLabel(SmallChange value)
{
    switch (value) {
    case SmallChange::wipeFen: return QStringLiteral("抹分");
    case SmallChange::wipeJiao: return QStringLiteral("抹角");
    case SmallChange::roundJiao: return QStringLiteral("四舍五入到角");
    case SmallChange::roundYuan: return QStringLiteral("四舍五入到元");
    case SmallChange::none: break;
    }
    return QString();
}

SmallChange smallChangeFromCode(int code)
{
    if (code < 0 || code >= int(enumCount<SmallChange>()))
        return SmallChange::none;
    return static_cast<SmallChange>(code);
}

QString purStatusCode(PurStatus value)
{
    return value == PurStatus::onlyPur ? QStringLiteral("PUR") : QStringLiteral("RETURN");
}

QString purStatusLabel(PurStatus value)
{
    return value == PurStatus::onlyPur ? QStringLiteral("进货") : QStringLiteral("退货");
}

QString purStatusRequestCode(const QList<PurStatus> &selected)
{
    const bool pur = selected.contains(PurStatus::onlyPur);
    const bool ret = selected.contains(PurStatus::onlyPurReturn);
    if (pur != ret)
        return purStatusCode(pur ? PurStatus::onlyPur : PurStatus::onlyPurReturn);
    return QStringLiteral("ALL");
}

int wherePhotoType(WherePhoto value)
{
    switch (value) {
    case WherePhoto::viceSetting: return 1;
    case WherePhoto::product: return 20;
    case WherePhoto::AI: return 53;
    }
    return 0;
}
