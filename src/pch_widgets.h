#pragma once
// Precompiled for the layers that draw (framework, pages, start-up): the headers of pch.h and the
// widget classes most of their files include.
#include "pch.h"

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>
