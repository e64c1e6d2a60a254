/*
 * Returns the two folder paths that the build supplies as macros.
 */
#include "sandbox_paths.h"

namespace sandbox_paths {
std::string fixtureDir() { return SANDBOX_FIXTURE_DIR; }
std::string demoDir() { return SANDBOX_DEMO_DIR; }
} // namespace sandbox_paths
