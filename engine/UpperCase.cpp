#include "UpperCase.h"

namespace tarabon {

void AppendUpperCased(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    const std::size_t size = text.size();
    out.resize(start + size);
    if (size == 0) return;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* raised = reinterpret_cast<unsigned char*>(out.data() + start);
    if (size == 1) {
        raised[0] = in[0];
        return;
    }
    // A typed line is short: a plain loop, without the set-up of a vector one.
    if (size < 64) {
        unsigned prev = 0;
        for (std::size_t i = 0; i + 1 < size; ++i) {
            raised[i] = RaisedByte(static_cast<unsigned char>(prev), in[i], in[i + 1]);
            prev = in[i];
        }
        raised[size - 1] = RaisedByte(in[size - 2], in[size - 1], 0);
        return;
    }
    // Nothing runs along the line, so the compiler can raise many bytes at once.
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
