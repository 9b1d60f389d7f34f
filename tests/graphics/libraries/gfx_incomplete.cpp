// A back-end library of the right version that exports nothing else.

extern "C" int gfx_getversion() {
    return 1;
}
