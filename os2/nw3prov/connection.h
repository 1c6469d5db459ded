#pragma once

#include <functional>

#include "netprov/provider_support.h"
#include "os2/netware.h"

namespace tamrel::nw3prov {

namespace netware = os2::netware;

// The connection on which a call works. When it cannot be found, every question on it answers the look-up's
// code: no other server ever answers in place of the one that was named.
class Connection {
public:
    static Connection byDefault() { return Connection(netware::defaultConnection()); }

    static Connection to(const char* server) {
        return textOf(server).empty() ? byDefault() : Connection(netware::findConnection(server));
    }

    static Connection withId(netware::ConnectionId id) {
        return id == 0 ? byDefault() : Connection({os2::kNoError, id});
    }

    // Makes a call of the client whose first argument is a connection ID.
    template <typename Call, typename... Arguments>
    auto ask(Call call, const Arguments&... arguments) const {
        using Answer = std::invoke_result_t<Call, netware::ConnectionId, Arguments...>;
        return id_ ? call(*id_, arguments...) : Answer{id_.code};
    }

    // The same for a call about one station, asked about ours.
    template <typename Call>
    auto askAboutUs(Call call) const {
        const auto number = ask(netware::ownConnectionNumber);
        using Answer = decltype(ask(call, *number));
        if (!number) return Answer{number.code};
        return *number != 0 ? ask(call, *number) : Answer{netprov::kFailed};
    }

private:
    explicit Connection(os2::Reply<netware::ConnectionId> id) : id_(id) {}

    os2::Reply<netware::ConnectionId> id_;
};

// For functions that reduce every failure to one status.
inline netprov::Status okOr(netprov::Status failure, os2::Code code) {
    return code == os2::kNoError ? netprov::kOk : failure;
}

// Fills an output that the caller may not want.
template <typename T, typename U>
void store(T* output, const U& value) {
    if (output != nullptr) *output = value;
}

}  // namespace tamrel::nw3prov
