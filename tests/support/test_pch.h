#pragma once
#include "pch_widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <iosfwd>

// gtest prints a JSON value through its compact text (defined once in test_support.cpp):
// without this every test file instantiates gtest's container printer for the JSON type.
namespace nlohmann {
void PrintTo(const ordered_json &value, std::ostream *os);
void PrintTo(const json &value, std::ostream *os);
} // namespace nlohmann
