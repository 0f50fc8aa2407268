// The GL and font drivers these tests load keep allocations the leak checker cannot attribute (the
// drivers are unloaded before it reports). Address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
