#pragma once
#include <QString>

// What Qt's accessibility says of a painted button's label: its words without the hot-key mark
// ("收款" of "收款\n【Enter】"), and the key of that mark.
namespace buttonAccessible {
QString name(const QString &label);
QString key(const QString &label);
} // namespace buttonAccessible
