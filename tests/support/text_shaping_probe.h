#pragma once
// How many runs of text Qt has shaped in this process, counted where Qt hands each run to the
// shaping library: painting that shapes nothing leaves it unchanged, whatever cache it goes through.
namespace testkit {

long textShapings();

} // namespace testkit
