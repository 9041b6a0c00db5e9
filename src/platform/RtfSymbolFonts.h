#pragma once

#include <QString>

// Fonts of the symbol character set: their bytes are pictures of their own, not letters of a
// code page. The bullets of lists are written in them, so their characters are turned into the
// Unicode characters they show.
namespace RtfSymbolFonts {

enum class Kind { None, Symbol, Wingdings, Other };

// The kind of a font of the symbol character set, by its name.
Kind kindOf(const QString &fontName);

// Text of such a font, each byte given as the character U+0000 + byte or, as writers of
// Unicode put it, U+F000 + byte, as the Unicode characters that the font shows. Characters
// of other ranges, and those without a known counterpart, stay as they are (those of U+F0xx
// becoming U+00xx).
QString toUnicode(Kind kind, const QString &text);

} // namespace RtfSymbolFonts
