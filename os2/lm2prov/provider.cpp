// Registration, the function table, and the workstation's own name and address.

#include <algorithm>

#include "lm2prov/lm2prov.h"
#include "lm2prov/memory_handles.h"
#include "netprov/provider_support.h"
#include "os2/lan_manager.h"
#include "queries.h"

namespace tamrel::netprov {
namespace {

namespace lanman = os2::lanman;

constexpr std::size_t kHandleSlots = 128;
constexpr std::string_view kNetBiosDevice = "NET1";

// How many registrations are open; the step from 0 to 1 makes the handle table.
std::size_t registrations = 0;

// Fills the table entries of functions that take three values and are not offered; the next one
// does so for four.
Status unsupportedWithThreeValues(Value, Value, Value) {
    return kNotSupported;
}

Status unsupportedWithFourValues(Value, Value, Value, Value) {
    return kNotSupported;
}

// Maps function numbers to the routines behind them. Both machine-name numbers lead to the same
// routine. LM2_FUNCTIONSUPPORTED looks just for an entry point, so a number listed here counts as
// supported even if its routine answers kNotSupported.
const Entry kFunctions[] = {
    {kGetCurrentUserName, LM2_GETCURRENTUSERNAME},
    {kIsMemberOfGroup, LM2_ISMEMBEROFGROUP},
    {kGroupsImInEnum, LM2_GROUPSIMINENUM},
    {kGetMachineName, LM2_GETMACHINENAME},
    {kMessageSend, LM2_MESSAGESEND},
    {kGroupsEnum, LM2_GROUPSENUM},
    {kUsersEnum, LM2_USERSENUM},
    {kServersEnum, LM2_SERVERSENUM},
    {kGetPrimaryServer, LM2_GETPRIMARYSERVER},
    {kGetEveryoneGroup, LM2_GETEVERYONEGROUP},
    {kGetIntNetAddress, LM2_GETINTNETADDRESS},
    {kGetMachineName2, LM2_GETMACHINENAME},
    {kSetPrimaryDomain, LM2_SETPRIMARYDOMAIN},
    {kGetPrimaryDomain, LM2_GETPRIMARYDOMAIN},
    {kDomainsEnum, LM2_DOMAINSENUM},
    {kDomainSetFullNames, LM2_DOMAINSETFULLNAMES},
    {kLoginToNetwork, unsupportedWithFourValues},
    {kLogoutFromNetwork, unsupportedWithThreeValues},
    {kMessageSendAll, unsupportedWithFourValues},
    {kAddMemberToGroup, unsupportedWithFourValues},
    {kGetConnectionState, LM2_GETCONNECTIONSTATE},
    {kRestoreConnectionState, LM2_RESTORECONNECTIONSTATE},
};

}  // namespace

// Later registrations must not make the table again, because that would drop blocks still in use.
// The result of making it is not passed on.
Status LM2_REGISTER(Value) {
    if (registrations++ == 0) lm2prov::MemHandleTableInit(kHandleSlots);
    return kOk;
}

// The count stops at 0, so an extra call does no harm to it. The handle table stays as it is here;
// the next first registration replaces it.
Status LM2_UNREGISTER(Value) {
    if (registrations > 0) --registrations;
    return kOk;
}

Status LM2_FUNCTIONSUPPORTED(std::uint32_t network, std::uint32_t number) {
    return LM2_GETFUNCTION(network, number) != nullptr ? kOk : kNotSupported;
}

EntryPoint LM2_GETFUNCTION(std::uint32_t, std::uint32_t number) {
    return findEntryPoint(kFunctions, number);
}

// Needs the handle table, since askWorkstation takes its buffer from there.
Status LM2_GETMACHINENAME(char* buffer, std::uint16_t size) {
    const auto facts = lm2prov::askWorkstation();
    return facts ? copyOut(facts->computerName, buffer, size) : kFailed;
}

// Asks the adapter for its status under the name "*", which in NetBIOS means the local adapter.
// The node address is the first field of the answer, so the leading bytes are copied.
Status LM2_GETINTNETADDRESS(std::uint32_t, InternetAddress* address) {
    if (address == nullptr) return kFailed;
    const auto device = lanman::NetBiosOpen(kNetBiosDevice);
    if (!device) return kFailed;
    std::array<std::uint8_t, lanman::kAdapterStatusSize> status{};
    const os2::Code code = lanman::NetBiosSubmit(*device, {lanman::kNetBiosAdapterStatus, status, {'*'}});
    // Closed before the code is examined, so the device is released on failure too.
    lanman::NetBiosClose(*device);
    if (code != os2::kNoError) return kFailed;
    std::copy_n(status.begin(), address->node.size(), address->node.begin());
    return kOk;
}

// Puts the arguments in the order of the buffer call and adds the text's length, cut to 16 bits.
// The result is that call's kNotSupported.
Status LM2_MESSAGESEND(std::uint32_t, const char* server, const char* user, const char* text, Value) {
    return LM2_MESSAGEBUFFERSEND(static_cast<std::uint16_t>(textOf(text).size()), text, user, server);
}

Status LM2_MESSAGEBUFFERSEND(std::uint16_t, const char*, const char*, const char*) {
    return kNotSupported;
}

Status LM2_GETCONNINFO2(Value, Value) {
    return kNotSupported;
}

Status LM2_GETCONNECTIONSTATE(Value, Value, Value) {
    return kNotSupported;
}

Status LM2_RESTORECONNECTIONSTATE(Value, Value, Value, Value) {
    return kNotSupported;
}

}  // namespace tamrel::netprov
