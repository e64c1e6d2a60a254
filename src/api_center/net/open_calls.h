#pragma once

#include <QStringView>

namespace HttpCalls {
// Calls of the HTTP client sent and not yet ended (answered and handed to their callback, failed,
// or cancelled), all of them or those whose address contains urlPart. Whoever must know that the
// answers have landed (a test, a shutdown) waits for 0.
int open(QStringView urlPart = {});
// Ends every open call without an answer to its caller.
void cancelAll();
} // namespace HttpCalls
