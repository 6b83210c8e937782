// AddressSanitizer's options for the fuzzers, read before the first input. A quarantine of 16 MB
// of freed memory still holds several times what one input allocates (its analysis and outputs
// take a few MB), so that a use after free within an input is caught; the default 256 MB cycled
// every input's allocations through pages that had left the cache, a tenth of each run.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}
