// Registration and the function table.

#include "netprov/provider_support.h"
#include "nw3prov/nw3prov.h"

namespace tamrel::netprov {
namespace {

// The one list behind both NW3_GETFUNCTION and NW3_FUNCTIONSUPPORTED, so a function not entered
// here cannot be reached by number. The functions differ in their parameters, and a caller must
// cast an entry point back to the right type before calling it.
const Entry kFunctions[] = {
    {kGetCurrentUserName, NW3_GETCURRENTUSERNAME},
    {kGetServerDateAndTime, NW3_GETSERVERDATEANDTIME},
    {kIsMemberOfGroup, NW3_ISMEMBEROFGROUP},
    {kGroupsImInEnum, NW3_GROUPSIMINENUM},
    {kVolEnum, NW3_VOLENUM},
    {kGetNicAddress, NW3_GETNICADDRESS},
    {kGetConnectionInfo, NW3_GETCONNECTIONINFO},
    {kVerifyConnection, NW3_VERIFYCONNECTION},
    {kMessageSend, NW3_MESSAGESEND},
    {kGroupsEnum, NW3_GROUPSENUM},
    {kUsersEnum, NW3_USERSENUM},
    {kServersEnum, NW3_SERVERSENUM},
    {kGetPrimaryServer, NW3_GETPRIMARYSERVER},
    {kMessageSendToConsole, NW3_MESSAGESENDTOCONSOLE},
    {kVolGetInfo, NW3_VOLGETINFO},
    {kGetEveryoneGroup, NW3_GETEVERYONEGROUP},
    {kGetPrimeServer, NW3_GETPRIMESERVER},
    {kGetBroadcastMode, NW3_GETBROADCASTMODE},
    {kGetConnectionNumber, NW3_GETCONNECTIONNUMBER},
    {kSetBroadcastMode, NW3_SETBROADCASTMODE},
    {kGetDirPathHandle, NW3_GETDIRPATHHANDLE},
    {kGetIntNetAddress, NW3_GETINTNETADDRESS},
    {kGetConnInfo2, NW3_GETCONNINFO2},
    {kGetServerName, NW3_GETSERVERNAME},
    {kSetTtsImplicitOff, NW3_SETTTSIMPLICITOFF},
    {kCheckTtsAvail, NW3_CHECKTTSAVAIL},
    {kGetExtAttributes, NW3_GETEXTATTRIBUTES},
    {kStartTransaction, NW3_STARTTRANSACTION},
    {kEndTransaction, NW3_ENDTRANSACTION},
    {kGetUncFromLetter, NW3_GETUNCFROMLETTER},
    {kGetIpxSpxVersion, NW3_GETIPXSPXVERSION},
    {kAttach, NW3_ATTACH},
    {kDetach, NW3_DETACH},
    {kMapRootToPath, NW3_MAPROOTTOPATH},
    {kValidatePassword, NW3_VALIDATEPASSWORD},
    {kLoginToNetwork, NW3_LOGINTONETWORK},
    {kLogoutFromNetwork, NW3_LOGOUTFROMNETWORK},
    {kMessageSendAll, NW3_MESSAGESENDALL},
    {kAddMemberToGroup, NW3_ADDMEMBERTOGROUP},
    {kGetConnectionState, NW3_GETCONNECTIONSTATE},
    {kRestoreConnectionState, NW3_RESTORECONNECTIONSTATE},
};

}  // namespace

// This provider keeps nothing between calls, so it has no use for a count of its callers.
Status NW3_REGISTER(Value) {
    // Nothing has to be set up, so the other functions do not depend on this call.
    return kOk;
}

Status NW3_UNREGISTER(Value) {
    // Succeeds however often it is called, with or without a registration before it.
    return kOk;
}

// Tells only whether the table has the number. Seven entries, from NW3_MAPROOTTOPATH to
// NW3_RESTORECONNECTIONSTATE below, count as supported here but answer kNotSupported when called.
Status NW3_FUNCTIONSUPPORTED(std::uint32_t network, std::uint32_t number) {
    return NW3_GETFUNCTION(network, number) != nullptr ? kOk : kNotSupported;
}

// The network does not affect the choice. A number without an entry gives null, which callers must
// test for.
EntryPoint NW3_GETFUNCTION(std::uint32_t, std::uint32_t number) {
    return findEntryPoint(kFunctions, number);
}

// The unused parameters of this and the following functions still matter: callers pass arguments
// through the table, so their number has to stay as it is.
Status NW3_MAPROOTTOPATH(Value, Value, Value) {
    return kNotSupported;
}

Status NW3_VALIDATEPASSWORD(Value, Value, Value) {
    return kNotSupported;
}

// Takes four values, unlike its counterpart for logging out, which takes three.
Status NW3_LOGINTONETWORK(Value, Value, Value, Value) {
    return kNotSupported;
}

Status NW3_LOGOUTFROMNETWORK(Value, Value, Value) {
    return kNotSupported;
}

Status NW3_ADDMEMBERTOGROUP(Value, Value, Value, Value) {
    return kNotSupported;
}

Status NW3_GETCONNECTIONSTATE(Value, Value, Value) {
    return kNotSupported;
}

// Takes one value more than NW3_GETCONNECTIONSTATE.
Status NW3_RESTORECONNECTIONSTATE(Value, Value, Value, Value) {
    return kNotSupported;
}

}  // namespace tamrel::netprov
