// The dialog "Software Publishers".

#include "base/format.h"
#include "base/text.h"
#include "list_dialog.h"
#include "printing.h"
#include "publisher_editor.h"
#include "swinv/swinv.h"
#include "tautil/message.h"
#include "texts.h"

namespace tamrel {
namespace swinv {
namespace {

DialogTemplate publisherListLayout() {
    using namespace ui;
    // clang-format off
    return {"Software Publishers", Column{
        Row{VirtualList{kPublisherList}.width(44), recordButtons(true)},
        Buttons{Ok{}, Help{kHelpButton}}}};
    // clang-format on
}

class PublisherList : public ListDialog {
public:
    // Both members work on the caller's handle, which must stay open as long as the dialog.
    explicit PublisherList(Store store)
        : ListDialog(publisherListLayout(), kPublisherListHelp, kPublisherList),
          store_(store),
          source_(store) {}

private:
    SearchableSource& source() override { return source_; }

    void addRecord() override {
        SWINV_PUBREC publisher;
        if (!editPublisher(handle(), publisher, isNameTaken())) return;
        SWINVDISCARDPUBLISHERS();
        // add() fills in the new id and key, so itemOf() gets the record as it is stored.
        if (store_.add(publisher)) showItem(source_.itemOf(publisher));
    }

    bool modifyRecord(std::uint32_t id) override {
        std::optional<SWINV_PUBREC> publisher = store_.byId<SWINV_PUBREC>(id);
        if (!publisher || !editPublisher(handle(), *publisher, isNameTaken())) return false;
        // A rename leaves the count of publishers as it was, and the cache is checked by that
        // count, so it would go on giving the old name.
        SWINVDISCARDPUBLISHERS();
        return store_.replace(id, *publisher);
    }

    PublisherNameTaken isNameTaken() const {
        return [this](std::string_view name, std::uint32_t id) {
            bool isTaken = false;
            (void)store_.forEach<SWINV_PUBREC>(appdb::kPublisherByName, [&](const SWINV_PUBREC& other) {
                // Set anew for each record, so the walk must stop at the first match or the next
                // record would clear it. forEach() then answers false, which is no failure here.
                // The stored name is OEM, the typed one ANSI and trimmed.
                isTaken =
                    other.id.value() != id && equalIgnoringCase(trim(oemToAnsi(other.name.str())), name);
                return !isTaken;
            });
            return isTaken;
        };
    }

    bool deleteRecord(std::uint32_t id) override {
        const std::optional<SWINV_PUBREC> publisher = store_.byId<SWINV_PUBREC>(id);
        const std::string name = publisher ? oemToAnsi(publisher->name.str()) : std::string();
        if (!TaUtil_AskYesNo(kCaption, formatText("Delete this Publisher, \"%s\", from the database?", name)))
            return false;
        // One publisher deleted and another added give the same count again, which the cache could
        // not tell from no change.
        SWINVDISCARDPUBLISHERS();
        return store_.remove<SWINV_PUBREC>(id);
    }

    void printRecords() override { printPublishers(handle(), store_, selectedId()); }

    Store store_;
    PublisherSource source_;
};

}  // namespace
}  // namespace swinv

bool SWINVPUBLISHERSEDIT(HWND owner) {
    // Declared before the dialog, so that it outlives the stores that point to its handle.
    SwinvOpen database;
    return database && swinv::PublisherList(swinv::Store(database.psp())).run(owner) != Dialog::kFailed;
}

}  // namespace tamrel
