// A shared library without an entry point, which the host must refuse.
extern "C" int notAnEntryPoint() {
    return 0;
}
