/*
 * Maps shared enumerations to numeric codes, text codes and Chinese labels by casts, switches and
 * two-way choices. SmallChange can also be read back from its code, and the purchase kinds are
 * joined into the text a request takes.
 */
#include "common/enum/shared_enums.h"

#include <QStringList>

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
    // none has no label, so the result is a null string.
    return QString();
}

SmallChange smallChangeFromCode(int code)
{
    // The range is checked before the cast: 3 gives roundJiao, while -1 and 5 give none.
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

QString purStatusJoinedCodes(const QList<PurStatus> &selected)
{
    QStringList codes;
    for (PurStatus s : selected)
        codes << purStatusCode(s);
    return codes.join(QLatin1Char('|'));
}

QString purStatusRequestCode(const QList<PurStatus> &selected)
{
    const QString joined = purStatusJoinedCodes(selected);
    // The join keeps the order of selection, so both orders must be compared to recognise a full
    // choice.
    if (joined.isEmpty() || joined == QLatin1String("PUR|RETURN") || joined == QLatin1String("RETURN|PUR"))
        return QStringLiteral("ALL");
    return joined;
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
