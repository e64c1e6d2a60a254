#pragma once
// CellStatus, FocusResponderOfText and WhatShowWhenCleanUnFocus are shared with the form rows
// and the search bar.
#include "common/enum/shared_enums.h"
