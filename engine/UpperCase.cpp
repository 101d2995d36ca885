#include "UpperCase.h"

namespace tarabon {

void AppendUpperCased(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    const std::size_t size = text.size();
    out.resize(start + size);
    if (size == 0) return;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* raised = reinterpret_cast<unsigned char*>(out.data() + start);
    // Nothing runs along the line, so the compiler can raise many bytes at once.
    if (size == 1) {
        raised[0] = in[0];
        return;
    }
    raised[0] = RaisedByte(0, in[0], in[1]);
    for (std::size_t i = 1; i + 1 < size; ++i) raised[i] = RaisedByte(in[i - 1], in[i], in[i + 1]);
    raised[size - 1] = RaisedByte(in[size - 2], in[size - 1], 0);
}

std::string UpperCased(std::string_view text) {
    std::string out;
    AppendUpperCased(out, text);
    return out;
}

}  // namespace tarabon
