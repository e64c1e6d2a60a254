#pragma once
#include <string>

// The folders the sandbox reads when no environment variable names others. They are compiled in
// a file of their own: the folder's absolute path is then on one small compile only, and the large
// sources compile alike in every clone (and come from the compiler cache).
namespace sandbox_paths {
std::string fixtureDir();
std::string demoDir();
} // namespace sandbox_paths
