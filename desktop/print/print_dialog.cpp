/*
 * Runs the dialog that sends a program's text to a printer, a file or a mail user. OK checks the
 * file path if one is needed, asks the program for its text through the request, and passes it to
 * the chosen destination. For printer and mail the text goes through a temporary file. The result
 * of the sending ends the dialog and becomes the return value of TPTPRINTDIALOG.
 */
#include "base/file_system.h"
#include "base/format.h"
#include "base/text.h"
#include "controls.h"
#include "destinations.h"
#include "velgui/browse_edit.h"
#include "velutil/help.h"
#include "window/choosers.h"
#include "window/dialog.h"
#include "window/printer.h"

namespace tamrel {
namespace {

using namespace print;
using namespace ui;

// Leaves room for the terminator in the request's field.
constexpr int kMaxFileName = sizeof(TPTPRINTREQUEST::fileName) - 1;
constexpr std::string_view kInvalidPath =
    "The specified path and filename are invalid. Please verify that the correct path and filename are "
    "given.";

std::string textOr(std::span<const char> field, std::string_view fallback) {
    return std::string(fieldText(field).empty() ? fallback : fieldText(field));
}

// Announces its topic whenever it is activated, so the topic is set again after a dialog opened on
// top of it has closed.
class DialogWithHelp : public Dialog {
protected:
    DialogWithHelp(DialogTemplate layout, std::uint16_t topic) : Dialog(std::move(layout)), topic_(topic) {}

    void onActivate() override { Util_HelpSetContext(topic_); }
    void onHelp() override { Util_HelpShowTopic(handle(), topic_); }

private:
    std::uint16_t topic_;
};

// Ends with the number of the button that was pressed.
class OverwriteDialog : public DialogWithHelp {
public:
    OverwriteDialog(std::string_view path, std::uint16_t helpTopic)
        : DialogWithHelp(
              {"Overwrite or Append",
               Column{Row{Picture{Icon::Warning},
                          Text{kOverwriteText, formatText("The file %s already exists.", path)}.stretch()},
                      Buttons{Button{kOverwriteButton, "&Overwrite"}, Button{kAppendButton, "&Append"},
                              Cancel{}, Help{kHelpButton}}}},
              helpTopic) {}

private:
    // The button's number becomes the result of run, which sendToFile compares with the control
    // numbers.
    void onClick(int id) override { end(id); }
};

DialogTemplate printTemplate(std::string title) {
    return {
        std::move(title),
        Column{Grid{Row{RadioButton{kToPrinter, "Print to &Printer"}.checked(),
                        BrowseEdit{kPrinterField}.width(32)},
                    Row{RadioButton{kToFile, "Print to &File:"}, BrowseEdit{kFileField}.limit(kMaxFileName)}},
               RadioButton{kToMail, "&Mail to User"}, Buttons{Ok{}, Cancel{}, Help{kHelpButton}}},
        Icon::Printer};
}

// Ends with a TptPrintResult.
class PrintDialog : public DialogWithHelp {
public:
    // The request is kept by reference and handed to the program's getText, so it must outlive the
    // dialog.
    explicit PrintDialog(TPTPRINTREQUEST& request)
        : DialogWithHelp(printTemplate(textOr(request.title, "Print")), request.helpContext),
          request_(request) {}

private:
    void onInit() override {
        setText(kFileField, textOr(request_.fileName, "PRINT.TXT"));
        edit(kPrinterField).setReadOnly(true);
        usePrinter(PrinterName::parse(defaultPrinterText()));
        // Without a mailer the choice disappears, so it can never be checked. mail relies on this
        // when it uses mailer_ untested.
        if (!mailer_) DestroyWindow(item(kToMail));
        enableFields();
    }

    // A click reported under a field's number opens the chooser for that field. Other clicks may
    // have changed the radio buttons, so the fields are updated every time.
    void onClick(int id) override {
        if (id == kFileField) browse();
        if (id == kPrinterField) usePrinter(choosePrinter(handle(), printer_));
        enableFields();
    }

    void onCancel() override { end(kTptPrintedOrCanceled); }

    void onOk() override {
        const std::string path = toUpper(text(kFileField));
        // Checked before the text is requested, and only when printing to a file. On a bad path
        // the dialog stays open with the focus in the field.
        if (isChecked(kToFile) && !canPrintToFile(path)) {
            MessageBeep(MB_ICONSTOP);
            focus(kFileField);
            MessageBox(handle(), kInvalidPath, layout().title, MB_ICONSTOP);
            return;
        }
        if (!request_.getText) return end(kTptFailed);
        // The printer and mail paths only view this text, so it must stay valid until the sending
        // is over.
        const char* content = request_.getText(&request_);
        if (!content) return end(kTptNoText);
        end(isChecked(kToFile)   ? sendToFile(content, path)
            : isChecked(kToMail) ? mail(content)
                                 : sendToPrinter(content));
    }

    void enableFields() {
        enable(kPrinterField, isChecked(kToPrinter));
        enable(kFileField, isChecked(kToFile));
    }

    void usePrinter(const std::optional<PrinterName>& printer) {
        // A canceled chooser or an unusable default printer keeps the previous choice, which may
        // be none.
        if (!printer) return;
        printer_ = printer;
        setText(kPrinterField, printer->device);
    }

    void browse() {
        const std::optional<FileChoice> choice = GetOpenFileName(
            handle(), {.title = "Print To File",
                       .types = {{"Text Files (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}},
                       .file = text(kFileField),
                       .mustExist = false,
                       .onHelp = [this] { Util_HelpShowTopic(handle(), request_.chooserHelpContext); }});
        if (choice) setText(kFileField, toLower(choice->path()));
    }

    TptPrintResult sendToFile(const std::string& content, const std::string& path) const {
        // The question is asked only if the file exists; otherwise writing goes ahead as an
        // overwrite. Cancel counts as sent, so it closes the print dialog too. If the question
        // could not be shown, neither branch below writes and the result is kTptFailed.
        const int choice = fileExists(path)
                               ? OverwriteDialog(path, request_.overwriteHelpContext).run(handle())
                               : kOverwriteButton;
        if (choice == IDCANCEL) return kTptSent;
        const bool written = (choice == kOverwriteButton && writeFile(path, content).ok()) ||
                             (choice == kAppendButton && appendToFile(path, content).ok());
        return written ? kTptSent : kTptFailed;
    }

    TptPrintResult sendToPrinter(std::string_view content) const {
        return withTemporaryFile(content, [this](const std::string& path) {
            // The temporary file exists only during this callback, so the printing must be done
            // with it when the call returns. Canceling the print job is not a failure and gives
            // the same result as a finished one.
            const std::uint16_t result =
                TPTPRINTASCIIFILEEX(handle(), nullptr, layout().title.c_str(), path.c_str(),
                                    request_.wordWrap, 0, printer_ ? printer_->text().c_str() : nullptr);
            return result == 0 || result == kTptFileCanceled ? kTptPrintedOrCanceled : kTptFailed;
        });
    }

    TptPrintResult mail(std::string_view content) const {
        return withTemporaryFile(content, [this](const std::string& path) {
            mailer_->send(path, handle());
            return kTptSent;
        });
    }

    TPTPRINTREQUEST& request_;
    const std::optional<Mailer> mailer_ = Mailer::find();
    std::optional<PrinterName> printer_;
};

}  // namespace

std::uint16_t TPTPRINTDIALOG(TPTPRINTREQUEST* request) {
    // A null request and a dialog that could not run both come back as kTptFailed.
    const int result = request ? PrintDialog(*request).run(request->owner) : Dialog::kFailed;
    return static_cast<std::uint16_t>(result == Dialog::kFailed ? kTptFailed : result);
}

}  // namespace tamrel
