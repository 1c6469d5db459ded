#include "tautil/edit_format.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "base/path.h"
#include "base/text.h"
#include "window/qt_bridge.h"

namespace tamrel {
namespace {

bool isOneOf(char character, std::string_view set) {
    return set.find(character) != std::string_view::npos;
}

bool isNameCharacter(char character) {
    return static_cast<unsigned char>(character) >= ' ' && !isOneOf(character, "\\/:\"<>|");
}

struct CharacterKind {
    EditFormat bit;
    bool (*holds)(char);
};

constexpr CharacterKind kKinds[] = {
    {kEditDigits, [](char c) { return isDigit(c); }},
    {kEditHexLetters, [](char c) { return isOneOf(c, "abcdefABCDEF"); }},
    {kEditFileName, isNameCharacter},
    {kEditExtension, [](char c) { return isNameCharacter(c) && !isOneOf(c, ". "); }},
    {kEditPathMarks, [](char c) { return c == ':' || isPathSeparator(c); }},
    {kEditDate, [](char c) { return isDigit(c) || isOneOf(c, "/-."); }},
    {kEditTime, [](char c) { return isDigit(c) || isOneOf(c, ":. AaPpMm"); }},
    {kEditBlanks, [](char c) { return c == ' '; }},
    {kEditLetters, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }},
};

// Qt takes back an edit that makes a valid text invalid. It lets the user mend a text that was invalid
// already, such as "(N/A)" in a date field.
class FormatValidator : public QValidator {
public:
    FormatValidator(QLineEdit* field, EditFormat format, EditFilter alsoAccepts)
        : QValidator(field), format_(format), alsoAccepts_(std::move(alsoAccepts)) {}

    State validate(QString& input, int&) const override {
        std::string text = fromQString(input);
        if ((format_ & kEditUpperCase) != 0) text = toUpper(text);
        if ((format_ & kEditLowerCase) != 0) text = toLower(text);
        if (!std::ranges::all_of(text, [this](char character) { return accepts(character); })) return Invalid;
        input = toQString(text);
        return Acceptable;
    }

private:
    bool accepts(char character) const {
        if ((format_ & ~(kEditUpperCase | kEditLowerCase)) == 0) return true;
        for (const CharacterKind& kind : kKinds)
            if ((format_ & kind.bit) != 0 && kind.holds(character)) return true;
        return alsoAccepts_ && alsoAccepts_(character);
    }

    EditFormat format_;
    EditFilter alsoAccepts_;
};

QLineEdit* fieldOf(HWND dialog, int id) {
    QWidget* const widget = widgetOf(GetDlgItem(dialog, id));
    if (widget == nullptr) return nullptr;
    auto* const field = qobject_cast<QLineEdit*>(widget);
    return field != nullptr ? field : widget->findChild<QLineEdit*>();
}

}  // namespace

bool TaUtil_SetEditFormat(HWND dialog, int id, EditFormat format) {
    return TaUtil_SetEditFilter(dialog, id, format, {});
}

bool TaUtil_SetEditFilter(HWND dialog, int id, EditFormat format, EditFilter alsoAccepts) {
    if (!TaUtil_ReleaseEditFormat(dialog, id)) return false;
    QLineEdit* const field = fieldOf(dialog, id);
    field->setValidator(new FormatValidator(field, format, std::move(alsoAccepts)));
    return true;
}

bool TaUtil_ReleaseEditFormat(HWND dialog, int id) {
    QLineEdit* const field = fieldOf(dialog, id);
    if (field == nullptr) return false;
    delete dynamic_cast<const FormatValidator*>(field->validator());
    return true;
}

}  // namespace tamrel
