#pragma once
// Registers the pages of the scanner, the web links' user agent and the file task sheets.
void registerFuncModulePages();
