#include "tool/output_file.h"

#include <filesystem>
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

}  // namespace examview
