#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <stdexcept>
#include <string>

namespace examview {

// Throws when `output` names the same file as `input`: an examination is never overwritten.
void refuseInputAsOutput(const std::string& input, const std::string& output);

// Writes a picture or a document to `path` in full through `write(QIODevice&)`, or throws; a
// write that fails or throws half way leaves no file behind.
template <typename Write>
void saveFile(const std::string& path, Write&& write) {
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly) || !write(out) || !out.commit()) {
        throw std::runtime_error("cannot write " + path + ": " + out.errorString().toStdString());
    }
}

}  // namespace examview
