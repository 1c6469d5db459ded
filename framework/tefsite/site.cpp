#include "tefsite/site.h"

#include <new>
#include <utility>

#include "base/process.h"
#include "defaults.h"
#include "tefsite/site_list.h"

namespace tamrel {
namespace {

constexpr std::uint8_t kTransferMinutes = 30;
constexpr int kPacificTime = 3;

}  // namespace

Duration tefsite::defaultInterval(std::uint8_t minutes) {
    const bool isDemonstration =
        equalIgnoringCase(environmentVariable("REPMGR").value_or(""), "QWIRBLOX_DEMO_PAKK");
    return {.days = 0, .minutes = isDemonstration ? std::uint8_t{1} : minutes};
}

void tefsite::setDefaultTransfer(SITE_STRUCT& site) {
    const Timestamp now = Timestamp::now();
    site.Site_Duration = defaultInterval(kTransferMinutes);
    site.Site_StartDate = now.date();
    site.Site_StartTime = now.time();
}

TCSITE::TCSITE() {
    record_.Site_Security = SITE_STRUCT::kUsualSecurity;
    record_.setTimeZone(kPacificTime);
    record_.Site_LibraryTag.assignCut(kDirectMethod);
    tefsite::setDefaultTransfer(record_);
}

void TCSITE::SETCONTAINERLINK(const TCSITELIST* list) {
    record_.Site_ContainerLnk = list ? list->link() : 0;
}

TCSITELIST* TCSITE::GETCONTAINERLINK() const {
    return TCSITELIST::of(record_);
}

std::uint32_t TCSITE::SETENCODEDPASSWORD(std::uint32_t encoded) {
    return std::exchange(record_.Site_Password, encoded);
}

std::uint32_t TCSITE::SETACCESSSETTINGS(std::uint32_t settings) {
    return std::exchange(record_.Site_Security, settings);
}

TCSITE* TEFSITE_TCSITE_NEW() {
    return new (std::nothrow) TCSITE;
}

int TEFSITE_TCSITE_DELETE(TCSITE* site) {
    delete site;
    return 0;
}

}  // namespace tamrel
