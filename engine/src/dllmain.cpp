// The Windows loader's entry callback: the engine holds nothing, so there is nothing to
// set up or tear down for any reason.
extern "C" int __stdcall DllMain(void* /*module*/, unsigned long /*reason*/, void* /*reserved*/) {
    return 1;
}
