#include "exam/code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace examview {

namespace {

const char* iconvName(CodePage codePage) {
    return codePage == CodePage::Oem866 ? "CP866" : "CP1251";
}

class Converter {
  public:
    explicit Converter(CodePage codePage) : m_handle(iconv_open("UTF-8", iconvName(codePage))) {
        if (m_handle == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("No converter for code page ") +
                                     iconvName(codePage));
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() { iconv_close(m_handle); }

    std::string convert(const std::string& bytes) {
        std::string out;
        std::string in = bytes;
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        // Every byte of a single-byte code page becomes at most 3 bytes of UTF-8.
        char buffer[4];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t oneByte = 1;
            const std::size_t result = iconv(m_handle, &inPtr, &oneByte, &outPtr, &outLeft);
            if (result == static_cast<std::size_t>(-1)) {
                out += "\xEF\xBF\xBD";
                ++inPtr;
            } else {
                out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            }
            --inLeft;
        }
        return out;
    }

  private:
    iconv_t m_handle;
};

}  // namespace

std::string decodeCodePage(const std::string& bytes, CodePage codePage) {
    return Converter(codePage).convert(bytes);
}

}  // namespace examview
