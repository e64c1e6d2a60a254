#pragma once
// Registers the pages of the scanner, the web links' user agent and the file task sheets.
#include <functional>

// What the web pages reach in features made above this one; the start-up hands them.
struct FuncModuleLinks {
    std::function<void()> gotoPoster; // the AI home's poster chooser, when one is open
    std::function<void()> signOut;    // the login's sign-out, for a page's "login" and "register"
};

void registerFuncModulePages(FuncModuleLinks links);
