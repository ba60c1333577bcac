// Fontconfig keeps what it allocates for the first font looked up for the
// life of the process; LeakSanitizer would report that at the first input
// that measures a text. Every fuzz target and corpus replay links this.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
