// LeakSanitizer's built-in settings for the programs that open a window.
// Outside the sanitizer builds nothing calls these.
//
// SDL's video talks to the session's D-Bus, and libdbus keeps the buffers of
// that connection until the process ends, after every reference to them is
// gone. Only that library is named: a leak with none of its frames on the
// stack is still reported, and the count of what was suppressed is not
// printed, so a program's error output stays its own.
//
// The sanitizer's tracking of dynamically allocated thread-local blocks is
// off. With this system's C library it guesses their bounds, and now and
// then, in a program that has loaded Mesa's GL driver, it records a block
// at a bogus address, and the leak check at exit crashes scanning it.
// Those blocks hold nothing of ours; the static thread-local areas, stacks
// and globals are still scanned.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0:intercept_tls_get_addr=0"; }
