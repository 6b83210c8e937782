#include "tool/drawn_command.h"

#include "tool/offscreen_gui.h"

namespace examview {

void addDrawnOutputs(CLI::App& command, BatchOptions& options, const std::string& what,
                     const std::string& extension, std::function<int()>& run,
                     const OneOutputWriter& write) {
    addInputOptions(command, options);
    addOutputOptions(command, options, what);
    command.callback([&options, extension, &run, write] {
        checkOutputChoice(options, true);
        run = [&options, extension, write] {
            return withOffscreenGui([&] { return runWithOneOutput(options, extension, write); });
        };
    });
}

}  // namespace examview
