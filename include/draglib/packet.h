// Drag packets (DRAGLIB7): what a drag carries.
//
// A packet has types, each with a number of items, the formats in which they can be had, and named
// properties. The items' data stays with the source until a target asks for it. Names ignore case and have
// at most 255 characters. A stale packet reads as an empty one.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

using HPACKET = std::uint16_t;

// The items of these formats are paths, which windows that accept files can take.
constexpr const char* kDragFormatFile = "FILE";
constexpr const char* kDragFormatDirectory = "DIRECTORY";
constexpr const char* kDragFormatDrive = "DRIVE";

// The properties of this item hold for every item that does not set them itself.
constexpr std::uint16_t kEveryDragItem = 0xFFFF;

// How some given names compare with those that a packet or a type has.
enum DragComparison : int {
    kDragNoSuchType = -1,
    kDragDisjoint = 1,  // it has none of them
    kDragSuperset = 2,  // it has them all, and more
    kDragSubset = 3,    // it has only some of them, and no others
    kDragOverlap = 4,
    kDragEqual = 5,
};

// What the source's callback gets with kDragRenderItem. Without a buffer, only the size is wanted.
struct DragItemRequest {
    const char* type = nullptr;
    const char* format = nullptr;  // the type's name when the target named no format
    std::uint16_t index = 0;
    void* buffer = nullptr;  // zero-filled
    std::uint32_t size = 0;
};

// These answer 0 to end the enumeration.
using DragTypeProc = int (*)(HPACKET packet, const char* type, std::uint16_t count, void* user);
using DragFormatProc = int (*)(HPACKET packet, const char* format, LPARAM user);

// ---- Building ----

// 0 when no handle is left.
TAMREL_EXPORT HPACKET DDPACKETCREATE(HWND source);
TAMREL_EXPORT int DDPACKETDESTROY(HPACKET packet);
// Adds `count` items. A new type has its own name as its first format.
TAMREL_EXPORT int DDPACKETADDTYPE(HPACKET packet, const char* type, std::uint16_t count);
// `count` format names follow. Adds the type if it is missing; -1 when that cannot be done.
TAMREL_EXPORT int _DDPACKETADDFORMATS(HPACKET packet, const char* type, int count, ...);
// An unknown type changes nothing.
TAMREL_EXPORT int DDPACKETSETITEMPROPERTY(HPACKET packet, const char* type, std::uint16_t index,
                                          const char* name, const char* value);
TAMREL_EXPORT int DDPACKETSETITEMDWORDPROPERTY(HPACKET packet, const char* type, std::uint16_t index,
                                               const char* name, std::uint32_t value);

// ---- Reading ----

// `count` names follow. Each answers a DragComparison.
TAMREL_EXPORT int _DDPACKETCONTAINSTYPES(HPACKET packet, int count, ...);
TAMREL_EXPORT int _DDPACKETTYPECONTAINSFORMATS(HPACKET packet, const char* type, int count, ...);
TAMREL_EXPORT int _DDPACKETCONTAINSFORMATS(HPACKET packet, int count, ...);

TAMREL_EXPORT std::uint16_t DDPACKETNUMITEMSOFTYPE(HPACKET packet, const char* type);
// Both go in the order of adding.
TAMREL_EXPORT void DDPACKETENUMTYPES(HPACKET packet, DragTypeProc callback, void* user);
TAMREL_EXPORT int DDPACKETENUMFORMATS(HPACKET packet, const char* type, DragFormatProc callback, LPARAM user);

// Answers the characters delivered, and pads with NULs. A value that fills the buffer gets no NUL.
TAMREL_EXPORT std::uint16_t DDPACKETGETITEMPROPERTY(HPACKET packet, const char* type, std::uint16_t index,
                                                    const char* name, char* buffer, std::uint16_t size);
// 1 when the property is there; the value is that of its leading decimal digits.
TAMREL_EXPORT int DDPACKETGETITEMDWORDPROPERTY(HPACKET packet, const char* type, std::uint16_t index,
                                               const char* name, std::uint32_t* value);

// Has the source render an item, which it does only while the packet is being dragged. Answers the source's
// count of bytes, even when that is more than were copied; 0 when refused.
TAMREL_EXPORT std::uint32_t DDPACKETGETITEMOFTYPE(HPACKET packet, const char* type, const char* format,
                                                  std::uint16_t index, void* buffer, std::uint32_t size);

// ---- The state of the drag: 0, or -1 without a packet or a place for the answer ----

TAMREL_EXPORT int DDPACKETGETSOURCEWND(HPACKET packet, HWND* window);
TAMREL_EXPORT int DDPACKETGETTARGETWND(HPACKET packet, HWND* window);
// On the screen.
TAMREL_EXPORT int DDPACKETGETDROPPOINT(HPACKET packet, Point* point);
TAMREL_EXPORT int DDPACKETGETDROPMODE(HPACKET packet, std::uint32_t* mode);

// 1 when both texts exist and are equal but for case.
TAMREL_EXPORT int DDPACKETSTRINGCOMPARE(const char* first, const char* second);

}  // namespace tamrel
