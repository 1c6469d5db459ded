#pragma once

// Control characters in the text of Word and Write documents.

namespace tamrel::veldoc {

constexpr char kPictureMark = 1;
constexpr char kCellMark = 7;
constexpr char kColumnBreak = 14;
constexpr char kFieldBegin = 19;
constexpr char kFieldSeparator = 20;
constexpr char kFieldEnd = 21;
constexpr char kHardHyphen = 30;
constexpr char kOptionalHyphen = 31;

}  // namespace tamrel::veldoc
