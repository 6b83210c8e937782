#include "python/file_names.h"

#include "exam/in_out_error.h"
#include "exam/shown_text.h"

namespace py = pybind11;

namespace examview {

std::string nameBytesOf(const py::handle& path) {
    return py::bytes(py::module_::import("os").attr("fsencode")(path));
}

std::string fileNameOf(const py::handle& path) {
    std::string name = nameBytesOf(path);
    if (name.find('\0') != std::string::npos) {
        throw InOutError(kInvalidFilename);
    }
    return name;
}

py::str pythonName(const std::string& name) {
    return py::module_::import("os").attr("fsdecode")(py::bytes(name));
}

void bindFileNames(py::module_& module) {
    module.def(
        "file_text",
        [](const py::handle& path) { return withInvalidUtf8Escaped(nameBytesOf(path)); },
        py::arg("path"),
        "A file's name (str, bytes or os.PathLike) as the `file` column shows it: each byte "
        "that is not part of valid UTF-8 as \\xNN");
}

}  // namespace examview
