#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace examview {

// A file's name as Python hands it (a str, with surrogate escapes where os.fsdecode made them of
// bytes that are not UTF-8; bytes; or an os.PathLike) as the bytes the system knows it by.
// TypeError for anything else; ExamError "Invalid filename" for a name with a NUL, which no file
// has.
std::string fileNameOf(const pybind11::handle& path);

// The bytes of a name as Python hands it, a NUL and all: what the `file` column shows.
std::string nameBytesOf(const pybind11::handle& path);

// The bytes of a name as Python's str of it, as os.fsdecode makes it: the name to open again.
pybind11::str pythonName(const std::string& name);

// The file_text() of the module: a name as the `file` column and the JSON show it.
void bindFileNames(pybind11::module_& module);

}  // namespace examview
