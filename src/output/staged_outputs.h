#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/file_identity.h"
#include "output/output_error.h"

namespace examview {

// The files a run reads, by device and inode, so that no output of the run replaces one of them
// under whatever name, link or encoding it is given.
class InputFiles {
  public:
    explicit InputFiles(const std::vector<std::string>& files);
    // The files already found (a sheet's rows, as it was read), not looked up again.
    static InputFiles found(std::set<FileIdentity> files) {
        InputFiles inputs(std::vector<std::string>{});
        inputs.m_files = std::move(files);
        return inputs;
    }

    bool contains(const struct stat& info) const;

  private:
    std::set<FileIdentity> m_files;
};

// The outputs of one input file, made whole or not at all:
//
//     StagedOutputs outputs(inputs);
//     const std::string staged = outputs.stage("exam.csv");  // refused, or a name beside it
//     outputs.write(staged, bytes);                          // or any writer given `staged`
//     outputs.commit();                                      // renamed over exam.csv
//
// Each output is written under its own file name in a staging folder beside it (same folder,
// same file system), and moved over its final name by commit() only after every output of the
// set was written, flushed and closed. Without a commit (a failure, an exception) the staged
// files are removed, and so they are on SIGINT and SIGTERM once startStagingCleanup() ran: an
// earlier output stays as it was. Errors are OutputErrors with the system's reason. Names are
// bytes, never re-encoded. One object per thread; objects on other threads may run at once.
// The calls that make a staged output durable and put it in place: the system's, or a test's
// that sees their order.
struct DurabilityCalls {
    int (*fsync)(int fd) = ::fsync;
    int (*rename)(const char* from, const char* to) = ::rename;
};

class StagedOutputs {
  public:
    explicit StagedOutputs(const InputFiles& inputs, DurabilityCalls calls = {});
    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;
    ~StagedOutputs();

    // Refuses (throws) an output that is not a regular file (a device, a FIFO, a folder), that
    // is an input of the run or an examination file; otherwise returns where to write it: a file
    // of the same name in the staging folder. "-" is standard output: "-" is returned, to be
    // written with write(), and its bytes are held until the commit.
    std::string stage(const std::string& output);

    // Leaves the output staged as `staged` out of the commit, and removes what was written of it.
    void drop(const std::string& staged);

    // Writes the whole staged file of a format produced in memory.
    void write(const std::string& staged, std::string_view bytes);

    // Writes the bytes for standard output, then moves every staged file into place, all under
    // the locks of their folders (FolderLocks): each file synced before it moves, each folder
    // synced after, the staging folders gone on return. Throws with the reason when one cannot
    // be written in full, before anything was moved, or when a move fails.
    void commit();

    // `message` of a writer that wrote to staged names, with the final names in their place.
    std::string withFinalNames(std::string message) const;

  private:
    struct Output {
        std::string finalPath;  // "-": standard output
        std::string staged;
        std::string shown;                    // the name as given, for messages
        std::optional<struct stat> replaced;  // the earlier output of that name, if any
    };
    struct Folder {
        FileIdentity identity;
        std::string folder;   // as the first output in it named it
        std::string staging;  // its staging folder
    };
    const std::string& stagingFolderFor(const FileIdentity& identity, const std::string& folder,
                                        const std::string& output);
    void removeStaging();

    const InputFiles& m_inputs;
    DurabilityCalls m_calls;
    std::vector<Folder> m_folders;
    std::vector<Output> m_outputs;
    std::string m_standardOutput;
};

}  // namespace examview
