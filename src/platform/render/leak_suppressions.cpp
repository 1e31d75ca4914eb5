// LeakSanitizer's built-in suppressions for the programs that open a window.
// SDL's video talks to the session's D-Bus, and libdbus keeps the buffers of
// that connection until the process ends, after every reference to them is
// gone. Only that library is named: a leak with none of its frames on the
// stack is still reported, and the count of what was suppressed is not
// printed, so a program's error output stays its own. Outside the sanitizer
// builds nothing calls these.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
