// A library that links but is no player module: it has neither of the module's entries.
extern "C" __attribute__((visibility("default"))) int ZfNoPlayerHere()
{
    return 0;
}
