/*
 * Turns a tree of nodes into the controls of a dialog, arranged by nested Qt layouts. Builder
 * walks the tree from the top; an element comes back as a Piece that says whether it can use more
 * width or height, and the parent shares out spare room by that. The Context goes down by value,
 * so changes to it reach an element's children but not its siblings, except for the radio set
 * behind a pointer. Form labels are gathered on the way and evened out once the tree is done.
 * putClosingButtonsLast is a separate step, for controls that join the dialog afterwards.
 */
#include "src/dialog_layout.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "src/record.h"
#include "src/standard_controls.h"

namespace tamrel::window {
namespace {

using ui::Node;
using Kind = Node::Kind;

constexpr int kMargin = 12;
constexpr int kSpacing = 8;
constexpr int kLabelGap = 10;
constexpr int kRowPadding = 5;

// In characters and lines.
constexpr int kLongestExactField = 16;
constexpr int kFieldSlack = 2;
constexpr int kShortestField = 24;
constexpr int kLongestField = 36;
constexpr int kListWidth = 32;
constexpr int kListLines = 8;

// A laid-out element: one of the two pointers, or neither for empty room.
struct Piece {
    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    bool widens = false;
    bool deepens = false;
};

// What an element takes over from those around it.
struct Context {
    unsigned options = 0;
    bool inRow = false;
    // Once set it stays set further down, which keeps forms inside rows and grids out of the
    // common label alignment.
    bool besideOthers = false;
    int groupDepth = 0;
    // Points at a variable in build() or group(), so that radio buttons in nested rows and columns
    // can join or replace the same set.
    QButtonGroup** radioSet = nullptr;
};

// Lists ask Qt for 256 by 192 pixels whatever they hold; this makes the minimum their wish.
void askForMinimum(QWidget& widget) {
    // With Ignored the size hint no longer counts, so the minimum that sized() has set before
    // decides.
    widget.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

// Sets the widget's size from the node, and says how it may grow.
Piece sized(QWidget& widget, const Node& node) {
    const bool isText = node.kind == Kind::Label;
    const bool isTall = node.kind == Kind::ListBox || (node.lines > 1 && !isText);
    const Qt::Orientations expands = widget.sizePolicy().expandingDirections();
    Piece piece{.widget = &widget, .deepens = isTall || expands.testFlag(Qt::Vertical)};
    // A field is a combo box or a one-line editor, including an editor that is part of a larger
    // widget.
    const bool isField = !piece.deepens && (node.kind == Kind::ComboBox || editorIn(&widget) != nullptr);
    // A field without a width of its own is measured by the number of characters it may hold.
    const int wanted = node.width > 0 || !isField ? node.width : node.limit;

    // Short fields get an exact width and do not grow. A combo box of width 10 gets room for 12
    // characters, plus the height of its size hint for the button. A stretch value switches this
    // off.
    if (isField && wanted > 0 && wanted <= kLongestExactField && node.stretch == 0) {
        // The slack is for the frame and for wide letters; a button or arrows come on top of it.
        const int buttons = node.kind == Kind::Edit ? 0 : widget.sizeHint().height();
        widget.setFixedWidth(characterWidth(widget, wanted + kFieldSlack) + buttons);
        return piece;
    }
    piece.widens = piece.deepens || expands.testFlag(Qt::Horizontal) || node.kind == Kind::ComboBox ||
                   node.has(Node::kWrapped) || node.has(Node::kValue);
    if (node.width > 0) {
        // A label that does not widen keeps at least the width of its text, even if the node asks
        // for fewer characters.
        widget.setMinimumWidth(std::max(characterWidth(widget, node.width),
                                        isText && !piece.widens ? widget.sizeHint().width() : 0));
    } else if (isField && node.kind != Kind::ComboBox && piece.widens) {
        // A limit of 0 or 20 gives 24 characters, a limit of 100 gives 36.
        widget.setMinimumWidth(characterWidth(widget, std::clamp(wanted, kShortestField, kLongestField)));
    } else if (isTall) {
        widget.setMinimumWidth(characterWidth(widget, kListWidth));
    }
    if (isTall) {
        // A list box with headers but no line count gets 8 + 1 lines. With a font 16 pixels high
        // that makes 9 * (16 + 5) + 10 = 199 pixels.
        const int lines = (node.lines > 0 ? node.lines : kListLines) + (node.headers.empty() ? 0 : 1);
        const int lineHeight = widget.fontMetrics().height() + (node.kind == Kind::Edit ? 0 : kRowPadding);
        widget.setMinimumHeight(lines * lineHeight + kLabelGap);
        if (qobject_cast<QAbstractScrollArea*>(&widget) != nullptr) askForMinimum(widget);
    }
    return piece;
}

// Keeps a widget that cannot use more room at the start of its cell.
Qt::Alignment alignmentOf(const Piece& piece, bool cellIsTall) {
    // Where no flag is set for a direction, Qt lets the item fill its cell that way, which is what
    // growing pieces need.
    Qt::Alignment alignment;
    if (piece.widget != nullptr && !piece.widens) alignment |= Qt::AlignLeft;
    if (cellIsTall && !piece.deepens) alignment |= Qt::AlignTop;
    return alignment;
}

// An empty piece adds nothing, so its cell stays free.
void place(QGridLayout& grid, const Piece& piece, int row, int column, int span, bool rowIsTall) {
    if (piece.widget != nullptr)
        grid.addWidget(piece.widget, row, column, 1, span, alignmentOf(piece, rowIsTall));
    if (piece.layout != nullptr)
        grid.addLayout(piece.layout, row, column, 1, span, alignmentOf(piece, rowIsTall));
}

template <class Layout>
Layout* spaced(Layout* layout) {
    // Default margins would add up in nested layouts, so they start at zero and the places that
    // need a margin set one.
    layout->setContentsMargins({});
    layout->setSpacing(kSpacing);
    return layout;
}

class Builder {
public:
    explicit Builder(HWND dialog) : dialog_(dialog) {}

    bool build(const Node& content) {
        QButtonGroup* radioSet = nullptr;
        QWidget* face = widgetOf(dialog_);
        // The result must have a layout to install, so anything but a column is wrapped in a
        // column with one child.
        const Piece whole = column(content.kind == Kind::Column ? content : Node(ui::Column{content}),
                                   {.radioSet = &radioSet});
        // A dialog embedded in a panel keeps the zero margins from spaced().
        const bool framedByOthers = IsWindowOfClass(GetParent(dialog_), kPanelClass) && !face->isWindow();
        if (!framedByOthers) whole.layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        face->setLayout(whole.layout);
        // Nothing in such a window could use more height, so it is held at the size its layout
        // asks for. A single element that deepens, such as a list, is enough to leave this out.
        if (face->isWindow() && !whole.deepens) whole.layout->setSizeConstraint(QLayout::SetFixedSize);
        // Has to follow column(), which fills formLabels_.
        alignForms();
        return complete_;
    }

private:
    Piece element(Node node, Context context) {
        // The node is a copy, so inherited flags do not reach the caller's template. Since just
        // two flags are passed on, a disabled row disables its children, while an indent stays
        // with the element that asked for it.
        node.options |= context.options;
        context.options = node.options & (Node::kDisabled | Node::kHidden);
        Piece piece = bareElement(node, context);
        // Stretch works along the parent's direction: sideways in a row, downwards in a column.
        if (node.stretch > 0) (context.inRow ? piece.widens : piece.deepens) = true;
        return node.has(Node::kIndented) ? indented(piece) : piece;
    }

    Piece bareElement(const Node& node, const Context& context) {
        switch (node.kind) {
        case Kind::Column: return column(node, context);
        case Kind::Row: return row(node, context);
        case Kind::Form: return form(node, context);
        case Kind::Grid: return grid(node, context);
        case Kind::Group: return group(node, context);
        case Kind::Buttons: return context.inRow ? buttonStack(node, context) : buttonRow(node, context);
        case Kind::Separator: return separator(context);
        case Kind::Stretch: return {};
        default: return control(node, context);
        }
    }

    Piece control(const Node& node, const Context& context) {
        QWidget* widget = widgetOf(CreateControl(dialog_, node));
        // A failure is remembered for the result of build(), but the remaining elements are still
        // laid out.
        complete_ = complete_ && widget != nullptr;
        if (widget == nullptr) return {};
        // Plain labels wait for the next control that takes the focus, itself or through a proxy.
        // All that are waiting get it as their buddy, so their mnemonics lead there. Controls
        // without focus in between leave them waiting.
        if (node.kind == Kind::Label && !node.has(Node::kWrapped) && !node.has(Node::kValue)) {
            waitingLabels_.push_back(static_cast<QLabel*>(widget));
        } else if (widget->focusPolicy() != Qt::NoFocus || widget->focusProxy() != nullptr) {
            for (QLabel* label : std::exchange(waitingLabels_, {})) label->setBuddy(widget);
        }
        if (node.kind == Kind::RadioButton) {
            // This writes through the shared pointer, so a set started here also takes the radio
            // buttons that follow in other rows. The dialog's widget owns the set.
            QButtonGroup*& set = *context.radioSet;
            if (set == nullptr || node.has(Node::kStartsGroup)) set = new QButtonGroup(widgetOf(dialog_));
            set->addButton(static_cast<QAbstractButton*>(widget));
        }
        return sized(*widget, node);
    }

    // Spare room goes to what can use it, or else behind the last element.
    Piece line(const Node& node, Context context, bool across) {
        context.inRow = across;
        context.besideOthers = context.besideOthers || across;
        std::vector<Piece> pieces;
        // All pieces are built before any is placed, because the alignment of one depends on
        // whether another deepens the row.
        for (const Node& child : node.children) pieces.push_back(element(child, context));
        auto* box = spaced(new QBoxLayout(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom));
        const Piece whole{.layout = box,
                          .widens = std::ranges::any_of(pieces, &Piece::widens),
                          .deepens = std::ranges::any_of(pieces, &Piece::deepens)};
        bool filled = false;
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            const Node& child = node.children[index];
            const Piece& piece = pieces[index];
            const bool grows = child.kind == Kind::Stretch || (across ? piece.widens : piece.deepens);
            // In a row, a child with stretch 3 and one that merely widens share the spare width 3
            // to 1; the rest get no share.
            const int share = grows ? std::max(child.stretch, 1) : 0;
            // Closing buttons are set off by 4 extra pixels and pushed to the bottom. The stretch
            // is needed only if nothing above grows, and setting filled keeps the one after the
            // loop from being added too.
            if (!across && child.kind == Kind::Buttons && index + 1 == pieces.size()) {
                box->addSpacing(kSpacing / 2);
                if (!std::exchange(filled, true)) box->addStretch(1);
            }
            filled = filled || grows;
            // A group's frame fills its cell, so frames side by side end at the same height.
            const Qt::Alignment alignment =
                child.kind == Kind::Group ? Qt::Alignment() : alignmentOf(piece, across && whole.deepens);
            if (piece.widget != nullptr) box->addWidget(piece.widget, share, alignment);
            if (piece.layout != nullptr) box->addLayout(piece.layout, share);
            if (child.kind == Kind::Stretch) box->addStretch(share);
        }
        if (!filled) box->addStretch(1);
        return whole;
    }

    Piece column(const Node& node, const Context& context) { return line(node, context, false); }
    Piece row(const Node& node, const Context& context) { return line(node, context, true); }

    // Children come in pairs of label and field, one pair to a grid row; a last child without a
    // partner is not laid out.
    Piece form(const Node& node, Context context) {
        auto* layout = spaced(new QGridLayout);
        layout->setHorizontalSpacing(kLabelGap);
        layout->setColumnStretch(1, 1);
        Piece whole{.layout = layout, .widens = true};
        // The old value tells whether this form stands by itself. Forms nested in it see true and
        // stay out of the common alignment.
        const bool linesUp = !std::exchange(context.besideOthers, true);
        context.inRow = false;
        int row = 0;
        for (std::size_t index = 0; index + 1 < node.children.size(); index += 2, ++row) {
            const Node& labelNode = node.children[index];
            // A stretch in the label's place lets the field span both columns. An empty label
            // without an id makes no control and leaves the first column free; with an id it is
            // made, since it can be looked up later.
            const bool spans = labelNode.kind == Kind::Stretch;
            const bool blank = labelNode.kind == Kind::Label && labelNode.text.empty() && labelNode.id == 0;
            const Piece label = spans || blank ? Piece{} : element(labelNode, context);
            const Piece field = element(node.children[index + 1], context);
            place(*layout, label, row, 0, 1, field.deepens);
            place(*layout, field, row, spans ? 0 : 1, spans ? 2 : 1, false);
            if (field.deepens) layout->setRowStretch(row, 1);
            whole.deepens = whole.deepens || field.deepens;
            // A label without an id follows its field, while one with an id keeps its own state.
            if (label.widget != nullptr && labelNode.id == 0) tie(*label.widget, field.widget);
            if (label.widget != nullptr && linesUp)
                formLabels_[context.groupDepth].emplace_back(layout, label.widget);
        }
        // line() adds layouts without an alignment, so a form in a taller row has to hold itself
        // at the top.
        if (!whole.deepens && context.besideOthers && !linesUp) layout->setAlignment(Qt::AlignTop);
        return whole;
    }

    Piece grid(const Node& node, Context context) {
        auto* layout = spaced(new QGridLayout);
        layout->setHorizontalSpacing(kLabelGap);
        Piece whole{.layout = layout};
        // A cell counts as part of a row: stretch gives it width, and buttons in it are stacked.
        context.inRow = context.besideOthers = true;
        for (int row = 0; const Node& cells : node.children) {
            for (int column = 0; const Node& cell : cells.children) {
                const Piece piece = element(cell, context);
                place(*layout, piece, row, column, 1, false);
                if (piece.widens) layout->setColumnStretch(column, 1);
                if (piece.deepens) layout->setRowStretch(row, 1);
                whole.widens = whole.widens || piece.widens;
                whole.deepens = whole.deepens || piece.deepens;
                ++column;
            }
            ++row;
        }
        // columnCount() is one past the last used column, so an empty column takes the spare width
        // and the cells stay together at the left.
        if (!whole.widens) layout->setColumnStretch(layout->columnCount(), 1);
        return whole;
    }

    Piece group(const Node& node, Context context) {
        Piece box = control(node, context);
        if (box.widget == nullptr) return box;
        // Radio buttons in the box exclude each other independently of those outside.
        QButtonGroup* radioSet = nullptr;
        context.radioSet = &radioSet;
        // The box was already made with these flags, and setLayout() makes the contents its
        // children, to which Qt extends a disabled or hidden state.
        context.options = 0;
        ++context.groupDepth;
        const Piece content = column(node, context);
        content.layout->setContentsMargins(kLabelGap, kLabelGap, kLabelGap, kLabelGap);
        box.widget->setLayout(content.layout);
        return {.widget = box.widget, .widens = true, .deepens = content.deepens};
    }

    Piece buttonRow(const Node& node, const Context& context) {
        auto* box = spaced(new QHBoxLayout);
        // The opening stretch pushes the buttons to the right. A help button is inserted in front
        // of it and so stands at the left edge.
        box->addStretch(1);
        for (const Node& child : node.children) {
            const Piece piece = element(child, context);
            if (piece.widget != nullptr) box->insertWidget(child.has(Node::kHelp) ? 0 : -1, piece.widget);
            // For A, Stretch, B the box holds an idle stretch, A, an active stretch and B, which
            // puts A at the left and B at the right.
            if (child.kind == Kind::Stretch) {
                // What stands before it moves to the left.
                box->setStretch(0, 0);
                box->addStretch(1);
            }
        }
        return {.layout = box};
    }

    Piece buttonStack(const Node& node, const Context& context) {
        auto* box = spaced(new QVBoxLayout);
        bool filled = false;
        for (const Node& child : node.children) {
            if (const Piece piece = element(child, context); piece.widget != nullptr)
                box->addWidget(piece.widget);
            if (child.kind == Kind::Stretch) box->addStretch(1);
            filled = filled || child.kind == Kind::Stretch;
        }
        // Without a stretch among them the buttons gather at the top.
        if (!filled) box->addStretch(1);
        return {.layout = box};
    }

    Piece separator(const Context& context) const {
        auto* rule = new QFrame(widgetOf(dialog_));
        rule->setFrameStyle(static_cast<int>(context.inRow ? QFrame::VLine : QFrame::HLine) | QFrame::Sunken);
        // As a bare widget in a column the line would be aligned left and shrink to its size hint;
        // inside a layout it runs the full width.
        auto* box = spaced(new QVBoxLayout);
        box->addWidget(rule);
        return {.layout = box};
    }

    Piece indented(const Piece& piece) const {
        const QStyle& style = *widgetOf(dialog_)->style();
        auto* layout = spaced(new QGridLayout);
        // The piece starts where the text of a check box above it starts.
        layout->setContentsMargins(
            style.pixelMetric(QStyle::PM_IndicatorWidth) + style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing),
            0, 0, 0);
        place(*layout, piece, 0, 0, 1, false);
        return {.layout = layout, .widens = piece.widens, .deepens = piece.deepens};
    }

    static void tie(QWidget& label, const QWidget* field) {
        const RecordPtr record = findByWidget(field);
        if (!record) return;
        record->label = &label;
        label.setEnabled(IsWindowEnabled(record->handle));
        // isHidden() tells what was asked for; isVisible() would be false for every field until
        // the dialog is shown.
        label.setHidden(field->isHidden());
    }

    // The fields of forms that lie one below the other start at the same edge.
    void alignForms() const {
        for (const auto& [depth, labels] : formLabels_) {
            // If the widest labels of two forms take 60 and 95 pixels, both first columns get at
            // least 95.
            int widest = 0;
            for (const auto& [layout, label] : labels) widest = std::max(widest, label->sizeHint().width());
            for (const auto& [layout, label] : labels) layout->setColumnMinimumWidth(0, widest);
        }
    }

    HWND dialog_;
    bool complete_ = true;
    std::vector<QLabel*> waitingLabels_;
    // Keyed by group depth, because labels inside a frame start further in than those outside.
    std::map<int, std::vector<std::pair<QGridLayout*, const QWidget*>>> formLabels_;
};

}  // namespace

// After a false result the layout is still in place, with the controls that could be made.
bool layOutDialog(HWND dialog, const Node& content) {
    return Builder(dialog).build(content);
}

void putClosingButtonsLast(HWND dialog, const Node& content) {
    if (content.children.empty() || content.children.back().kind != Kind::Buttons) return;
    const QWidget* face = widgetOf(dialog);
    // The focus chain is a ring through the window, so going backwards from the dialog's widget
    // starts at its end.
    QWidget* last = face->previousInFocusChain();
    while (last != face && (last->focusPolicy() == Qt::NoFocus || last->window() != face->window())) {
        last = last->previousInFocusChain();
    }
    // If the last stop lies outside the dialog or is its direct child, the order is left alone.
    if (last == face || !IsChild(dialog, windowOf(last)) || GetParent(windowOf(last)) == dialog) return;
    for (const Node& button : content.children.back().children) {
        QWidget* widget = widgetOf(GetDlgItem(dialog, button.id));
        // With a last page field P and the buttons OK and Cancel, the calls link P to OK, then OK
        // to Cancel. Children without a control are passed over.
        if (widget != nullptr) QWidget::setTabOrder(std::exchange(last, widget), widget);
    }
}

}  // namespace tamrel::window
