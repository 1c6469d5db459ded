#include "velnet/object.h"

#include "base/network.h"

namespace tamrel {

std::string Net_AddressToText(const NetAddress& address) {
    return NodeAddress{address.network, address.node}.text();
}

std::optional<NetAddress> Net_AddressFromText(std::string_view text) {
    const auto address = NodeAddress::parse(trim(text));
    if (!address) return std::nullopt;
    return NetAddress{address->network, address->node};
}

std::string Net_ObjectToText(const TSO_OBJECT& object) {
    switch (object.type) {
    case kNetObjectAddress: return Net_AddressToText(object.address);
    case kNetObjectServer: return object.server.str();
    default: return object.name.str();
    }
}

bool Net_ObjectFromText(TSO_OBJECT& object, std::string_view text) {
    if (object.type == kNetObjectServer) return object.server.assign(text);
    if (object.type != kNetObjectAddress) return object.name.assign(text);
    const auto address = Net_AddressFromText(text);
    if (address) object.address = *address;
    return address.has_value();
}

std::optional<TSO_OBJECT> Net_MakeObject(NetObjectType type, std::string_view text, std::string_view server) {
    TSO_OBJECT object{.type = type};
    const bool isAccount = type == kNetObjectUser || type == kNetObjectGroup;
    if (!Net_ObjectFromText(object, text) || (isAccount && !object.server.assign(server)))
        return std::nullopt;
    return object;
}

}  // namespace tamrel
