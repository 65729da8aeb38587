// Entry point of the toolkit module.

extern "C" int kvrxEntryPoint(int message) {
    (void)message;
    return 0;
}
