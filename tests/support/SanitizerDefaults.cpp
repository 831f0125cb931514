// Sanitizer settings compiled into every test program, so a test behaves the
// same whether ctest, a debugger or a person starts it.
extern "C" {
const char* __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=0";
}
const char* __lsan_default_options() {
    return "suppressions=" BEXIL_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
}
