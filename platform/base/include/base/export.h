#pragma once

/// A C++ class or function that a library offers to those that link it.
#define TAMREL_API __attribute__((visibility("default")))

/// An export of the suite: a C name in upper case, which can also be bound at run time. Nothing is
/// thrown across it.
#define TAMREL_EXPORT extern "C" TAMREL_API
