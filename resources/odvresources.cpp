// The odv_resources library carries only the compiled-in "odv" resource bundle (see CMakeLists.txt).
// CMake needs at least one source file to build a static library; this is it.
