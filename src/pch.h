#pragma once
// Precompiled for the libraries below the screen (core, model, net): the Qt and JSON headers most
// files include, none of Qt Widgets (those layers do not see its headers); pch_widgets.h adds them
// for the layers that draw. Kept to single class headers: a whole-module PCH is hundreds of
// megabytes and slower to load.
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
#include <nlohmann/json.hpp>
// The program's JSON type is instantiated once, in common/utils/json_types.cpp.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
