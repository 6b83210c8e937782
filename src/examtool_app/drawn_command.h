#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "examtool_app/batch.h"

class QIODevice;

namespace examview {

// The commands that draw with Qt (render, report): one output per file. Adds the input and
// output options to `command`; once it is parsed, leaves in `run` the batch of `write` over its
// files, with Qt's drawing ready. `write` keeps `options` alive.
void addDrawnOutputs(CLI::App& command, BatchOptions& options, const std::string& what,
                     const std::string& extension, std::function<int()>& run,
                     const OneOutputWriter& write);

// Throws std::bad_alloc when the address space left cannot hold `pages` more drawings at once
// (the font library's first load, a page and its PDF or PNG, for each job of a batch): under
// less, the font library and Qt end the run instead of failing.
void checkRoomToDraw(unsigned pages);

// Runs `command` with Qt's drawing ready, once the room to start it and to draw is checked.
int withDrawingReady(const std::function<int()>& command);

// The batch of `write` over the files of `options`, one output each, with Qt's drawing ready and
// the room checked before each file.
int runDrawnOutputs(const BatchOptions& options, const std::string& extension,
                    const OneOutputWriter& write);

// Writes to `staged` what `make` writes into memory; throws std::bad_alloc when `make` fails
// (returns false): into memory, nothing else makes a drawing fail.
void writeMade(StagedOutputs& outputs, const std::string& staged,
               const std::function<bool(QIODevice& device)>& make);

}  // namespace examview
