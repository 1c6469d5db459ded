#include <algorithm>
#include <cstdarg>
#include <new>

#include "drag.h"
#include "packet.h"

namespace tamrel {
namespace {

using namespace draglib;

ItemType* typeIn(HPACKET handle, const char* type) {
    Packet* packet = Packet::find(handle);
    return packet ? packet->findType(textOf(type)) : nullptr;
}

std::string_view propertyOf(HPACKET packet, const char* type, std::uint16_t index, const char* name) {
    const ItemType* found = typeIn(packet, type);
    return found ? found->property(index, textOf(name)) : "";
}

std::vector<std::string> takeNames(int count, std::va_list arguments) {
    std::vector<std::string> names;
    while (std::ssize(names) < count) names.emplace_back(textOf(va_arg(arguments, const char*)));
    return names;
}

// Declares `names` with the `count` variable arguments of the enclosing function.
#define TAKE_NAMES(names, count)                                        \
    std::va_list arguments;                                             \
    va_start(arguments, count);                                         \
    const std::vector<std::string> names = takeNames(count, arguments); \
    va_end(arguments)

template <typename T>
int readState(HPACKET handle, T DragState::*field, T* out) {
    const Packet* packet = Packet::find(handle);
    if (!packet || !out) return -1;
    *out = packet->state.*field;
    return 0;
}

}  // namespace

HPACKET DDPACKETCREATE(HWND source) {
    return Packet::create(source);
}

int DDPACKETDESTROY(HPACKET packet) {
    Packet::destroy(packet);
    return 0;
}

int DDPACKETADDTYPE(HPACKET handle, const char* type, std::uint16_t count) {
    Packet* packet = Packet::find(handle);
    if (ItemType* added = packet ? packet->findOrAddType(textOf(type)) : nullptr)
        added->count = static_cast<std::uint16_t>(std::min<int>(added->count + count, kEveryDragItem));
    return 0;
}

int _DDPACKETADDFORMATS(HPACKET handle, const char* type, int count, ...) {
    TAKE_NAMES(formats, count);
    Packet* packet = Packet::find(handle);
    ItemType* found = packet ? packet->findOrAddType(textOf(type)) : nullptr;
    if (!found) return -1;
    for (const std::string& format : formats)
        if (isSoundName(format) && !equalIgnoringCase(format, found->name)) found->formats.push_back(format);
    return 0;
}

int DDPACKETSETITEMPROPERTY(HPACKET packet, const char* type, std::uint16_t index, const char* name,
                            const char* value) {
    if (ItemType* found = typeIn(packet, type))
        found->properties[index][toUpper(textOf(name))] = textOf(value);
    return 0;
}

int DDPACKETSETITEMDWORDPROPERTY(HPACKET packet, const char* type, std::uint16_t index, const char* name,
                                 std::uint32_t value) {
    return DDPACKETSETITEMPROPERTY(packet, type, index, name, std::to_string(value).c_str());
}

int _DDPACKETCONTAINSTYPES(HPACKET handle, int count, ...) {
    TAKE_NAMES(types, count);
    const Packet* packet = Packet::find(handle);
    return packet ? compareNames(types, packet->typeNames()) : kDragDisjoint;
}

int _DDPACKETTYPECONTAINSFORMATS(HPACKET packet, const char* type, int count, ...) {
    TAKE_NAMES(formats, count);
    const ItemType* found = typeIn(packet, type);
    return found ? compareNames(formats, found->formats) : kDragNoSuchType;
}

int _DDPACKETCONTAINSFORMATS(HPACKET handle, int count, ...) {
    TAKE_NAMES(formats, count);
    const Packet* packet = Packet::find(handle);
    return packet ? compareNames(formats, packet->formats()) : kDragDisjoint;
}

std::uint16_t DDPACKETNUMITEMSOFTYPE(HPACKET packet, const char* type) {
    const ItemType* found = typeIn(packet, type);
    return found ? found->count : 0;
}

// Both enumerations walk a copy, because the callback may change the packet.
void DDPACKETENUMTYPES(HPACKET handle, DragTypeProc callback, void* user) {
    const Packet* packet = Packet::find(handle);
    if (!packet || !callback) return;
    for (const std::string& type : packet->typeNames())
        if (callback(handle, type.c_str(), DDPACKETNUMITEMSOFTYPE(handle, type.c_str()), user) == 0) return;
}

int DDPACKETENUMFORMATS(HPACKET packet, const char* type, DragFormatProc callback, LPARAM user) {
    const ItemType* found = typeIn(packet, type);
    if (!found || !callback) return 0;
    for (const std::string& format : std::vector(found->formats))
        if (callback(packet, format.c_str(), user) == 0) break;
    return 0;
}

std::uint16_t DDPACKETGETITEMPROPERTY(HPACKET packet, const char* type, std::uint16_t index, const char* name,
                                      char* buffer, std::uint16_t size) {
    if (!buffer) return 0;
    std::fill_n(buffer, size, '\0');
    return static_cast<std::uint16_t>(propertyOf(packet, type, index, name).copy(buffer, size));
}

int DDPACKETGETITEMDWORDPROPERTY(HPACKET packet, const char* type, std::uint16_t index, const char* name,
                                 std::uint32_t* value) {
    const std::string_view text = propertyOf(packet, type, index, name);
    if (text.empty() || !value) return 0;
    *value = 0;
    for (std::size_t i = 0; i < text.size() && isDigit(text[i]); ++i)
        *value = *value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    return 1;
}

std::uint32_t DDPACKETGETITEMOFTYPE(HPACKET packet, const char* type, const char* format, std::uint16_t index,
                                    void* buffer, std::uint32_t size) {
    const Drag* drag = Drag::running();
    if (!drag || index >= DDPACKETNUMITEMSOFTYPE(packet, type)) return 0;
    if (!buffer) size = 0;
    // The source writes into a block of ours, so the caller's buffer changes only as far as it says it wrote.
    const std::unique_ptr<char[]> block(size > 0 ? new (std::nothrow) char[size]() : nullptr);
    if (size > 0 && !block) return 0;

    const std::uint32_t written =
        drag->renderItem(packet, {type, format ? format : type, index, block.get(), size});
    std::copy_n(block.get(), std::min(written, size), static_cast<char*>(buffer));
    return written;
}

int DDPACKETGETSOURCEWND(HPACKET packet, HWND* window) {
    return readState(packet, &DragState::source, window);
}
int DDPACKETGETTARGETWND(HPACKET packet, HWND* window) {
    return readState(packet, &DragState::target, window);
}
int DDPACKETGETDROPPOINT(HPACKET packet, Point* point) {
    return readState(packet, &DragState::point, point);
}
int DDPACKETGETDROPMODE(HPACKET packet, std::uint32_t* mode) {
    return readState(packet, &DragState::mode, mode);
}

int DDPACKETSTRINGCOMPARE(const char* first, const char* second) {
    return first && second && equalIgnoringCase(first, second) ? 1 : 0;
}

}  // namespace tamrel
