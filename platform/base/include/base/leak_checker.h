#pragma once

// The font library reaches some of its memory by offsets, which the leak checker takes for leaks. The checker
// finds these functions by their names in the program, so what the hosts share, what the tests share and any
// other program with windows each include this file once.

#include "base/export.h"

TAMREL_EXPORT __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

TAMREL_EXPORT __attribute__((weak)) const char* __lsan_default_options() {
    return "print_suppressions=0";
}
