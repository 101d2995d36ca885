// Raising the small Cyrillic letters а..я, and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace tarabon {

// Appends `text` to `out` with а..я (U+0430..U+044F) raised to А..Я
// (U+0410..U+042F). Every other byte is copied as it is: ё, Latin letters,
// other scripts and bytes that are not valid UTF-8 alike. The result has as
// many bytes, and as many characters, as `text`.
void AppendUpperCased(std::string& out, std::string_view text);

std::string UpperCased(std::string_view text);

}  // namespace tarabon
