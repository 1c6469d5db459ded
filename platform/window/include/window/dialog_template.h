// Dialogs as data: numbered controls in rows and columns, never at pixel positions.
//
//     using namespace ui;
//     const DialogTemplate kRenameDialog{"Rename", Column{
//         Form{{"&Name:", Edit{kNameEdit}.limit(32)}},
//         Buttons{Ok{}, Cancel{}, Help{}}}};
//
// The tab order is the order of writing. A label's mnemonic leads to the next control that takes the focus.
// A dialog that holds a list, or something else that can grow taller, can be resized.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/export.h"
#include "window/message_box.h"
#include "window/types.h"

namespace tamrel {

// The command of a Help button, and of the F1 key.
constexpr int IDHELP = 19999;

namespace ui {

// One element of a template. Templates are written with the builders below.
struct Node {
    enum class Kind {
        Column,
        Row,
        Form,
        Grid,
        Group,
        Buttons,
        Stretch,
        Separator,
        Label,
        Picture,
        Edit,
        Button,
        CheckBox,
        RadioButton,
        ListBox,
        ComboBox,
        Panel,
        Custom,
    };
    enum Option : unsigned {
        kDisabled = 1U << 0,
        kHidden = 1U << 1,
        kIndented = 1U << 2,
        kWrapped = 1U << 3,
        kBold = 1U << 4,
        kPassword = 1U << 5,
        kReadOnly = 1U << 6,
        kDigits = 1U << 7,
        kUpperCase = 1U << 8,
        kChecked = 1U << 9,
        kStartsGroup = 1U << 10,
        kSorted = 1U << 11,
        kMultiple = 1U << 12,
        kOwnerDrawn = 1U << 13,
        kEditable = 1U << 14,
        kDefault = 1U << 15,
        kOk = 1U << 16,
        kCancel = 1U << 17,
        kHelp = 1U << 18,
        kValue = 1U << 19,
    };

    Kind kind = Kind::Column;
    int id = 0;
    std::string text{};
    unsigned options = 0;
    int limit = 0;
    int width = 0;  // in characters
    int lines = 0;
    int stretch = 0;
    Icon icon{};
    std::vector<std::string> strings{};  // a list's first items
    std::vector<std::string> headers{};
    std::string className{};
    UINT style = 0;
    LPARAM parameter = 0;
    std::vector<Node> children{};  // of a form: label and field by turns

    bool has(Option option) const { return (options & option) != 0; }
};

// What every element can be told. Each modifier gives a changed copy, so they chain.
template <class Self>
class Element {
public:
    operator Node() const { return node_; }  // NOLINT(google-explicit-constructor)

    Self disabled() const { return with(Node::kDisabled); }
    Self hidden() const { return with(Node::kHidden); }
    // Sets it in from the left, as belonging to the check box or radio button above.
    Self indented() const { return with(Node::kIndented); }
    // Its share of the spare room in its row or column.
    Self stretch(int share = 1) const { return with(&Node::stretch, share); }
    // Room for so many characters: exactly for a field of up to 16, at least for anything else.
    Self width(int characters) const { return with(&Node::width, characters); }

protected:
    explicit Element(Node::Kind kind, int id = 0, std::string text = {}, unsigned options = 0)
        : node_{.kind = kind, .id = id, .text = std::move(text), .options = options} {}
    Element(Node::Kind kind, std::initializer_list<Node> children)
        : node_{.kind = kind, .children = children} {}

    Self with(Node::Option option) const { return with(&Node::options, node_.options | option); }
    template <class Field>
    Self with(Field Node::*field, Field value) const {
        Self changed = static_cast<const Self&>(*this);
        changed.node_.*field = std::move(value);
        return changed;
    }

    Node node_;
};

// ---- Texts and pictures ----

struct Label : Element<Label> {
    explicit Label(std::string text) : Label(0, std::move(text)) {}
    explicit Label(int id, std::string text = {}) : Element(Node::Kind::Label, id, std::move(text)) {}
    Label bold() const { return with(Node::kBold); }
};

// Shows data on one line: "&" is no mnemonic, and what does not fit is shortened, with a tool tip.
struct Value : Element<Value> {
    explicit Value(int id, std::string text = {})
        : Element(Node::Kind::Label, id, std::move(text), Node::kValue) {}
    Value bold() const { return with(Node::kBold); }
};

// A paragraph that wraps; "&" is no mnemonic.
struct Text : Element<Text> {
    explicit Text(std::string text) : Text(0, std::move(text)) {}
    explicit Text(int id, std::string text = {})
        : Element(Node::Kind::Label, id, std::move(text), Node::kWrapped) {}
    // Keeps room for so many lines.
    Text lines(int count) const { return with(&Node::lines, count); }
};

// SetWindowIcon changes it.
struct Picture : Element<Picture> {
    explicit Picture(Icon icon, int id = 0) : Element(Node::Kind::Picture, id) { node_.icon = icon; }
};

// ---- Controls ----

struct Edit : Element<Edit> {
    explicit Edit(int id, std::string text = {}) : Element(Node::Kind::Edit, id, std::move(text)) {}
    // The most characters that the user may enter; also suggests the field's width.
    Edit limit(int characters) const { return with(&Node::limit, characters); }
    Edit password() const { return with(Node::kPassword); }
    Edit readOnly() const { return with(Node::kReadOnly); }
    Edit digits() const { return with(Node::kDigits); }
    Edit upperCase() const { return with(Node::kUpperCase); }
    // A text of several lines, so many of them in view.
    Edit lines(int count) const { return with(&Node::lines, count); }
};

struct Button : Element<Button> {
    Button(int id, std::string text) : Element(Node::Kind::Button, id, std::move(text)) {}
    // Enter presses it, in place of the Ok button.
    Button asDefault() const { return with(Node::kDefault); }
    Button icon(Icon icon) const { return with(&Node::icon, icon); }
};

// These three lead to Dialog::onOk, onCancel and onHelp, whatever their number and text.
struct Ok : Element<Ok> {
    explicit Ok(int id = IDOK, std::string text = "OK")
        : Element(Node::Kind::Button, id, std::move(text), Node::kOk) {}
};
struct Cancel : Element<Cancel> {
    explicit Cancel(int id = IDCANCEL, std::string text = "Cancel")
        : Element(Node::Kind::Button, id, std::move(text), Node::kCancel) {}
};
struct Help : Element<Help> {
    explicit Help(int id = IDHELP, std::string text = "&Help")
        : Element(Node::Kind::Button, id, std::move(text), Node::kHelp) {}
};

struct CheckBox : Element<CheckBox> {
    CheckBox(int id, std::string text) : Element(Node::Kind::CheckBox, id, std::move(text)) {}
    CheckBox checked() const { return with(Node::kChecked); }
};

// The radio buttons of one Group, or those outside any, exclude each other.
struct RadioButton : Element<RadioButton> {
    RadioButton(int id, std::string text) : Element(Node::Kind::RadioButton, id, std::move(text)) {}
    RadioButton checked() const { return with(Node::kChecked); }
    // Begins another set in the same place.
    RadioButton startsGroup() const { return with(Node::kStartsGroup); }
};

struct ListBox : Element<ListBox> {
    explicit ListBox(int id) : Element(Node::Kind::ListBox, id) {}
    ListBox items(std::vector<std::string> texts) const { return with(&Node::strings, std::move(texts)); }
    // Columns under these headers.
    ListBox columns(std::vector<std::string> headers) const {
        return with(&Node::headers, std::move(headers));
    }
    ListBox lines(int count) const { return with(&Node::lines, count); }
    ListBox sorted() const { return with(Node::kSorted); }
    ListBox multiple() const { return with(Node::kMultiple); }
    // Dialog::onDrawItem draws the items. An icon or columns need no owner drawing.
    ListBox ownerDrawn() const { return with(Node::kOwnerDrawn); }
};

// A drop-down list. Nothing is selected at first.
struct ComboBox : Element<ComboBox> {
    explicit ComboBox(int id) : Element(Node::Kind::ComboBox, id) {}
    ComboBox items(std::vector<std::string> texts) const { return with(&Node::strings, std::move(texts)); }
    ComboBox sorted() const { return with(Node::kSorted); }
    ComboBox editable() const { return with(Node::kEditable); }
    ComboBox limit(int characters) const { return with(&Node::limit, characters); }
    ComboBox ownerDrawn() const { return with(Node::kOwnerDrawn); }
};

// An empty place that takes the spare room, for dialogs embedded in it or other windows made later.
struct Panel : Element<Panel> {
    explicit Panel(int id) : Element(Node::Kind::Panel, id) {}
    Panel lines(int count) const { return with(&Node::lines, count); }
};

// The base of builders for controls of a registered class: `struct Tree : CustomElement<Tree> {...}`.
template <class Self>
struct CustomElement : Element<Self> {
    CustomElement(std::string className, int id, std::string text = {})
        : Element<Self>(Node::Kind::Custom, id, std::move(text)) {
        this->node_.className = std::move(className);
    }
    // Applies to the edit field inside the control.
    Self limit(int characters) const { return this->with(&Node::limit, characters); }
    // At least so many lines high; the control then takes spare room like a list.
    Self lines(int count) const { return this->with(&Node::lines, count); }
    Self style(UINT bits) const { return this->with(&Node::style, this->node_.style | bits); }
    // The long parameter of its WM_CREATE.
    Self parameter(LPARAM value) const { return this->with(&Node::parameter, value); }
};

struct Custom : CustomElement<Custom> {
    using CustomElement::CustomElement;
};

// ---- Arrangements ----

struct Column : Element<Column> {
    Column(std::initializer_list<Node> children) : Element(Node::Kind::Column, children) {}
    explicit Column(std::vector<Node> children) : Element(Node::Kind::Column) {
        node_.children = std::move(children);
    }
};

struct Row : Element<Row> {
    Row(std::initializer_list<Node> children) : Element(Node::Kind::Row, children) {}
    explicit Row(std::vector<Node> children) : Element(Node::Kind::Row) {
        node_.children = std::move(children);
    }
};

// A line of a form. Without a label it spans the form; with "" it lies under the other fields.
struct Field {
    Field(const char* text, Node control) : label(Label{text}), field(std::move(control)) {}
    Field(const std::string& text, Node control) : label(Label{text}), field(std::move(control)) {}
    Field(Node caption, Node control) : label(std::move(caption)), field(std::move(control)) {}
    template <class Self>
    Field(const Element<Self>& control)  // NOLINT(google-explicit-constructor)
        : label{.kind = Node::Kind::Stretch}, field(control) {}

    Node label;
    Node field;
};

// Labels beside their fields. A label without a number is disabled and hidden along with its field.
struct Form : Element<Form> {
    Form(std::initializer_list<Field> fields) : Form(std::vector<Field>(fields)) {}
    explicit Form(const std::vector<Field>& fields) : Element(Node::Kind::Form) {
        for (const Field& line : fields)
            node_.children.insert(node_.children.end(), {line.label, line.field});
    }
};

// Rows whose cells line up in columns; Stretch{} is an empty cell.
struct Grid : Element<Grid> {
    Grid(std::initializer_list<Node> rows) : Element(Node::Kind::Grid, rows) {}
};

// A titled box. Disabling or hiding it does so to all that it holds.
struct Group : Element<Group> {
    Group(std::string title, Node content) : Group(0, std::move(title), std::move(content)) {}
    Group(int id, std::string title, Node content) : Element(Node::Kind::Group, id, std::move(title)) {
        node_.children.push_back(std::move(content));
    }
};

// In a Column, the row of buttons at the bottom right, with Help at the left. In a Row, a stack of buttons
// beside a list.
struct Buttons : Element<Buttons> {
    Buttons(std::initializer_list<Node> buttons) : Element(Node::Kind::Buttons, buttons) {}
    explicit Buttons(std::vector<Node> buttons) : Element(Node::Kind::Buttons) {
        node_.children = std::move(buttons);
    }
};

// Empty room that grows.
struct Stretch : Element<Stretch> {
    Stretch() : Element(Node::Kind::Stretch) {}
};

struct Separator : Element<Separator> {
    Separator() : Element(Node::Kind::Separator) {}
};

}  // namespace ui

struct DialogTemplate {
    std::string title{};
    ui::Node content{};
    Icon icon{};
};

// Makes one control outside a dialog, such as ui::Button{10, "Delete"}; 0 for an arrangement.
TAMREL_API HWND CreateControl(HWND parent, const ui::Node& control);

}  // namespace tamrel
