/*
 * Holds the artwork of the icons as short path strings with a colour and a line width, on a grid
 * of 16 by 16 units. Helper functions make the bases that several icons share, and shapesOf adds
 * the details of the icon asked for. The order in a list is the order of painting, so later shapes
 * cover earlier ones, and many icons rely on that to hide line ends or form borders. The paths are
 * views of string literals; a string built at run time would be gone before the shapes are
 * painted.
 */
#include "drawing/icon_art.h"

namespace tamrel::window {
namespace {

// Middle tones, which stand out from light and dark themes alike.
constexpr std::uint32_t kSlate = 0x5B6B7F;
constexpr std::uint32_t kSteel = 0x94A3B8;
constexpr std::uint32_t kPaper = 0xFFFFFF;
constexpr std::uint32_t kBlue = 0x2F7BD9;
constexpr std::uint32_t kSky = 0xA8D1FA;
constexpr std::uint32_t kGreen = 0x2FA35C;
constexpr std::uint32_t kAmber = 0xF5B83D;
constexpr std::uint32_t kOchre = 0xD48F1C;
constexpr std::uint32_t kRed = 0xDB4A43;
constexpr std::uint32_t kInk = 0x2B3441;

using Shapes = std::vector<IconShape>;

// The width of 0 is what marks a shape as filled.
constexpr IconShape fill(std::uint32_t color, std::string_view path) {
    return {path, color, 0};
}
constexpr IconShape line(std::uint32_t color, std::string_view path, double width = 1) {
    return {path, color, width};
}

// The additions go to the end, so they are painted over the base.
Shapes on(Shapes base, std::initializer_list<IconShape> more) {
    base.insert(base.end(), more);
    return base;
}

Shapes sheet() {
    // Lines are centred on their path, so a line one unit wide at x = 2.5 covers 2 to 3, a whole
    // pixel at 16 pixels. At whole coordinates it would blur over two. The outline thus fills 2 to
    // 14 across and 0 to 16 down.
    constexpr std::string_view kOutline = "M2.5 .5 H9.5 L13.5 4.5 V15.5 H2.5 Z";
    return {fill(kPaper, kOutline), line(kSlate, kOutline), line(kSlate, "M9.5 .5 V4.5 H13.5")};
}
Shapes screen() {
    // The pane is one unit smaller than the body on every side, 1 to 15 within 0 to 16, which
    // leaves the rim. Additions have y = 2 to 11 to themselves; the stand and foot follow below at
    // 12 and 14.
    return {fill(kSlate, "R0 1 16 11 1.5 R6 12 4 2 0 R4 14 8 1 .5"), fill(kSky, "R1 2 14 9 .5")};
}
Shapes frame() {
    // The blue shape shows as a title bar from y = 1 to 5 and as a rim one unit wide around the
    // paper. Contents belong between y = 5 and 14.
    return {fill(kBlue, "R0 1 16 14 1.5"), fill(kPaper, "R1 5 14 9 .5")};
}
Shapes disc(std::uint32_t color) {
    // Reaches from .5 to 15.5, so smaller discs centred on 8 8 turn it into a ring.
    return {fill(color, "E8 8 7.5 7.5")};
}
Shapes building(std::uint32_t color) {
    // The grey wing starts at x = 9 and the coloured front ends at 10, so the front must come
    // second to cover the overlap. The last two windows, at x = 11, lie on the wing.
    return {fill(kSteel, "R9 6 6 10 .5"), fill(color, "R1 1 9 15 1"),
            fill(kPaper, "R3 3 2 2 0 R6 3 2 2 0 R3 7 2 2 0 R6 7 2 2 0 R4 12 3 4 0 R11 8 2 2 0 R11 12 2 2 0")};
}

}  // namespace

std::vector<IconShape> shapesOf(Icon icon) {
    switch (icon) {
    case Icon::Console:
        return {fill(kBlue, "R0 0 16 16 3.5"), line(kSky, "M8 5 V8 M4 11 L8 8 L12 11", 1.2),
                fill(kPaper, "E8 4.2 2.1 2.1 E4 11.3 2.1 2.1 E12 11.3 2.1 2.1")};
    case Icon::Inventory:
        // Two columns in three rows, at y = 4, 6 and 8, inside the pane of the screen.
        return on(screen(),
                  {fill(kBlue, "R3 4 2 1 0 R6 4 7 1 0 R3 6 2 1 0 R6 6 7 1 0 R3 8 2 1 0 R6 8 5 1 0")});
    case Icon::Workstation: return screen();
    case Icon::Server:
        // The slots and lamps share the middle lines of the three boxes, y = 3, 8 and 13: a box
        // from 1 to 5 has a slot from 2.5 to 3.5. Move them together.
        return {fill(kSlate, "R1 1 14 4 1 R1 6 14 4 1 R1 11 14 4 1"),
                fill(kSky, "R3 2.5 6 1 0 R3 7.5 6 1 0 R3 12.5 6 1 0"),
                fill(0x6EE7A0, "E12.5 3 1 1 E12.5 8 1 1 E12.5 13 1 1")};
    // The ellipse makes the meridians and the two lines the parallels. They stop at 1.6 and 14.4,
    // so their round ends stay on the disc.
    case Icon::Network: return on(disc(kBlue), {line(kSky, "E8 8 3.2 7 M1.6 5.5 H14.4 M1.6 10.5 H14.4")});
    case Icon::Site: return building(kBlue);
    case Icon::CentralSite: return building(kOchre);
    case Icon::User:
        return {fill(kBlue, "E8 4.5 3.3 3.3 M2 15 V14 C2 10.5 4.5 9 8 9 C11.5 9 14 10.5 14 14 V15 Z")};
    case Icon::Group:
        return {fill(kSteel, "E11.3 4.8 2.4 2.4 M7 13 C7 9.5 8.5 8.2 11.3 8.2 C14.5 8.2 16 9.5 16 13 Z"),
                fill(kBlue, "E5.5 5.3 2.8 2.8 M0 15 C0 10.5 2 9.2 5.5 9.2 C9 9.2 11 10.5 11 15 Z")};
    case Icon::Metering:
        // Paper of radius 6.5 on the disc of 7.5 leaves a ring one unit wide. The hub comes last,
        // to cover the lower end of the needle.
        return on(disc(kSlate),
                  {fill(kPaper, "E8 8 6.5 6.5"), line(kGreen, "M3.6 9.6 C2.6 6.4 4.8 3.3 8 3.3", 1.6),
                   line(kRed, "M10.6 4.1 C12.4 5.3 13.1 7.5 12.4 9.6", 1.6), line(kInk, "M8 9.5 L9.8 6", 1.2),
                   fill(kInk, "E8 9.5 1.4 1.4")});
    case Icon::License:
        // The ribbon starts at y = 11 and the seal reaches down to 12.8, so the seal, painted
        // last, hides the ribbon's upper edge. The notched ends hang below the card, which stops
        // at 13.
        return {fill(kSlate, "R0 2 16 11 1"), fill(kPaper, "R1 3 14 9 0"),
                fill(kSteel, "R3 5 10 1 0 R3 7 5 1 0 R3 9 4 1 0"),
                fill(kRed, "M10 11 H14 V16 L12 14.5 L10 16 Z"), fill(kAmber, "E12 10 2.8 2.8")};
    case Icon::Application: return on(frame(), {fill(kPaper, "R11 2.5 1 1 0 R13 2.5 1 1 0")});
    case Icon::Suite:
        return {fill(kBlue, "R1 1 6 6 1.2"), fill(kGreen, "R9 1 6 6 1.2"), fill(kAmber, "R1 9 6 6 1.2"),
                fill(kRed, "R9 9 6 6 1.2")};
    case Icon::Package:
        // The first shape is the whole front; the darker right side and then the lid are laid over
        // it, meeting at 8 7.5.
        return {fill(kOchre, "M1 4 H15 V12 L8 15.5 L1 12 Z"), fill(0xB5740F, "M8 7.5 L15 4 V12 L8 15.5 Z"),
                fill(kAmber, "M8 .5 L15 4 L8 7.5 L1 4 Z"), line(kPaper, "M4.7 2.5 L11.5 5.8 V8.3")};
    case Icon::Log:
        return on(sheet(), {fill(kSlate, "R7 7 5 1 0 R7 10 5 1 0 R7 13 5 1 0"),
                            fill(kBlue, "R4 7 2 1 0 R4 10 2 1 0 R4 13 2 1 0")});
    case Icon::Summary:
        // The bars differ in height but all end at y = 14, where the ground line begins: 8 + 6, 2
        // + 12 and 5 + 9.
        return {fill(kBlue, "R2 8 3 6 .5"), fill(kGreen, "R6.5 2 3 12 .5"), fill(kAmber, "R11 5 3 9 .5"),
                fill(kSlate, "R0 14 16 1 0")};
    case Icon::Database:
        // The rectangle and the lower ellipse merge into one body, as they have the same colour.
        // The upper ellipse is centred on the rectangle's top edge and forms the lid.
        return {fill(kBlue, "R2 3 12 10 0 E8 13 6 2.5"), fill(kSky, "E8 3 6 2.5"),
                line(kSky, "M2.5 7 C5 9.3 11 9.3 13.5 7 M2.5 10.5 C5 12.8 11 12.8 13.5 10.5")};
    case Icon::Table: return on(frame(), {fill(kSky, "R5 5 1 9 0 R10 5 1 9 0 R1 7 14 1 0 R1 10 14 1 0")});
    case Icon::Document: return on(sheet(), {fill(kSteel, "R5 7 6 1 0 R5 9 6 1 0 R5 11 4 1 0")});
    // The front starts at y = 6, two units below the back, which leaves a darker strip and the tab
    // in view.
    case Icon::Folder: return {fill(kOchre, "R0 2 7 5 1 R0 4 16 9 1"), fill(kAmber, "R0 6 16 8 1")};
    case Icon::Viewer:
        // The same outline is filled and then drawn as a line, so a change to one string has to be
        // made in the other too.
        return {fill(kPaper, "M.7 8 C4 1.8 12 1.8 15.3 8 C12 14.2 4 14.2 .7 8 Z"),
                line(kSlate, "M.7 8 C4 1.8 12 1.8 15.3 8 C12 14.2 4 14.2 .7 8 Z"),
                fill(kBlue, "E8 8 3.2 3.2"), fill(kInk, "E8 8 1.4 1.4")};
    case Icon::Printer:
        // The grey rectangles are one unit larger than the paper on most sides and show as its
        // edges.
        return {fill(kSlate, "R0 5 16 8 1.5"), fill(kSteel, "R3 1 10 4 0 R3 9 10 7 0"),
                fill(kPaper, "R4 2 8 3 0 R4 10 8 5 0 E13.5 7 .7 .7"), fill(kBlue, "R5 11 6 1 0 R5 13 4 1 0")};
    case Icon::Settings:
        return {line(kSlate, "M1.5 3.5 H14.5 M1.5 8.5 H14.5 M1.5 13.5 H14.5"),
                fill(kBlue, "E5 3.5 2.2 2.2 E11 8.5 2.2 2.2 E7 13.5 2.2 2.2")};
    case Icon::Security:
        // The shackle runs down to y = 8, below the top of the body at 7, so that the body hides
        // its round ends.
        return {line(kSlate, "M5 8 V5 C5 .8 11 .8 11 5 V8", 1.8), fill(kAmber, "R2 7 12 8 1.5"),
                fill(kInk, "E8 10.2 1.3 1.3 R7.5 10.5 1 2.7 .4")};
    case Icon::Connect:
        // The wires come first, because their ends reach into the boxes: the upper one starts at y
        // = 5 in a box that ends at 6.
        return {line(kSlate, "M8 5 V8.5 M3.5 11 V8.5 H12.5 V11"), fill(kBlue, "R5 1 6 5 1"),
                fill(kGreen, "R1 11 5 4 1 R10 11 5 4 1")};
    case Icon::Schedule:
        return on(disc(kBlue), {fill(kPaper, "E8 8 6 6"), line(kInk, "M8 4.2 V8 L10.8 9.8", 1.3)});
    case Icon::Checklist:
        return {line(kGreen, "M1.5 4 L3.2 5.7 L6 2.3 M1.5 11 L3.2 12.7 L6 9.3", 1.6),
                fill(kSlate, "R8 3 7 2 1 R8 10 7 2 1")};
    case Icon::Prompt:
        return {fill(kBlue, "R0 1 16 11 2.5 M3 11 H8 L3 15.5 Z"), fill(kPaper, "R3 4 10 1 0 R3 7 7 1 0")};
    case Icon::Tag:
        return {fill(kAmber, "M1 2 Q1 1 2 1 H7.5 L15 8.5 Q15.5 9 15 9.5 L9.5 15 Q9 15.5 8.5 15 L1 7.5 Z"),
                fill(kPaper, "E4.5 4.5 1.4 1.4")};
    case Icon::Toolbar:
        return on(frame(),
                  {fill(kSlate, "R2 6 3 3 .5 R6 6 3 3 .5 R10 6 3 3 .5"), fill(kSky, "R1 10 14 1 0")});
    case Icon::New:
        return on(sheet(), {fill(kGreen, "E12 12 4 4"), line(kPaper, "M12 10 V14 M10 12 H14", 1.3)});
    case Icon::Open:
        return {fill(kOchre, "R0 2 7 5 1 R0 4 14 10 1"), fill(kAmber, "M3.2 7 H16 L13.4 14 H.6 Z")};
    case Icon::Save:
        return {fill(kBlue, "M1 2 Q1 1 2 1 H12 L15 4 V14 Q15 15 14 15 H2 Q1 15 1 14 Z"),
                fill(kPaper, "R4 1 7 4 0 R3 8 10 6 .5"), fill(kBlue, "R8 2 2 2 0")};
    case Icon::Copy:
        // Each sheet is a coloured rectangle with paper one unit smaller on every side. The front
        // one lies four units right and down and covers part of the back one.
        return {fill(kSteel, "R1 0 10 12 1"), fill(kPaper, "R2 1 8 10 0"), fill(kSlate, "R5 4 10 12 1"),
                fill(kPaper, "R6 5 8 10 0"), fill(kBlue, "R8 8 4 1 0 R8 11 4 1 0")};
    case Icon::Add: return on(disc(kGreen), {fill(kPaper, "R7 4 2 8 .5 R4 7 8 2 .5")});
    case Icon::Edit:
        return {fill(kAmber, "M2.3 10.3 L9.6 3 L13 6.4 L5.7 13.7 Z"),
                fill(kSlate, "M2.3 10.3 L5.7 13.7 L1 15 Z"),
                fill(kRed, "M10.3 2.3 L11.4 1.2 Q12 .6 12.6 1.2 L14.8 3.4 Q15.4 4 14.8 4.6 L13.7 5.7 Z")};
    case Icon::Delete:
        return {
            fill(kRed, "R1 2 14 2 .8 R6 1 4 2 .5 M3 5 H13 L12.3 14 Q12.2 15 11.2 15 H4.8 Q3.8 15 3.7 14 Z"),
            fill(kPaper, "R6 7 1 6 .5 R9 7 1 6 .5")};
    case Icon::Search:
        // The ring, 1.5 wide at radius 4.8, reaches from 4.05 to 5.55 and overlaps the rim of the
        // lens at 4.5. The handle starts about 5.5 from the centre, under the ring's outer edge,
        // so no gap shows.
        return {fill(kSky, "E6.5 6.5 4.5 4.5"), line(kSlate, "E6.5 6.5 4.8 4.8", 1.5),
                line(kSlate, "M10.4 10.4 L14.4 14.4", 2.2)};
    case Icon::Filter: return {fill(kBlue, "M1 1 H15 V3 L10 8.5 V13 L6 15.5 V8.5 L1 3 Z")};
    case Icon::Sort:
        return {line(kBlue, "M4 2 V14 M1.3 11.3 L4 14 L6.7 11.3", 1.6),
                fill(kSlate, "R9 2 3 2 .6 R9 7 5 2 .6 R9 12 7 2 .6")};
    case Icon::Columns: return on(frame(), {fill(kSky, "R6 5 4 9 0"), fill(kBlue, "R5 5 1 9 0 R10 5 1 9 0")});
    case Icon::Refresh:
        return {line(kGreen, "M13.2 10 C11.6 14.2 5.8 14.8 3.3 11.1 C.2 6.4 5.6 .5 10.8 3.4 L12 4.3", 1.9),
                fill(kGreen, "M15 1 V7 H9 Z")};
    case Icon::Help:
        return on(disc(kBlue), {line(kPaper, "M5.7 6 C5.9 3.2 10.4 3.3 10.4 6 C10.4 7.6 8 7.7 8 9.4", 1.5),
                                fill(kPaper, "E8 12 1 1")});
    case Icon::Information: return on(disc(kBlue), {fill(kPaper, "E8 4.6 1.2 1.2 R7 7 2 5.5 .6")});
    case Icon::Warning:
        return {fill(kAmber, "M7 1.6 Q8 0 9 1.6 L15.6 13.4 Q16.3 15 14.6 15 H1.4 Q-.3 15 .4 13.4 Z"),
                fill(kInk, "R7.2 5 1.6 5.3 .8 E8 12.4 1 1")};
    case Icon::Error: return on(disc(kRed), {line(kPaper, "M5.3 5.3 L10.7 10.7 M10.7 5.3 L5.3 10.7", 1.7)});
    // Numbers outside the enumeration end up here as well and give an empty list. Without a
    // default case, compilers can warn when a new icon has no artwork.
    case Icon::None:
    case Icon::Count: break;
    }
    return {};
}

}  // namespace tamrel::window
