#pragma once
// The routes of the goods categories and the bulk goods pages.
void registerProductPages();
