#pragma once
// Symbols the library shows to its host; everything else stays inside the library.
#if defined(_WIN32)
#define DESKBRIDGE_EXPORT __declspec(dllexport)
#else
#define DESKBRIDGE_EXPORT __attribute__((visibility("default")))
#endif
