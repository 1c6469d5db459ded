// What the two virtual list boxes show: a walk along one index of the database.
#pragma once

#include <optional>
#include <string>

#include "store.h"
#include "vlistctl/virtual_list.h"

namespace tamrel::swinv {

class SearchableSource : public VListSource {
public:
    /// The first item whose name or title begins with the text (ANSI), the case of A to Z aside.
    virtual std::optional<VListItem> search(std::string_view text) = 0;
};

/// The records whose keys in an index begin with a prefix.
template <CountedRecord Record>
class IndexSource : public SearchableSource {
public:
    std::optional<VListItem> first() override;
    std::optional<VListItem> last() override;
    std::optional<VListItem> before(const VListItem& item) override;
    std::optional<VListItem> after(const VListItem& item) override;
    std::optional<VListItem> atPercent(int percent) override;

    /// Nothing for a record that the list leaves out.
    std::optional<VListItem> itemOf(const std::optional<Record>& record) const;

protected:
    IndexSource(Store store, appdb::Index index) : store_(store), index_(index) {}

    virtual std::string keyOf(const Record& record) const = 0;
    virtual std::vector<std::string> textsOf(const Record& record) const = 0;

    /// The first item whose key, after the prefix, is not less than `key`.
    std::optional<VListItem> from(std::string_view key) const;

    Store store_;
    appdb::Index index_;
    std::string prefix_;

private:
    std::optional<VListItem> neighbour(const VListItem& item, DbSkip direction, DbFindMode ifGone) const;
};

class PublisherSource : public IndexSource<SWINV_PUBREC> {
public:
    explicit PublisherSource(Store store) : IndexSource(store, appdb::kPublisherByName) {}

    int count() override;
    std::optional<VListItem> search(std::string_view text) override;

private:
    std::string keyOf(const SWINV_PUBREC& publisher) const override;
    std::vector<std::string> textsOf(const SWINV_PUBREC& publisher) const override;
};

class ApplicationSource : public IndexSource<SWINV_APPREC> {
public:
    explicit ApplicationSource(Store store) : IndexSource(store, appdb::kApplicationByTitle) {}

    bool showsMainOnly() const { return index_ == appdb::kApplicationMainFirst; }
    void showMainOnly(bool mainOnly);

    int count() override;
    std::optional<VListItem> search(std::string_view text) override;

private:
    std::string keyOf(const SWINV_APPREC& application) const override;
    std::vector<std::string> textsOf(const SWINV_APPREC& application) const override;
};

}  // namespace tamrel::swinv
