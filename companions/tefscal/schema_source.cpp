#include "schema_source.h"

#include <algorithm>
#include <array>

#include "base/file_system.h"
#include "base/format.h"
#include "dbengine/types.h"
#include "tautil/text.h"
#include "tefdb/field_bytes.h"
#include "tefdb/table.h"

namespace tamrel {
namespace {

constexpr std::size_t kLongestCell = 512;
constexpr int kLastColorIndex = 4;

std::uint32_t usualOperators(TdbFieldType type) {
    return type <= kFieldLongVarChar ? kQueryComparisons | kQueryContains : kQueryComparisons;
}

class SchemaSource final : public RowSource {
public:
    SchemaSource(std::string path, std::string table, bool isRaw)
        : path_(std::move(path)), table_(std::move(table)), isRaw_(isRaw) {}

    Status open() override {
        database_.emplace(path_);
        const Status status = selectTable();
        if (!status.ok()) close();
        return status;
    }

    void close() override {
        values_.clear();
        isSecret_.clear();
        database_.reset();
    }

    const std::vector<ScaleField>& fields() const override { return fields_; }

    Result<bool> scan(bool fromStart, std::size_t most,
                      const std::function<void(RecordAddress)>& visit) override {
        const tdb::ReadLock lock(handle());
        TAMREL_TRY(check(lock.status()));
        for (std::size_t count = 0; count < most; ++count) {
            const bool isFirst = fromStart && count == 0;
            const TdbStatus status =
                TDBRECORDSKIPEX(handle(), handle()->dwPrimIdx, isFirst ? kDbFirst : kDbNext);
            if (status == kTdbNoMoreRecords || status == kTdbNotFound) return false;
            TAMREL_TRY(check(status));
            visit(TDBRECORDGET(handle()));
        }
        return true;
    }

    Status load(RecordAddress record) override {
        TAMREL_TRY(check(TDBRECORDSET(handle(), record)));
        return check(TDBRECORDREAD(handle()));
    }

    std::string text(std::size_t field) override {
        if (isSecret_[field]) return tefdb::shownSecret(*values_[field]);
        const TdbFieldType type = fields_[field].type;
        if (isRaw_ && (type == kFieldVarBinary || type == kFieldLongVarBinary))
            return std::string(asText(tefdb::currentBytesOf(*values_[field])).substr(0, kLongestCell));
        return convert(TDBCONVERTTOASCII, field);
    }

    std::string sortKey(std::size_t field) override {
        if (isSecret_[field]) return tefdb::shownSecret(*values_[field]);
        return toLower(convert(TDBCONVERTTOSORT, field));
    }

    bool matches(std::size_t field, const QUERYCOND& condition) override {
        std::uint16_t result = 0;
        const std::string value(fieldText(condition.value));
        TDBEVALUATE(handle(), values_[field], value.c_str(), condition.number, condition.operation, &result);
        return result != 0;
    }

    int colorIndex() override {
        const auto field = std::ranges::find(values_, kFieldColorEnumeration, &SCHMFLDINFO::byDataType);
        if (field == values_.end() || (*field)->dwCurrentLen == 0) return 0;
        const int index = *static_cast<const std::uint8_t*>((*field)->lpValue);
        return index <= kLastColorIndex ? index : 0;
    }

private:
    TEFDB* handle() const { return database_->handle(); }

    Status check(TdbStatus status) const {
        if (status == kTdbOk) return {};
        const int cause = handle()->engineError;
        return {Error::kReadFault,
                formatText("%s: %s", path_,
                           cause != 0 ? TaUtil_FormatDbError(cause)
                                      : formatText("The table cannot be read (status %d).", status))};
    }

    Status selectTable() {
        if (!*database_) TAMREL_TRY(fileInfo(path_));
        TAMREL_TRY(check(database_->status()));
        if (table_.empty()) TAMREL_TRY(check(SCHMENUMTBLS(0, handle(), takeFirstTable, &table_)));
        TAMREL_TRY(check(SCHMSETCURRENTTBL(handle(), tdbTableNamed(table_.c_str()), nullptr)));

        const bool isFirstOpen = fields_.empty();
        for (std::uint16_t number = 0; number < handle()->dwNumFlds; ++number) {
            SCHMFIELDDETAILS details;
            TAMREL_TRY(check(SCHMGETFIELDINFOEX(handle(), number, &details, SCHMFIELDDETAILS::kSize, true)));
            values_.push_back(details.field);
            isSecret_.push_back(tefdb::isSecretField(details.internalName));
            if (isFirstOpen) fields_.push_back(describe(details));
        }
        // Somebody may have put another file in its place.
        return values_.size() == fields_.size() ? Status() : check(kTdbInvalidFields);
    }

    static int takeFirstTable(HWND, TEFDB* handle, void* name) {
        *static_cast<std::string*>(name) = handle->lpszInternalTblName;
        return 0;
    }

    ScaleField describe(const SCHMFIELDDETAILS& details) const {
        const auto type = static_cast<TdbFieldType>(details.field->byDataType);
        ScaleField field{.name = oemToAnsi(details.internalName),
                         .label = oemToAnsi(details.externalName),
                         .category = oemToAnsi(handle()->lpszInternalTblName),
                         .categoryLabel = oemToAnsi(handle()->lpszExternalTblName),
                         .type = type,
                         .width = static_cast<int>(details.field->dwDisplayWidth & 0xFF),
                         .isKey = details.index != nullptr,
                         .isHidden = (details.field->byFlags & kFieldHidden) != 0,
                         .operators = usualOperators(type),
                         .example = oemToAnsi(details.sample)};
        if (*details.valueListName) readValueList(details.valueListName, field);
        return field;
    }

    void readValueList(const char* name, ScaleField& field) const {
        SCHMQUERYINFO info;
        for (std::uint16_t entry = 0;
             SCHMGETQUERYINFO(handle(), name, entry, &info, SCHMQUERYINFO::kSize) == kTdbOk; ++entry) {
            field.operators = info.operators;
            if (entry >= info.entryCount || entry == UINT16_MAX) return;
            field.values.emplace_back(info.text);
        }
    }

    std::string convert(decltype(TDBCONVERTTOASCII)* conversion, std::size_t field) const {
        std::array<char, kLongestCell> text;
        text[0] = '\0';
        return conversion(handle(), values_[field], text.data(), text.size()) == kTdbOk ? text.data() : "";
    }

    std::string path_;
    std::string table_;
    bool isRaw_;
    std::optional<tdb::Database> database_;
    std::vector<ScaleField> fields_;
    std::vector<const SCHMFLDINFO*> values_;  ///< The layer's buffers, while the source is open.
    std::vector<bool> isSecret_;              ///< Shown only as whether it holds anything.
};

}  // namespace

std::unique_ptr<RowSource> schemaTableSource(std::string database, std::string table) {
    return std::make_unique<SchemaSource>(std::move(database), std::move(table), false);
}

std::unique_ptr<RowSource> rawSchemaTableSource(std::string database, std::string table) {
    return std::make_unique<SchemaSource>(std::move(database), std::move(table), true);
}

}  // namespace tamrel
