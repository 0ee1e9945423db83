// What the leak checker of a sanitizer build is told to pass over. The build asks the linker
// for this object in every program, whichever of SDL's parts the program starts.
#if defined(__SANITIZE_ADDRESS__)
// SDL's window and sound device open a D-Bus connection that libdbus never frees without
// dbus_shutdown(), which this SDL release does not call: tell the leak checker it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
// The list of suppressions used stays off stderr: what a program prints there is its own (the
// console tests count those lines).
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
