#pragma once

// No operations on this platform.
class GrowingIoWork {};
