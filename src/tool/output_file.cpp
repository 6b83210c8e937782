#include "tool/output_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace examview {

void refuseInputAsOutput(const std::string& input, const std::string& output) {
    namespace fs = std::filesystem;
    std::error_code error;
    const bool same = fs::exists(output, error) ? fs::equivalent(input, output, error)
                                                : fs::weakly_canonical(input, error) ==
                                                      fs::weakly_canonical(output, error);
    if (same) {
        throw std::runtime_error("the output " + output + " is the input file");
    }
}

void writeOutputFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace examview
