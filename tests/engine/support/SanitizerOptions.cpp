// SPDX-License-Identifier: GPL-3.0-or-later
// The sanitizer options of engine_tests, built into the binary: the test
// properties cannot carry them, because gtest_discover_tests flattens its
// PROPERTIES list and so sets only the first variable of ENVIRONMENT. Options
// given in the environment still take precedence.

extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:strict_string_checks=1";
}

const char* __lsan_default_options()
{
    return "suppressions=" VELMORA_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

} // extern "C"
