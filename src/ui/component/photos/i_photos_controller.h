#pragma once
// A picture or document of the photo grid and the owner's handle to the grid, without the grid
// itself: controllers hold the handle.
#include "common/utils/json_types.h"

#include <QList>
#include <QString>
#include <functional>

// One picture or document of the cell: an address once uploaded, a local file before.
struct FileSource {
    QString tag;
    QString src;
    bool isLocalFile = false;

    Json toJson() const { return Json{{"tag", toStd(tag)}, {"src", toStd(src)}}; }
    bool operator==(const FileSource &) const = default;
};

// The owner's handle to make the cell re-read its sources.
class IPhotosController {
public:
    std::function<void(const QList<FileSource> &)> onReload;
};
