// Messages to users and to a server's console.

#include <algorithm>
#include <numeric>

#include "connection.h"
#include "nw3prov/shims.h"

namespace tamrel::netprov {
namespace {

using namespace nw3prov;
using Numbers = std::span<const std::uint32_t>;

// Caps the stations reached for one user and is also the highest number that a message to all
// tries.
constexpr std::size_t kMaxRecipients = 1000;

// One request carries many connection numbers of one byte each, or a few of any size.
constexpr std::uint32_t kLargestByteNumber = 255;
constexpr std::size_t kByteBatchSize = 100;
constexpr std::size_t kWideBatchSize = 25;

Numbers atMost(std::size_t count, Numbers numbers) {
    return numbers.first(std::min(count, numbers.size()));
}

// Needs at least one number. If the first is above 255, up to 25 numbers of any size go together;
// otherwise up to 100, stopping before the first large one. The numbers 1 to 1000 thus make
// batches of 100, 100 and 55, then 30 wide ones.
Numbers firstBatchOf(Numbers numbers) {
    const auto isWide = [](std::uint32_t number) { return number > kLargestByteNumber; };
    if (isWide(numbers.front())) return atMost(kWideBatchSize, numbers);
    return atMost(kByteBatchSize, {numbers.begin(), std::ranges::find_if(numbers, isWide)});
}

os2::Code broadcast(const Connection& connection, const char* text, Numbers numbers,
                    std::uint8_t* results = nullptr) {
    while (!numbers.empty()) {
        const Numbers batch = firstBatchOf(numbers);
        const auto sent = connection.ask(netware::broadcast, textOf(text), batch);
        // Batches already sent stay sent; the rest are not tried.
        if (!sent) return sent.code;
        // Each batch's results follow those of the batch before, so the caller's array needs room
        // for them all.
        if (results != nullptr) results = std::ranges::copy(*sent, results).out;
        numbers = numbers.subspan(batch.size());
    }
    return os2::kNoError;
}

}  // namespace

Status NW3_SENDBROADCASTMESSAGE(const char* text, const std::uint32_t* numbers, std::uint8_t* results,
                                std::uint16_t count) {
    if (numbers == nullptr) return kFailed;
    return broadcast(Connection::byDefault(), text, {numbers, count}, results);
}

Status NW3_MESSAGESEND(std::uint32_t, const char* server, const char* user, const char* text, Value) {
    const auto connection = Connection::to(server);
    // The numbers hold only on the server that gave them, so the message goes out on the same
    // connection.
    const auto numbers = connection.ask(netware::connectionNumbersOf, textOf(user), netware::kUserObject);
    return numbers ? okOr(kFailed, broadcast(connection, text, atMost(kMaxRecipients, *numbers))) : kFailed;
}

Status NW3_MESSAGESENDALL(std::uint32_t, const char* server, const char* text, Value) {
    std::array<std::uint32_t, kMaxRecipients> everyone;
    // Tries the numbers 1 to 1000 without asking which are in use.
    std::iota(everyone.begin(), everyone.end(), 1);
    return okOr(kFailed, broadcast(Connection::to(server), text, everyone));
}

Status NW3_MESSAGESENDTOCONSOLE(std::uint32_t, const char* server, const char* text, Value) {
    return okOr(kFailed, Connection::to(server).ask(netware::broadcastToConsole, textOf(text)));
}

std::uint8_t NW3_GETBROADCASTMODE() {
    return *Connection::byDefault().ask(netware::broadcastMode);
}

std::uint8_t NW3_SETBROADCASTMODE(std::uint8_t mode) {
    // The client's answer is dropped, and the caller gets its own mode back even if the call
    // failed.
    Connection::byDefault().ask(netware::setBroadcastMode, mode);
    return mode;
}

}  // namespace tamrel::netprov
