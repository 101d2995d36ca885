// Build step for the Windows program: writes its icon file (.ico) from the
// program's own pixel map, for the icon resource. A host program that needs
// nothing but the C++ library, so it builds beside a cross-compilation.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ProgramIcon.h"
#include "detail/XpmImage.h"

namespace {
// The sizes the shell asks for, from the list view's to the large icons.
constexpr int kSizes[] = {16, 24, 32, 48, 64, 256};

void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One image of the file: a 32-bit bitmap with alpha, bottom row first, and
// the 1-bit mask after it (clear where the pixel shows).
std::string Entry(const forms::detail::RgbaImage& image) {
    const int size = image.width;
    std::string bitmap;
    Put32(bitmap, 40);
    Put32(bitmap, static_cast<std::uint32_t>(size));
    Put32(bitmap, static_cast<std::uint32_t>(size * 2));  // colour and mask
    Put16(bitmap, 1);
    Put16(bitmap, 32);
    for (int i = 0; i < 6; ++i) Put32(bitmap, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) Put32(bitmap, image.pixels[static_cast<std::size_t>(y) * size + x]);
    const int maskRow = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        std::vector<unsigned char> row(static_cast<std::size_t>(maskRow), 0);
        for (int x = 0; x < size; ++x)
            if ((image.pixels[static_cast<std::size_t>(y) * size + x] >> 24) == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        bitmap.append(row.begin(), row.end());
    }
    return bitmap;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-windows-icon OUTPUT.ico\n");
        return 2;
    }
    const forms::detail::RgbaImage drawn = forms::detail::ReadXpm(ProgramIcon.Xpm);
    if (drawn.Empty()) {
        std::fprintf(stderr, "write-windows-icon: the program's pixel map cannot be read\n");
        return 1;
    }
    std::vector<std::string> entries;
    for (int size : kSizes) entries.push_back(Entry(forms::detail::ScaledIcon(drawn, size)));
    std::string file;
    Put16(file, 0);
    Put16(file, 1);  // an icon
    Put16(file, static_cast<unsigned>(entries.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int size = kSizes[i];
        file += static_cast<char>(size >= 256 ? 0 : size);  // 0 stands for 256
        file += static_cast<char>(size >= 256 ? 0 : size);
        file += '\0';  // no palette
        file += '\0';
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, static_cast<std::uint32_t>(entries[i].size()));
        Put32(file, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const auto& entry : entries) file += entry;
    std::FILE* out = std::fopen(argv[1], "wb");
    const bool written = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "write-windows-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
