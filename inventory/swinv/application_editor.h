// The dialog "Application Information": an application, and the rule by which the agents recognise it.
#pragma once

#include "apprec/application_database.h"
#include "library_dialog.h"

namespace tamrel::swinv {

enum ApplicationEditorControl {
    kApplicationNotesEdit = 110,
    kTitleEdit = 114,
    kFileNameEdit,
    kPublisherCombo,
    kNoneRadio,  // the radio buttons follow in the order of AppMatchKind
    kAssociationEdit = 125,
    kSmallestSizeEdit,
    kLargestSizeEdit,
    kFirstDateEdit,
    kLastDateEdit,
    kFirstTimeEdit,
    kLastTimeEdit,
    kChecksumEdit,
    kCreatorLabel,
    kTypeEdit,
    kCreatorEdit,
    kVersionEdit,
    kCategoryCombo,
    kPlatformCombo,
    kMainFileCheck,
};

constexpr int radioOf(AppMatchKind kind) {
    return kNoneRadio + static_cast<int>(kind);
}

class ApplicationEditor : public LibraryDialog {
public:
    /// Only OK changes the record.
    explicit ApplicationEditor(SWINV_APPREC& application);

private:
    void onInit() override;
    void onClick(int id) override;
    void onChange(int id) override;
    void onOk() override;

    AppMatchKind matchKind() const;
    std::uint8_t platform() const;
    bool isComplete() const;

    void showRule();
    bool isRuleSound();
    void takeRule();
    void fillPublishers();
    void setVersionFilter();
    void updateControls();

    void browse();
    void showProgram(const std::string& path);
    void selectPublisher(std::string_view company);

    SWINV_APPREC& application_;
};

}  // namespace tamrel::swinv
