// The dialog "Software Publishers".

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
    explicit PublisherList(Store store)
        : ListDialog(publisherListLayout(), kPublisherListHelp, kPublisherList),
          store_(store),
          source_(store) {}

private:
    SearchableSource& source() override { return source_; }

    void addRecord() override {
        SWINV_PUBREC publisher;
        if (!editPublisher(handle(), publisher)) return;
        SWINVDISCARDPUBLISHERS();
        if (store_.add(publisher)) showItem(source_.itemOf(publisher));
    }

    bool modifyRecord(std::uint32_t id) override {
        std::optional<SWINV_PUBREC> publisher = store_.byId<SWINV_PUBREC>(id);
        if (!publisher || !editPublisher(handle(), *publisher)) return false;
        SWINVDISCARDPUBLISHERS();
        return store_.replace(id, *publisher);
    }

    bool deleteRecord(std::uint32_t id) override {
        if (!TaUtil_AskYesNo(kCaption, "Delete this Publisher from the database?")) return false;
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
    SwinvOpen database;
    return database && swinv::PublisherList(swinv::Store(database.psp())).run(owner) != Dialog::kFailed;
}

}  // namespace tamrel
