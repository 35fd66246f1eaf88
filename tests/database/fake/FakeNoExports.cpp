// A format library without the exports the loader looks up.

extern "C" __attribute__((visibility("default"))) int FakeFormatIo_Nothing() {
    return 0;
}
