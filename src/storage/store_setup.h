#pragma once
// The lowest layer keeps a few values in the store but cannot include it: the store hands itself
// down here. The start-up (and the tests' main) calls it first thing, before anything reads them.
void installCommonStore();
