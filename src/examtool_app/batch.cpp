/*
 * Runs one piece of work per input file, on one thread or several, and reports the outcomes in the
 * order the files were given. runBatch first plans the outputs, so that clashes are known before a
 * file is begun, then sends each file through runOne, which turns exceptions into outcomes. With
 * several jobs, runOnThreads shares the files out and lets one worker at a time report, through a
 * ring of slots. runWithOneOutput builds on this for commands that write one staged file per
 * input; the remaining functions declare and check the options.
 */
#include "examtool_app/batch.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "examtool_app/address_room.h"
#include "options/tell_error.h"
#include "output/folders.h"
#include "output/output_error.h"
#include "output/staged_outputs.h"

namespace examview {

namespace {

// Counts the cores this process may run on, so a limit set by taskset is kept. The call can fail
// where the machine has more cores than cpu_set_t holds; hardware_concurrency may then answer 0
// for unknown, hence the floor of 1.
unsigned machineCores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return static_cast<unsigned>(CPU_COUNT(&cores));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// The plan of a batch: each file's outputs, and the error of a file whose outputs cannot be.
struct Plan {
    // Either empty, when the work names no outputs, or one list per file.
    std::vector<std::vector<std::string>> outputs;
    std::map<std::size_t, std::string> errors;
};

Plan planOutputs(const BatchOptions& options, const BatchWork& work) {
    const std::size_t count = options.files.size();
    Plan plan{std::vector<std::vector<std::string>>(work.outputsOf ? count : 0), {}};
    if (!work.outputsOf) {
        return plan;
    }
    if (!options.outputDir.empty()) {
        makeFolders(options.outputDir);
    }
    std::map<std::string, std::size_t> writers;
    for (std::size_t i = 0; i < count; ++i) {
        try {
            plan.outputs[i] = work.outputsOf(i);
        } catch (const std::exception& error) {
            // The error is kept for this file alone, and the others still run.
            plan.errors[i] = error.what();
            continue;
        }
        for (const std::string& output : plan.outputs[i]) {
            // emplace leaves an earlier entry in place, so the first file to name an output keeps
            // it and a later one is refused. With an output folder, a/x.dat and b/x.dat both lead
            // to the same name: the first is run, the second gets the error.
            const auto [writer, first] = writers.emplace(output, i);
            if (!first && plan.errors.count(i) == 0) {
                plan.errors[i] = "the output " + output + " is also the output of " +
                                 options.files[writer->second];
            }
        }
    }
    return plan;
}

// Exceptions end here as the file's error: one that left a worker thread would end the whole
// program. A file refused by the plan is answered without starting its work.
FileOutcome runOne(const BatchWork& work, const Plan& plan, std::size_t index) {
    if (const auto error = plan.errors.find(index); error != plan.errors.end()) {
        return {"", error->second};
    }
    static const std::vector<std::string> kNoOutputs;
    try {
        return work.run(index, plan.outputs.empty() ? kNoOutputs : plan.outputs[index]);
    } catch (const std::bad_alloc&) {
        return {"", "out of memory"};
    } catch (const std::exception& error) {
        return {"", error.what()};
    }
}

// The files on `jobs` threads, their outcomes handed on in the order given. Workers run at most
// a few files ahead of the oldest outcome not yet handed on, each into its slot of a ring, so
// memory stays flat however many files there are. Whichever worker completes the oldest outcome
// hands on it and every one ready after it; nothing is locked on the way of a file, so no
// worker waits for another unless it runs too far ahead.
template <typename Report>
void runOnThreads(std::size_t count, unsigned jobs,
                  const std::function<FileOutcome(std::size_t)>& one, Report&& report) {
    struct Slot {
        FileOutcome outcome;
        std::atomic<bool> ready{false};
    };
    const std::size_t ahead = kFilesAheadPerJob * jobs;
    // Made at its full size at once: a Slot holds an atomic and cannot be moved, so the vector
    // could not grow.
    std::vector<Slot> ring(ahead);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> handedOn{0};
    std::atomic<bool> handingOn{false};
    std::atomic<int> waiting{0};
    std::mutex roomMutex;
    std::condition_variable roomFree;

    const auto readyAt = [&](std::size_t index) {
        return index < count && ring[index % ahead].ready.load();
    };
    const auto handOnReady = [&] {
        do {
            // The flag lets one worker at a time into the loop below, which is why `report` may
            // use plain variables without a lock.
            if (handingOn.exchange(true)) {
                return;  // another worker hands on, and will see this outcome
            }
            for (std::size_t index = handedOn.load(); readyAt(index); ++index) {
                Slot& slot = ring[index % ahead];
                const FileOutcome outcome = std::move(slot.outcome);
                // Cleared before handedOn moves on. That move lets file index + ahead into this
                // same slot, and clearing afterwards could wipe out the new outcome's flag and
                // leave the batch waiting for it.
                slot.ready.store(false);
                report(index, outcome);
                handedOn.store(index + 1);
                if (waiting.load() > 0) {
                    // Taken so that the notice cannot fall between a waiting worker's look at
                    // handedOn and its going to sleep, where it would be lost.
                    const std::lock_guard<std::mutex> lock(roomMutex);
                    roomFree.notify_all();
                }
            }
            handingOn.store(false);
            // An outcome that became ready just before the flag was cleared is handed on too.
        } while (readyAt(handedOn.load()));
    };
    const auto worker = [&] {
        for (;;) {
            const std::size_t index = next.fetch_add(1);
            if (index >= count) {
                return;
            }
            // Keeps a slot from being filled twice. With 8 slots, file 9 shares slot 1 with file 1
            // and starts once handedOn is 2, that is, after file 1 was reported.
            if (index >= handedOn.load() + ahead) {
                std::unique_lock<std::mutex> lock(roomMutex);
                // Raised before the condition is looked at: either this worker sees the new
                // handedOn, or the one handing on sees that somebody waits.
                ++waiting;
                roomFree.wait(lock, [&] { return index < handedOn.load() + ahead; });
                --waiting;
            }
            Slot& slot = ring[index % ahead];
            slot.outcome = one(index);
            // Set after the outcome is stored, since whoever sees the flag may move the outcome
            // out at once.
            slot.ready.store(true);
            handOnReady();
        }
    };
    // The threads wait until all of them could be made: with fewer, no file is begun.
    enum class Start { Waiting, Go, Abandoned };
    Start start = Start::Waiting;
    std::mutex startMutex;
    std::condition_variable startChanged;
    const auto waitingWorker = [&] {
        {
            std::unique_lock<std::mutex> lock(startMutex);
            startChanged.wait(lock, [&] { return start != Start::Waiting; });
            if (start == Start::Abandoned) {
                return;
            }
        }
        worker();
    };
    std::vector<std::thread> threads;
    std::string failure;
    try {
        // One fewer than the jobs, because the calling thread works too. With the room reserved, a
        // thread that cannot be made leaves the earlier ones in the vector to be joined.
        threads.reserve(jobs - 1);
        for (unsigned j = 1; j < jobs; ++j) {
            threads.emplace_back(waitingWorker);
        }
    } catch (const std::system_error& error) {
        // The system gives the same error for too many threads and for no room for a stack;
        // lacksRoomForThread tells them apart.
        failure = lacksRoomForThread(error) ? "out of memory" : systemReason(error.code().value());
    } catch (const std::bad_alloc&) {
        failure = "out of memory";
    }
    {
        const std::lock_guard<std::mutex> lock(startMutex);
        start = failure.empty() ? Start::Go : Start::Abandoned;
    }
    startChanged.notify_all();
    if (failure.empty()) {
        worker();
    }
    // Also done when the start was abandoned: destroying a thread not yet joined ends the program,
    // and the threads use this function's variables.
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (!failure.empty()) {
        throw std::runtime_error("cannot start " + std::to_string(jobs) + " jobs: " + failure +
                                 " (--jobs sets fewer)");
    }
}

}  // namespace

void addInputOptions(CLI::App& command, BatchOptions& options) {
    command.add_option("FILE", options.files, "Examination files (.dat); - is standard input")
        ->required();
    // Uses the parse-complete callback, which leaves the command's ordinary callback free for the
    // command itself. `options` is held by reference and has to outlive the parsing.
    command.parse_complete_callback([&options] {
        if (std::count(options.files.begin(), options.files.end(), "-") > 1) {
            throw CLI::ValidationError("- (standard input) can be given only once");
        }
    });
    command
        .add_option("-j,--jobs", options.jobs,
                    "Files at once (default: the machine's cores); outputs keep the order given")
        ->check(CLI::Range(1u, 4096u));
}

void addOutputOptions(CLI::App& command, BatchOptions& options, const std::string& what) {
    command.add_option("-o,--output", options.output, what + " to write; - is standard output");
    command.add_option("--output-dir", options.outputDir,
                       "The folder for the outputs of many files, each named after its input");
}

void checkOutputChoice(const BatchOptions& options, bool required) {
    if (!options.output.empty() && !options.outputDir.empty()) {
        throw CLI::ValidationError("--output and --output-dir: give one of them");
    }
    if (!options.output.empty() && options.files.size() > 1) {
        throw CLI::ValidationError("--output takes the output of one file; use --output-dir");
    }
    if (required && options.output.empty() && options.outputDir.empty()) {
        throw CLI::ValidationError("--output is required (or --output-dir)");
    }
}

// Without an output folder the path is `given`, or --output when that is empty. With one, the name
// comes from the input: "in/a.b.dat" with the folder "out" and the extension ".csv" gives
// "out/a.b.csv".
std::string outputPath(const BatchOptions& options, std::size_t index, const std::string& extension,
                       const std::string& given, std::string (*nameOf)(const std::string& name)) {
    if (options.outputDir.empty()) {
        return given.empty() ? options.output : given;
    }
    const std::string& input = options.files[index];
    if (input == "-") {
        throw std::runtime_error("standard input has no name to give its output in " +
                                 options.outputDir);
    }
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole input is the name.
    std::string name = input.substr(input.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    // A dot in first place does not start an extension: ".dat" keeps its name instead of becoming
    // empty.
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    if (nameOf) {
        name = nameOf(name);
    }
    const bool slash = options.outputDir.back() == '/';
    return options.outputDir + (slash ? "" : "/") + name + extension;
}

// Zero stands for no choice and takes the machine's cores. More jobs than files would have nothing
// to do: 8 cores and 3 files give 3.
unsigned jobsOf(const BatchOptions& options) {
    return static_cast<unsigned>(
        std::min<std::size_t>(options.jobs ? options.jobs : machineCores(), options.files.size()));
}

int runBatch(const BatchOptions& options, const BatchWork& work) {
    const Plan plan = planOutputs(options, work);
    const std::size_t count = options.files.size();
    std::size_t failed = 0;
    // Called for one file at a time and in order, on whichever thread hands on, so `failed` needs
    // no lock. Warnings are told but do not count as failures.
    const auto report = [&](std::size_t index, const FileOutcome& outcome) {
        if (!outcome.out.empty() && work.handOn) {
            work.handOn(index, outcome.out);
        }
        for (const std::string& warning : outcome.warnings) {
            tellError(options.files[index] + ": warning: " + warning);
        }
        if (!outcome.error.empty()) {
            ++failed;
            tellError(options.files[index] + ": " + outcome.error);
        }
    };
    const auto one = [&](std::size_t index) { return runOne(work, plan, index); };
    const unsigned jobs = jobsOf(options);
    if (jobs <= 1) {
        for (std::size_t index = 0; index < count; ++index) {
            report(index, one(index));
        }
    } else {
        runOnThreads(count, jobs, one, report);
    }
    if (count > 1) {
        tellError(std::to_string(count - failed) + " succeeded, " + std::to_string(failed) +
                  " failed");
    }
    return failed == 0 ? 0 : 1;
}

int runWithOneOutput(const BatchOptions& options, const std::string& extension,
                     const OneOutputWriter& write) {
    const InputFiles inputs(options.files);
    BatchWork work;
    work.outputsOf = [&](std::size_t index) {
        return std::vector<std::string>{outputPath(options, index, extension, "")};
    };
    work.run = [&](std::size_t index, const std::vector<std::string>& outputs) {
        StagedOutputs staged(inputs);
        const std::string path = staged.stage(outputs.front());
        FileOutcome outcome = write(index, staged, path);
        // Reached when `write` returns, even with an error in its outcome; a `write` that must not
        // be committed has to throw, which runOne then reports.
        staged.commit();
        return outcome;
    };
    return runBatch(options, work);
}

}  // namespace examview
