// Entry point of the mechanical programming interface module.

extern "C" int kvrxEntryPoint(int message, void* appId) {
    (void)message;
    (void)appId;
    return 0;
}
