#pragma once
// Precompiled for every library of the program: the Qt and JSON headers most files include.
// Kept to single class headers: a whole-module PCH is hundreds of megabytes and slower to load.
#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QWidget>
#include <QLabel>
#include <QBoxLayout>
#include <nlohmann/json.hpp>
// The program's JSON type is instantiated once, in common/utils/json_types.cpp.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
