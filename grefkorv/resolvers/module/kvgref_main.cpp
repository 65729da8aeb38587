// Entry point of the geometry reference server module.

extern "C" int kvrxEntryPoint(int message, void* appId) {
    (void)message;
    (void)appId;
    return 0;
}
