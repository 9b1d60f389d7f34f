// A back-end library that speaks only a later version of the interface.

extern "C" int gfx_getversion() {
    return 2;
}
