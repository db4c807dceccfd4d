// The GL driver (Mesa) is unloaded at exit with allocations the leak checker cannot name, so window
// tests under AddressSanitizer would fail on memory that is not ours. Memory errors are still caught;
// leaks in the game's own code are checked by the headless test executables.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
