// A user who adds to each text, and sorts by the next column the other way round.

#include <cstring>

#include "base/export.h"
#include "viewer/table_exchange.h"

namespace tamrel {

TAMREL_EXPORT int TSFIELDSELECTDLG(HWND, VWRTABLEINFO*, char* fields) {
    std::strcat(fields, "+field");
    return 0;
}

TAMREL_EXPORT int TSQUERYSELECTDLGEX(HWND, VWRTABLEINFO*, char* text, QUERYCOND**, std::uint16_t*) {
    std::strcat(text, "+query");
    return 0;
}

TAMREL_EXPORT int TSSORTSELECTDLG(HWND, VWRTABLEINFO*, int* column, bool* descending) {
    ++*column;
    *descending = !*descending;
    return 0;
}

}  // namespace tamrel
