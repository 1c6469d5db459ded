#include <algorithm>
#include <map>

#include "base/format.h"
#include "database/tables.h"
#include "pages/pages.h"
#include "pages/site_page.h"
#include "velnet/select_objects.h"

namespace tamrel::tefsite {
namespace {

DialogTemplate serversLayout() {
    using namespace ui;
    constexpr int kLimit = decltype(SiteServer::SiteServer_Username)::kMaxLength;
    // clang-format off
    return {"Servers Configuration", Column{
        Label{kServersLabel},
        Row{ListBox{kServerList}.stretch(), Buttons{Button{kChooseServersButton, "Add/De&lete..."}}}.stretch(),
        Form{{"&User Name:", Edit{kServerUserEdit}.limit(kLimit)},
             {"&Password:", Edit{kServerPasswordEdit}.limit(kLimit).password()}}},
        Icon::Server};
    // clang-format on
}

struct Account {
    std::string userName;
    std::string password;
    bool operator==(const Account&) const = default;
};

/// By the server's name.
using Accounts = std::map<std::string, Account>;

class ServersPage : public SitePage {
public:
    ServersPage() : SitePage(kServersPage, "Servers", serversLayout()) {}

private:
    void fill() override {
        stored_.clear();
        SiteServer server;
        for (bool found = sites().FINDFIRSTSITESRV(site().Site_ID, &server); found;
             found = sites().FINDNEXTSITESRV(site().Site_ID, &server)) {
            const SiteServerLogin login = SiteServerLogin::of(server);
            stored_[login.server] = {login.userName, login.password};
        }
        edited_ = stored_;
        setText(kServersLabel, formatText("%s Site Ser&vers:", site().Site_ID));
        enable(kChooseServersButton, mayModify());
        listServers({});
    }

    void listServers(std::string_view toSelect) {
        const ListControl servers = list(kServerList);
        servers.clear();
        for (const auto& [name, account] : edited_) servers.add(name, 0, Icon::Server);
        if (!servers.select(servers.find(toSelect))) servers.select(0);
        showAccount();
    }

    Account* selected() {
        const auto found = edited_.find(list(kServerList).selectedText());
        return found == edited_.end() ? nullptr : &found->second;
    }

    void showAccount() {
        const Account* const account = selected();
        setText(kServerUserEdit, account ? account->userName : "");
        setText(kServerPasswordEdit, account ? account->password : "");
        enable({kServerUserEdit, kServerPasswordEdit}, account && mayModify());
    }

    void onChange(int id) override {
        if (id == kServerList) return showAccount();
        if (Account* const account = selected())
            *account = {text(kServerUserEdit), text(kServerPasswordEdit)};
    }

    void onClick(int id) override {
        if (id == kChooseServersButton) chooseServers();
    }

    void chooseServers() {
        NETSELECTOBJECTS request{
            .owner = frame().handle(), .title = "Select Recipient Servers", .kinds = kSelectServers};
        Accounts kept;
        for (const auto& [name, account] : edited_) {
            if (const std::optional<TSO_OBJECT> server = Net_MakeObject(kNetObjectServer, name))
                request.selection.push_back(*server);
            else
                kept[name] = account;  // Its name is too long for the dialog, so the user cannot remove it.
        }
        const std::optional<std::vector<TSO_OBJECT>> chosen = Net_SelectObjects(request);
        if (!chosen) return;
        for (const TSO_OBJECT& server : *chosen)
            kept[Net_ObjectToText(server)] = edited_[Net_ObjectToText(server)];
        edited_ = std::move(kept);
        listServers(list(kServerList).selectedText());
    }

    bool hasChanges() const override { return edited_ != stored_; }

    SiteStatus writeChanges() {
        for (const auto& [name, account] : stored_)
            if (!edited_.contains(name)) TAMREL_TRY_CODE(sites().DELETESITESRV(site().Site_ID, name));
        for (const auto& [name, account] : edited_)
            TAMREL_TRY_CODE(sites().SAVESITESRV(site().Site_ID, name, account.userName, account.password));
        return kSiteOk;
    }

    bool save() override {
        if (!hasChanges()) return true;
        if (!succeeded(handle(), sites().underLock([this] { return writeChanges(); }))) return false;
        stored_ = edited_;
        return true;
    }

    Accounts stored_;
    Accounts edited_;
};

}  // namespace

std::unique_ptr<PropertyPage> makeServersPage() {
    return std::make_unique<ServersPage>();
}

}  // namespace tamrel::tefsite
