#pragma once
// The reader behind parseJson (json_types.h), for callers that log why a text did not read or
// hold a std::string. Never throws; the same depth bound as parseJson.
#include "common/utils/json_types.h"

#include <optional>
#include <string>

// nullopt when the text does not parse or nests deeper than jsonMaxDepth; `why` (when given) then
// says in plain words what was wrong, for the log.
std::optional<Json> readJson(const char *begin, const char *end, std::string *why = nullptr);
std::optional<Json> readJson(const std::string &text, std::string *why = nullptr);

// Gives back the buffers the calling thread's reader kept for its next text (they are as large as
// the largest text it read lately); the next text allocates them anew.
void releaseJsonReaderBuffers();
