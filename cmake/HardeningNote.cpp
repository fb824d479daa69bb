// Compiled into every program of the suite with the program's own flags: a section that says which
// of Debian's hardening measures the compiler applied, as its preprocessor saw them. The package
// check reads it back: glibc's fortified functions leave no trace in a program whose every bounded
// call the compiler proved safe (or whose buffers' sizes it cannot know), so their absence alone
// cannot tell a fortified build from one without the flags.
#if defined(__OPTIMIZE__) && defined(_FORTIFY_SOURCE) && _FORTIFY_SOURCE >= 2
#define VELMORA_NOTE_FORTIFY "fortify "
#else
#define VELMORA_NOTE_FORTIFY ""
#endif
#if defined(__SSP_STRONG__) || defined(__SSP_ALL__)
#define VELMORA_NOTE_STACK "stack-protector "
#else
#define VELMORA_NOTE_STACK ""
#endif
#if defined(__CET__) && (__CET__ & 3) == 3
#define VELMORA_NOTE_CET "cf-protection "
#else
#define VELMORA_NOTE_CET ""
#endif
#if defined(__pie__) || defined(__PIE__) || defined(__pic__) || defined(__PIC__)
#define VELMORA_NOTE_PIC "pic "
#else
#define VELMORA_NOTE_PIC ""
#endif

namespace {
[[gnu::used, gnu::section(".velmora.hardening")]] const char hardeningNote[] =
    VELMORA_NOTE_FORTIFY VELMORA_NOTE_STACK VELMORA_NOTE_CET VELMORA_NOTE_PIC;
}
