#pragma once

/// TAMREL_TRY for an interface whose results are plain numbers: returns one that is not 0 from the enclosing
/// function.
#define TAMREL_TRY_CODE(expression)                                 \
    do {                                                            \
        if (const int tamrelCode = (expression)) return tamrelCode; \
    } while (false)
