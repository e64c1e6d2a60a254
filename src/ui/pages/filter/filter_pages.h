#pragma once
// The list filters' registration: the phone's filter page.
void registerFilterPages();
