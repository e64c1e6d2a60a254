#pragma once
#include <QString>

// One program per data folder: a second one would rewrite the store's file from its own view and
// undo the first one's writes. The lock is a file beside the store that the system holds for the
// process while it runs; one whose holder is gone, however it ended, is taken over.
class StoreFolderLock {
public:
    // Gives false (and, when asked, who holds it) when another running program has the store's
    // folder (Storage::folder()). A lock that cannot be made at all (a read-only folder) does not
    // stop the start: it is logged and true is given.
    static bool claim(QString *holder = nullptr);
    static QString lockPath();
};
